#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The generate screen's flow. Its identifier, GenerateCaptionsFlow::id() (Flows::Id
// "GenerateCaptionsFlow"), is also the address of every generation failure.
struct GenerateCaptionsFlow : unaflow::IdentifiableFlow<GenerateCaptionsFlow> {
    enum class Value { none, loading };

    Value value = Value::none;

    static GenerateCaptionsFlow initial() { return {}; }

    // A generation failure (unaflow::Actions::Error under id()) returns it to `none`.
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const GenerateCaptionsFlow& a, const GenerateCaptionsFlow& b) { return a.value == b.value; }
};

}  // namespace tessaloom
