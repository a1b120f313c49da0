#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Code/Common/Captions/GeneratingStage.h"
#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace basekit {
class UserDefaults;
}

namespace tessaloom {

// The corner label of the captions tool: "Line Spacing" for a development build ("Dev") or when the
// bundle has no short version text; otherwise that text as it stands.
std::string captionsVersionName(std::string_view buildName, const std::optional<std::string>& shortVersion);
// The same from this build's "BASE_KEY" and the main bundle's short version.
std::string captionsVersionName();

// The tool's back control works only while nothing runs: before a generation and after it.
bool isCaptionsBackEnabled(const GeneratingStage& stage);

// The back control, by the stage at the moment of the press: a finished generation forgets its saved
// session ("tcap_saved_session" in `standardDefaults`) and returns to the setup with the same file;
// at the setup the chosen file, its size and the edited subtitles are dropped (four field updates),
// which leaves the generate screen; a running generation is left alone.
void captionsBackStep(unaflow::EnvironmentStore<AppState>& store, basekit::UserDefaults* standardDefaults);

}  // namespace tessaloom
