#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether an export of the edited captions is under way: from the command until the document is
// written and what follows it (the delayed opening, the save dialogs) has been started. Its
// identifier, "FCPXMLConvertionFlow", also addresses the export's error alerts.
struct FCPXMLConvertionFlow : unaflow::IdentifiableFlow<FCPXMLConvertionFlow> {
    enum class State { none, converting };

    State state = State::none;

    static FCPXMLConvertionFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const FCPXMLConvertionFlow&, const FCPXMLConvertionFlow&) = default;
};

}  // namespace tessaloom
