/*
 * Changes the edit-titles form in answer to actions: results of a re-flow, the vertical alignment,
 * a reset of the look, a full start over, a restored session, and errors to show as an alert. A
 * start over, whether by reset or by restore, raises the start-over count, and re-flow results and
 * errors stamped with another count are dropped before they touch a field. A full reset builds a
 * new form on the same defaults store and font metrics and moves it over the old one. A restore
 * writes the saved fields into the existing form instead.
 */
#include "Modules/EditTitles/EditTitlesForm.h"

#include <algorithm>
#include <any>
#include <utility>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/EditTitles/ColorFromRgbaString.h"
#include "Modules/EditTitles/EditTitlesEnvironment.h"
#include "Modules/EditTitles/SavedEffectConversion.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/flows/Flows.h"

namespace tessaloom {
namespace {

// Each call makes a new storage object around the environment's standard defaults.
std::shared_ptr<basekit::UserDefaultsStorage> sharedDefaultsStorage() {
    return std::make_shared<basekit::UserDefaultsStorage>(EditTitlesEnvironment::shared().standardDefaults);
}

// The shown cue set decides how far the selection may go (the cue list counts from 1).
std::int64_t clampedSelection(std::int64_t position, const std::optional<captions::Subtitles>& shown) {
    // A missing set counts like an empty one. Both must return before the clamp, whose behaviour
    // is undefined when its upper bound of 0 lies below its lower bound of 1. With 3 cues,
    // position 7 becomes 3 and position 0 becomes 1.
    const auto count = shown ? static_cast<std::int64_t>(shown->cues.size()) : 0;
    if (count == 0) return 1;
    return std::clamp<std::int64_t>(position, 1, count);
}

// No meta, no such key and a value of another type all give no count, which isCurrent accepts, so
// such an error can still raise the alert. The pointer form of any_cast returns null on a type
// mismatch instead of throwing, and it matches only an exact std::uint64_t, not an int.
std::optional<std::uint64_t> stampedStartOverCount(const unaflow::Actions::Error& error) {
    if (!error.meta) return std::nullopt;
    const auto found = error.meta->find(EditTitlesForm::startOverCountMetaKey);
    if (found == error.meta->end()) return std::nullopt;
    if (const auto* count = std::any_cast<std::uint64_t>(&found->second)) return *count;
    return std::nullopt;
}

}  // namespace

EditTitlesForm::EditTitlesForm()
    : EditTitlesForm(sharedDefaultsStorage(), EditTitlesEnvironment::shared().fontMetrics) {}

// Members are initialised in the order the class declares them, not the order written here. The
// flag is declared before defaults_, so it receives the pointer before the move empties it;
// declaring defaults_ first would hand the flag a null pointer.
EditTitlesForm::EditTitlesForm(std::shared_ptr<basekit::UserDefaultsStorage> defaults,
                               std::shared_ptr<const FontMetricsProvider> fontMetrics)
    : isFirstTimeOpeningInFCP(firstTimeOpeningInFCPKey, true, defaults),
      defaults_(std::move(defaults)),
      fontMetrics_(std::move(fontMetrics)) {}

// The first branch that matches handles the action, and an action that matches none leaves the
// form as it was.
void EditTitlesForm::reduce(const unaflow::AnyAction& action) {
    if (const auto* update = action.as<Actions::UpdateSRTFile>()) {
        // With the form's count at 3, a result stamped 2 stops here, while one stamped 3 or
        // without a stamp goes on.
        if (!isCurrent(update->startOverCount)) return;
        modifiedSubtitles = update->subtitles;
        modifiedSubtitlesURL = update->srtURL;
    } else if (const auto* alignment = action.as<Actions::SetVerticalAlignment>()) {
        // Only y follows the alignment, x and z stay. Top is positive and bottom negative, so y
        // grows upwards.
        verticalAlignment = alignment->alignment;
        switch (alignment->alignment) {
            case captions::TextStyle::VerticaAlignment::top: position.y = 432.0; break;
            case captions::TextStyle::VerticaAlignment::bottom: position.y = -432.0; break;
            case captions::TextStyle::VerticaAlignment::middle:
                // Measures with the font named in the action, not with the form's own fontFamily
                // and fontSize.
                position.y = centredPositionY(*fontMetrics(), alignment->fontFamily, alignment->fontSize);
                break;
        }
    } else if (action.is<Actions::ResetTextPreferences>()) {
        // The cues, the selection and the start-over count stay, so a re-flow under way still
        // counts as current.
        fontSize = 50;
        fontFamily = "Helvetica";
        fontWeight = "Regular";
        textAlignment = captions::TextStyle::TextAlignment::center;
        verticalAlignment = captions::TextStyle::VerticaAlignment::middle;
        tracking = 0;
        kerning = 0;
        baseline = 0;
        textColor = captions::Color::white();
        outlineEffect = {};
        faceEffect = {};
        glowEffect = {};
        dropShadowEffect = {};
        // Has to follow the font's reset above, because it measures those two fields. An ascender
        // of 40 and a descender of -10 give y = -15.
        position = {0, centredPositionY(*fontMetrics(), fontFamily, fontSize), 0};
    } else if (action.is<unaflow::Actions::ResetForm<EditTitlesForm>>() || action.is<Actions::GoToStartCaptions>() ||
               action.is<Actions::ResetCaptions>()) {
        resetKeepingFirstTimeFlag();
    } else if (const auto* restoreAction = action.as<Actions::RestoreSession>()) {
        restore(restoreAction->session);
        // Makes results of re-flows requested before the restore count as old, so they cannot
        // replace the restored cues.
        ++startOverCount.wrappedValue;
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (!isCurrent(stampedStartOverCount(*error))) return;
        // Errors addressed to other flows are ignored here.
        if (error->id == unaflow::AnyHashable(::Flows::Id{"FCPXMLConvertionFlow"}) ||
            error->id == unaflow::AnyHashable(::Flows::Id{"EditTitlesFlow"})) {
            alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
        }
    }
}

// Whatever is not carried over by hand below returns to its initial value, the alert and the cues
// included. A new field that must survive a reset has to be copied here.
void EditTitlesForm::resetKeepingFirstTimeFlag() {
    const auto& remembered = isFirstTimeOpeningInFCP;
    // A flag that only holds the default of a failed load was never the user's: writing it back
    // would overwrite a stored value the store could not read just now.
    const bool onlyFailedDefault = remembered.loadStatus() == basekit::StorableValue<bool>::LoadStatus::failed &&
                                   remembered.inMemoryValue() == remembered.defaultValue;
    const bool rememberedValue = remembered.inMemoryValue();
    // Hands on this form's own store and metrics; the default constructor would switch to those of
    // the shared environment.
    EditTitlesForm fresh(defaultsStorage(), fontMetrics());
    if (!onlyFailedDefault) fresh.isFirstTimeOpeningInFCP.setWrappedValue(rememberedValue);
    // A new form's position is all zeros, so the centring for its font has to be worked out here.
    fresh.position.y = centredPositionY(*fresh.fontMetrics(), fresh.fontFamily, fresh.fontSize);
    // The new form starts counting at 0. Going from 4 to 5 instead keeps counts from being used
    // again, so a late result stamped 0 cannot match.
    fresh.startOverCount = startOverCount.wrappedValue + 1;
    *this = std::move(fresh);
}

void EditTitlesForm::restore(const SavedSession& session) {
    subtitles = session.subtitles;
    modifiedSubtitles = session.modifiedSubtitles;
    subtitlesURL = session.subtitlesURL;
    modifiedSubtitlesURL = session.modifiedSubtitlesURL;
    // Any text other than exactly "ultraHD" gives the vertical resolution. The frame rate and
    // alignments below likewise fall back to a fixed choice for an unknown text, so the restore
    // goes on.
    selectedResolution =
        session.selectedResolution == "ultraHD" ? captions::Resolution::ultraHD : captions::Resolution::verticalUltraHD;
    preferredFrameRate = captions::fpsOptionFromRawValue(session.preferredFrameRate).value_or(captions::FPSOption::fps2398);
    fontSize = session.fontSize;
    fontFamily = session.fontFamily;
    fontWeight = session.fontWeight;
    textColor = captions::colorFromRgbaString(session.textColorRGBA);
    textAlignment = captions::TextStyle::textAlignmentFromRawValue(session.textAlignment)
                        .value_or(captions::TextStyle::TextAlignment::center);
    verticalAlignment = captions::TextStyle::verticaAlignmentFromRawValue(session.verticalAlignment)
                            .value_or(captions::TextStyle::VerticaAlignment::middle);
    lineSpacing = session.lineSpacing;
    tracking = session.tracking;
    kerning = session.kerning;
    baseline = session.baseline;
    position = {session.positionX, session.positionY, session.positionZ};
    isMultilineEnabled = session.isMultilineEnabled;
    // The titles settings' sliders cannot show values outside these ranges, and the re-flow needs at
    // least one word and one line.
    maximumWordsInLine = std::clamp(session.maximumWordsInLine, 1.0, 20.0);
    multilineValue = std::clamp(session.multilineValue, 1.0, 10.0);
    // Has to follow the cue sets and isMultilineEnabled above, since it reads their restored
    // values: the re-flowed set sets the limit when multiline is on, the plain one otherwise. A
    // saved position of 12 with 8 shown cues becomes 8.
    selectedCuePosition =
        clampedSelection(session.selectedCuePosition, isMultilineEnabled ? modifiedSubtitles : subtitles);
    isTextBackgroundEnabled = session.isTextBackgroundEnabled;
    textBackgroundColor = captions::colorFromRgbaString(session.textBackgroundColorRGBA);
    textBackgroundWidth = session.textBackgroundWidth;
    textBackgroundHeight = session.textBackgroundHeight;
    textBackgroundCornerRadius = session.textBackgroundCornerRadius;
    outlineEffect = effectFromSaved(session.outlineEffect);
    faceEffect = effectFromSaved(session.faceEffect);
    glowEffect = effectFromSaved(session.glowEffect);
    dropShadowEffect = effectFromSaved(session.dropShadowEffect);
}

namespace EditTitlesFormFields {
// Written out by hand because the value sits inside a StorableValue, so reads and writes must go
// through its getter and setter.
unaflow::FieldPath<EditTitlesForm, bool> isFirstTimeOpeningInFCP() {
    return unaflow::FieldPath<EditTitlesForm, bool>(
        EditTitlesForm::firstTimeOpeningInFCPKey,
        [](const EditTitlesForm& form) { return form.isFirstTimeOpeningInFCP.wrappedValue(); },
        [](EditTitlesForm& form, bool value) { form.isFirstTimeOpeningInFCP.setWrappedValue(value); });
}
}  // namespace EditTitlesFormFields

}  // namespace tessaloom
