#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

// What the titles-settings panel dispatches when the user changes one of its three settings. The
// panel's container calls these with the store's current state; they are pure, so the rules are
// tested without widgets.
//
// Every re-flow starts from the cues as generated (originalSubtitle, else subtitles), never from the
// cues of an earlier re-flow, and both counts are truncated toward zero.
namespace TitlesSettingsRequests {

// The diagnostics' destination: standard output, one whole line per write.
void printToStandardOutput(const std::string& line);

// Turning multi-line titles on re-flows only while no re-flowed file exists yet, cues are present
// and a media file is selected.
bool willReflowOnToggle(const AppState& state);

// The console block printed when the toggle is turned on (lines joined by line feeds).
std::string toggledOnText(const AppState& state);

// The line printed instead of re-flowing when the toggle is turned on and the precondition fails.
std::string notDispatchedText(const AppState& state);

// The group for a new toggle value: a re-flow (only when turned on and the precondition holds), then
// the field update. Prints the diagnostics through `print` (standard output in the application);
// a failed precondition raises no alert, the flag is stored all the same.
unaflow::ActionGroup isMultilineEnabledChanged(const AppState& state, bool value,
                                               const std::function<void(const std::string&)>& print);

// The groups for a new slider value: the field update, then a re-flow when cues and a file are
// present, whatever the toggle says. A value that is not finite is refused: the result is nullopt
// and nothing is dispatched.
std::optional<unaflow::ActionGroup> maximumWordsInLineChanged(const AppState& state, double value);
std::optional<unaflow::ActionGroup> multilineValueChanged(const AppState& state, double value);

}  // namespace TitlesSettingsRequests

}  // namespace tessaloom
