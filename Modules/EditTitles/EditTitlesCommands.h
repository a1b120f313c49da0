#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Captions/CaptionsInfo.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// What the edit-titles screen dispatches for its commands and on loading. Pure, so the container
// only reads the store, calls these and dispatches; the rules are tested without widgets.
namespace EditTitlesCommands {

// The three ways the edited captions leave the screen.
enum class Conversion { openInFinalCutPro, exportFCPXML, exportSRT };

// The file the conversions work on: the re-flowed file while multi-line titles are on, the generated
// one otherwise. Never one for the other: with re-flow on and no re-flowed file there is none.
const std::optional<std::filesystem::path>& exportFileURL(const EditTitlesForm& form);

// The conversion request, or none while there is no export file. Only the SRT export ignores the
// first-time flag (it never opens Final Cut Pro).
std::optional<Actions::ConvertSRT> conversionRequest(const EditTitlesForm& form, Conversion conversion);

// The reason printed when a conversion finds no export file.
std::string noExportFileReason(Conversion conversion);

// The report of a command that did nothing: the reason, then the inputs that decided it. Cue counts
// are -1 for an absent set and 0 for an empty one.
std::string silentNoOpReport(const std::string& reason, const EditTitlesForm& form);

// What loading the screen dispatches: nothing for a restored session's placeholder result or for
// the result the form already holds (the screen built again); else the three field updates of the
// decoded cues, and, when they replace an earlier result's cues, the end of that result's re-flow and
// the first cue selected; or the screen's error when the SRT text does not decode.
std::optional<unaflow::AnyAction> loadCaptions(const EditTitlesForm& form, const CaptionsInfo& captions);

// The confirmed reset: the text preferences go back to their defaults and the confirmation closes,
// in one dispatch.
unaflow::ActionGroup resetPreferences();

inline constexpr const char* undecodableCaptionsText = "Captions couldn't be decoded";

}  // namespace EditTitlesCommands

}  // namespace tessaloom
