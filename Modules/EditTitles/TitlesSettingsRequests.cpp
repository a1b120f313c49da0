/*
 * Builds the action groups for a new toggle or slider value from the state it is given.
 * willReflowOnToggle() gates the toggle, while the sliders rely on reflowRequest() alone, which
 * yields nothing without cues or a media file. The changed value goes both into the field update
 * and straight into the request, because the given state still holds the old one. The text
 * functions put the same conditions into words for the console.
 */
#include "Modules/EditTitles/TitlesSettingsRequests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <utility>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom::TitlesSettingsRequests {
namespace {

constexpr const char* containerFile = "Modules/TitlesSettings/View/TitlesSettingsContainer";

unaflow::SourcePos bindingPosition(const char* binding) { return unaflow::SourcePos(containerFile, binding, 0); }

// The cues a re-flow starts from: the generated ones, never an earlier re-flow's.
const std::optional<captions::Subtitles>& reflowSource(const EditTitlesForm& form) {
    // The result refers into form and may itself be empty when neither set is present, so callers
    // test it before use.
    return form.originalSubtitle ? form.originalSubtitle : form.subtitles;
}

// An absent set prints as nil and an empty one as 0, so the console tells the two apart.
std::string countOrNil(const std::optional<captions::Subtitles>& subtitles) {
    return subtitles ? std::to_string(subtitles->cues.size()) : "nil";
}

const char* yesNo(bool value) { return value ? "true" : "false"; }

// Truncation toward zero of a stored setting; the clamp keeps a far-out value defined.
std::int64_t truncatedCount(double value) {
    // Both bounds fit into a 64-bit integer, so the cast is defined for every finite value: 3.9
    // gives 3, -0.5 gives 0 and 1e20 gives 1000000000000000.
    constexpr double limit = 1e15;
    if (!std::isfinite(value)) return 0;  // the re-flow service refuses it with its own error
    return static_cast<std::int64_t>(std::trunc(std::clamp(value, -limit, limit)));
}

std::optional<Actions::ModifySRTFile> reflowRequest(const AppState& state, double words, double lines) {
    const auto& source = reflowSource(state.editTitlesForm);
    const auto& file = state.selectFileForm.selectedFile;
    // A cue set with no cues still counts as present here; only an absent one stops the request.
    if (!source || !file) return std::nullopt;
    // The counts go in as lines, then words, the reverse of this function's own parameters. Both
    // have the same type, so the compiler would not notice a swap.
    return Actions::ModifySRTFile{file->name, *source, truncatedCount(lines), truncatedCount(words)};
}

}  // namespace

void printToStandardOutput(const std::string& line) {
    // One write per line, so the lines of re-flows running side by side do not interleave.
    std::cout << (line + "\n") << std::flush;
}

bool willReflowOnToggle(const AppState& state) {
    const EditTitlesForm& form = state.editTitlesForm;
    // Any re-flowed file blocks the toggle's re-flow, whatever counts it was made with. The slider
    // functions have no such check.
    return !form.modifiedSubtitlesURL && reflowSource(form) && state.selectFileForm.selectedFile;
}

std::string toggledOnText(const AppState& state) {
    const EditTitlesForm& form = state.editTitlesForm;
    const auto& file = state.selectFileForm.selectedFile;
    return std::string("[DEBUG-TS-NOOP] isMultilineEnabled toggled ON\n- willDispatchModifySRTFile: ") +
           yesNo(willReflowOnToggle(state)) + "\n- modifiedSubtitlesURL isNil: " + yesNo(!form.modifiedSubtitlesURL) +
           "\n- originalSubtitle.cues: " + countOrNil(form.originalSubtitle) +
           "\n- subtitles.cues: " + countOrNil(form.subtitles) + "\n- selectedFile.name: " + (file ? file->name : "nil");
}

std::string notDispatchedText(const AppState& state) {
    const EditTitlesForm& form = state.editTitlesForm;
    const auto& file = state.selectFileForm.selectedFile;
    return "[DEBUG-TS-NOOP] ModifySRTFile NOT dispatched (precondition failed). modifiedURL=" +
           (form.modifiedSubtitlesURL ? form.modifiedSubtitlesURL->filename().string() : std::string("nil")) +
           " origCues=" + countOrNil(form.originalSubtitle) + " subCues=" + countOrNil(form.subtitles) +
           " file=" + (file ? file->name : "nil");
}

unaflow::ActionGroup isMultilineEnabledChanged(const AppState& state, bool value,
                                               const std::function<void(const std::string&)>& print) {
    const auto position = bindingPosition("isMultilineEnabled");
    unaflow::ActionGroup group;
    if (value) {
        const bool reflows = willReflowOnToggle(state);
        print(toggledOnText(state));
        if (reflows) {
            const EditTitlesForm& form = state.editTitlesForm;
            // The dereference holds because willReflowOnToggle() has tested the same source and
            // file that reflowRequest() tests; a change to one condition must be made to the
            // other.
            group.add(*reflowRequest(state, form.maximumWordsInLine, form.multilineValue), position);
        } else {
            // No alert: the flag is stored silently, the reason goes to the console only.
            print(notDispatchedText(state));
        }
    }
    // Added for both toggle values. Turning off gives a group with this one action and prints
    // nothing.
    group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::isMultilineEnabled(), value), position);
    return group;
}

std::optional<unaflow::ActionGroup> maximumWordsInLineChanged(const AppState& state, double value) {
    // NaN and the infinities stop here, before the field or the request can take them. A value of
    // 2.7 passes, is stored as 2.7 and asks for 2 words.
    if (!std::isfinite(value)) return std::nullopt;
    const auto position = bindingPosition("maximumWordsInLine");
    unaflow::ActionGroup group;
    group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::maximumWordsInLine(), value), position);
    group.add(reflowRequest(state, value, state.editTitlesForm.multilineValue), position);
    return group;
}

std::optional<unaflow::ActionGroup> multilineValueChanged(const AppState& state, double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const auto position = bindingPosition("multilineValue");
    unaflow::ActionGroup group;
    group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::multilineValue(), value), position);
    // Here the word count comes from the state and the line count is the new value: with 5 words
    // stored and a new value of 3.8, the request asks for 5 words and 3 lines.
    group.add(reflowRequest(state, state.editTitlesForm.maximumWordsInLine, value), position);
    return group;
}

}  // namespace tessaloom::TitlesSettingsRequests
