#pragma once

#include <optional>

#include "Code/Common/Captions/GeneratingStage.h"
#include "Code/Common/Captions/ModelLanguageType.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Caption generation as the screens see it: the alert the generate screen shows, the stage of the
// running generation (on the device or by a remote job) and the language of the last remote request.
struct GenerateCaptionsForm {
    unaflow::AlertBuilder::AlertStatus alert;
    GeneratingStage progress;
    std::optional<ModelLanguageType> selectedLanguage;

    // A dismissed alert of its own (so two fresh forms differ), the stage `none`, no language.
    static GenerateCaptionsForm initial() { return {}; }

    // Stores whichever stage it is given; never computes one. Failures and alert updates count only
    // under GenerateCaptionsFlow's identifier. A restored session shows as `finished` with an empty
    // placeholder result: the editing state itself comes from the restored editing form.
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const GenerateCaptionsForm&, const GenerateCaptionsForm&) = default;
};

}  // namespace tessaloom
