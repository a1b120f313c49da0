/*
 * Builds the actions and report texts of the edit-titles screen from the form and a captions
 * result, without dispatching anything itself. The conversions all choose their file through
 * `exportFileURL`, and when there is none the caller can pair `noExportFileReason` with
 * `silentNoOpReport` to say why. Loading decodes the SRT text, compares it with the form and
 * gathers the needed field updates into one group.
 */
#include "Modules/EditTitles/EditTitlesCommands.h"

#include <exception>
#include <utility>

#include "Modules/Captions/Core/SubtitlesCodingError.h"
#include "Modules/EditTitles/EditTitlesFlow.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom::EditTitlesCommands {
namespace {

// Used in the source positions attached to grouped actions, which therefore name the container and
// not this file.
constexpr const char* editTitlesContainerFile = "Modules/EditTitles/View/EditTitlesContainer";

std::string cueCountText(const std::optional<captions::Subtitles>& subtitles) {
    return subtitles ? std::to_string(subtitles->cues.size()) : std::string("-1");
}

std::string pathOrNil(const std::optional<std::filesystem::path>& path) {
    return path ? path->string() : std::string("nil");
}

}  // namespace

// The result refers to a member of `form`, so it must not outlive the form; never keep it from a
// temporary one.
const std::optional<std::filesystem::path>& exportFileURL(const EditTitlesForm& form) {
    return form.isMultilineEnabled ? form.modifiedSubtitlesURL : form.subtitlesURL;
}

std::optional<Actions::ConvertSRT> conversionRequest(const EditTitlesForm& form, Conversion conversion) {
    const auto& file = exportFileURL(form);
    // With re-flow on and no re-flowed file this ends the request even if `subtitlesURL` is set,
    // so an export cannot silently use the text without the re-flow.
    if (!file) return std::nullopt;
    switch (conversion) {
        case Conversion::openInFinalCutPro:
            return Actions::ConvertSRT{file, Actions::ConvertSRT::ActionType::open,
                                       form.isFirstTimeOpeningInFCP.wrappedValue()};
        case Conversion::exportFCPXML:
            return Actions::ConvertSRT{file, Actions::ConvertSRT::ActionType::export_,
                                       form.isFirstTimeOpeningInFCP.wrappedValue()};
        case Conversion::exportSRT:
            return Actions::ConvertSRT{file, Actions::ConvertSRT::ActionType::exportSRT, false};
    }
    return std::nullopt;
}

std::string noExportFileReason(Conversion conversion) {
    switch (conversion) {
        case Conversion::openInFinalCutPro:
            return "openInFinalCutPro: getSubtitlesURL was nil";
        case Conversion::exportFCPXML:
            return "exportFCPXML: getSubtitlesURL was nil";
        case Conversion::exportSRT:
            return "exportSRT: getSubtitlesURL was nil";
    }
    return {};
}

std::string silentNoOpReport(const std::string& reason, const EditTitlesForm& form) {
    // With re-flow on but no re-flowed file, the report shows "isMultilineEnabled: true" beside
    // "modifiedSubtitlesURL: nil", which is enough to explain the missing export file.
    return "[DEBUG-TS-NOOP] " + reason + "\n- isMultilineEnabled: " + (form.isMultilineEnabled ? "true" : "false") +
           "\n- subtitlesURL: " + pathOrNil(form.subtitlesURL) +
           "\n- modifiedSubtitlesURL: " + pathOrNil(form.modifiedSubtitlesURL) +
           "\n- subtitles.cues: " + cueCountText(form.subtitles) +
           "\n- originalSubtitle.cues: " + cueCountText(form.originalSubtitle) +
           "\n- modifiedSubtitles.cues: " + cueCountText(form.modifiedSubtitles);
}

std::optional<unaflow::AnyAction> loadCaptions(const EditTitlesForm& form, const CaptionsInfo& captions) {
    // An absent set and an empty one both count as holding no cues, so either is treated as a
    // first load.
    const bool holdsCues = form.subtitles && !form.subtitles->cues.empty();
    // A restored session's result is a placeholder without captions: the restored cues are the work.
    if (holdsCues && captions.captions.empty()) return std::nullopt;
    std::optional<captions::Subtitles> decoded;
    try {
        // A failed decoding returns before any field update is built, so the cues the form already
        // holds stay in place.
        decoded = captions::Subtitles::Coder().decode(captions.captions);
    } catch (const captions::SubtitlesCodingError& error) {
        // The reader's own words name the line and the rule it breaks.
        return unaflow::AnyAction(unaflow::Actions::Error(error.localizedDescription(), EditTitlesFlow::id()));
    } catch (const std::exception&) {
        // Other standard exceptions get a fixed text, since their own messages are not written for
        // the user.
        return unaflow::AnyAction(unaflow::Actions::Error(undecodableCaptionsText, EditTitlesFlow::id()));
    }
    // The screen built again for the result the form already holds changes nothing.
    if (holdsCues && form.subtitles == decoded && form.subtitlesURL == captions.srtFileURL &&
        form.originalSubtitle == captions.originalSubtitles) {
        // Equal cues alone are not enough: the same text from another `srtFileURL` must still
        // update the form, because the exports read the stored file path. A form with an empty set
        // does not leave here either, as `holdsCues` is false.
        return std::nullopt;
    }
    const unaflow::SourcePos position(editTitlesContainerFile, "onContainerDidLoad(store:)", 0);
    unaflow::ActionGroup group;
    // One group carries the cues together with the original and the file they belong to, so they
    // are dispatched as a single action.
    group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::originalSubtitle(), captions.originalSubtitles),
              position);
    // `decoded` is moved from here, so the comparison with the form has to stay above this line.
    group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::subtitles(), std::move(decoded)), position);
    group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::subtitlesURL(),
                                                std::optional<std::filesystem::path>(captions.srtFileURL)),
              position);
    // A form holding 12 cues that receives a different set of 8 gets seven updates: the three
    // above and these four. A form without cues gets only the first three.
    if (holdsCues) {
        // A new result replaces the cues of an earlier one: their re-flow goes with them, so the list,
        // the preview and every export show the new cues, from the first.
        group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::modifiedSubtitles(),
                                                    std::optional<captions::Subtitles>()),
                  position);
        group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::modifiedSubtitlesURL(),
                                                    std::optional<std::filesystem::path>()),
                  position);
        // Re-flow must be switched off along with clearing its file: left on, `exportFileURL`
        // would pick the now empty `modifiedSubtitlesURL` and no conversion could start.
        group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::isMultilineEnabled(), false), position);
        // Positions count from 1. The `decltype` takes the value's type from the form's own field,
        // so the two cannot drift apart.
        group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::selectedCuePosition(),
                                                    decltype(form.selectedCuePosition){1}),
                  position);
    }
    return unaflow::AnyAction(std::move(group));
}

unaflow::ActionGroup resetPreferences() {
    const unaflow::SourcePos position(editTitlesContainerFile, "resetPreferences()", 0);
    unaflow::ActionGroup group;
    group.add(Actions::ResetTextPreferences{}, position);
    // The reset of the preferences does not touch this flag, so it is lowered here in the same
    // group.
    group.add(unaflow::Actions::UpdateFormField(EditTitlesFormFields::resetPreferencesIntent(), false), position);
    return group;
}

}  // namespace tessaloom::EditTitlesCommands
