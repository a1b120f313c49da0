#pragma once

#include <array>
#include <string>
#include <string_view>

#include "AccessibilityIds/Cases.h"

namespace AccessibilityIds {

// The controls of the captions tool's frame and of its select-file screen; identifiers read
// "captionsRoot_<case>".
enum class CaptionsRoot {
    backToAppButton,
    settingsMenu,
    clearCacheButton,
    versionLabel,
    clearCacheAlert,
    selectFileButton,
    dropZone,
    restartAlert,
    sessionRestoreAlert,
};

template <>
struct Cases<CaptionsRoot> {
    static constexpr std::array table{
        Case<CaptionsRoot>{CaptionsRoot::backToAppButton, "backToAppButton"},
        Case<CaptionsRoot>{CaptionsRoot::settingsMenu, "settingsMenu"},
        Case<CaptionsRoot>{CaptionsRoot::clearCacheButton, "clearCacheButton"},
        Case<CaptionsRoot>{CaptionsRoot::versionLabel, "versionLabel"},
        Case<CaptionsRoot>{CaptionsRoot::clearCacheAlert, "clearCacheAlert"},
        Case<CaptionsRoot>{CaptionsRoot::selectFileButton, "selectFileButton"},
        Case<CaptionsRoot>{CaptionsRoot::dropZone, "dropZone"},
        Case<CaptionsRoot>{CaptionsRoot::restartAlert, "restartAlert"},
        Case<CaptionsRoot>{CaptionsRoot::sessionRestoreAlert, "sessionRestoreAlert"},
    };
};

// dropZone has the value 6 and row 6 holds "dropZone", so the result is "captionsRoot_dropZone". A
// value beyond the last row, such as 9, gives the bare prefix.
inline std::string elementValue(CaptionsRoot value) { return "captionsRoot_" + std::string(rawValue(value)); }

}  // namespace AccessibilityIds
