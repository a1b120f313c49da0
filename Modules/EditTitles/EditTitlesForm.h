#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseKit/EquatableNoop.h"
#include "BaseKit/StorableValue.h"
#include "BaseKit/UserDefaultsStorage.h"
#include "Modules/Captions/Core/Color.h"
#include "Modules/Captions/Core/DropShadowEffect.h"
#include "Modules/Captions/Core/FPSOption.h"
#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/Captions/Core/GlowEffect.h"
#include "Modules/Captions/Core/OutlineEffect.h"
#include "Modules/Captions/Core/Position.h"
#include "Modules/Captions/Core/Resolution.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/TextStyle.h"
#include "Modules/EditTitles/FontMetricsProvider.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

struct SavedSession;

// Everything the user edits on the edit-titles screen: the cues and their re-flowed set, the
// selection, the frame and the whole look of the titles. Panels write most fields through field
// updates (the paths below); the reducer handles the cases that change several fields at once.
struct EditTitlesForm {
    std::optional<std::filesystem::path> subtitlesURL;
    std::optional<captions::Subtitles> subtitles;
    std::optional<captions::Subtitles> originalSubtitle;
    std::optional<std::filesystem::path> modifiedSubtitlesURL;
    std::optional<captions::Subtitles> modifiedSubtitles;
    std::int64_t selectedCuePosition = 1;
    captions::Resolution selectedResolution = captions::Resolution::ultraHD;
    bool resetPreferencesIntent = false;
    bool isMultilineEnabled = false;
    double maximumWordsInLine = 1.0;
    double multilineValue = 1.0;
    bool isTextBackgroundEnabled = false;
    captions::Color textBackgroundColor = captions::Color::white();
    double textBackgroundWidth = 0;
    double textBackgroundHeight = 0;
    double textBackgroundCornerRadius = 0;
    captions::FPSOption preferredFrameRate = captions::FPSOption::fps2398;
    double fontSize = 50;
    std::string fontFamily = "Helvetica";
    std::string fontWeight = "Regular";
    std::vector<std::string> availableFontsWeights;
    captions::TextStyle::TextAlignment textAlignment = captions::TextStyle::TextAlignment::center;
    captions::TextStyle::VerticaAlignment verticalAlignment = captions::TextStyle::VerticaAlignment::middle;
    double lineSpacing = 0;
    double tracking = 0;
    double kerning = 0;
    double baseline = 0;
    captions::Position position{};
    captions::Color textColor = captions::Color::white();
    captions::OutlineEffect outlineEffect{};
    captions::FaceEffect faceEffect{};
    captions::GlowEffect glowEffect{};
    captions::DropShadowEffect dropShadowEffect{};
    // Kept in the standard user defaults so the export knows whether Final Cut Pro has been opened.
    basekit::StorableValue<bool> isFirstTimeOpeningInFCP;
    unaflow::AlertBuilder::AlertStatus alert;
    // Grows each time the form starts over (a reset or a restored session). A re-flow's result or
    // error carries the count its request was made under, and one made under an older count is
    // ignored: a reset reaches this reducer before the re-flow middleware hears of it, so only here
    // can a result that was already on its way be stopped from overwriting what the reset set.
    // Bookkeeping, not content: two forms that differ only here are equal.
    basekit::EquatableNoop<std::uint64_t> startOverCount{0};

    static constexpr const char* firstTimeOpeningInFCPKey = "isFirstTimeOpeningInFCP";

    // Takes its defaults and font measurements from the shared EditTitlesEnvironment.
    EditTitlesForm();
    EditTitlesForm(std::shared_ptr<basekit::UserDefaultsStorage> defaults,
                   std::shared_ptr<const FontMetricsProvider> fontMetrics);

    void reduce(const unaflow::AnyAction& action);

    // The key under which a re-flow's Actions::Error carries its start-over count (in `meta`).
    static constexpr const char* startOverCountMetaKey = "editTitlesStartOverCount";
    // Whether a re-flow outcome stamped with `count` belongs to the form as it is now; an outcome
    // without a stamp always does.
    bool isCurrent(std::optional<std::uint64_t> count) const {
        return !count || *count == startOverCount.wrappedValue;
    }

    // Takes a saved session's editing fields; the rest keep their values.
    void restore(const SavedSession& session);

    const std::shared_ptr<basekit::UserDefaultsStorage>& defaultsStorage() const { return defaults_.wrappedValue; }
    const std::shared_ptr<const FontMetricsProvider>& fontMetrics() const { return fontMetrics_.wrappedValue; }

    friend bool operator==(const EditTitlesForm&, const EditTitlesForm&) = default;

private:
    void resetKeepingFirstTimeFlag();

    basekit::EquatableNoop<std::shared_ptr<basekit::UserDefaultsStorage>> defaults_;
    basekit::EquatableNoop<std::shared_ptr<const FontMetricsProvider>> fontMetrics_;
};

// The paths other screens write through field updates. There is none for verticalAlignment: only
// SetVerticalAlignment moves it, together with the position.
namespace EditTitlesFormFields {
#define TESSALOOM_EDIT_TITLES_FIELD(field) \
    inline auto field() { return UNAFLOW_FIELD(EditTitlesForm, field); }
TESSALOOM_EDIT_TITLES_FIELD(subtitlesURL)
TESSALOOM_EDIT_TITLES_FIELD(subtitles)
TESSALOOM_EDIT_TITLES_FIELD(originalSubtitle)
TESSALOOM_EDIT_TITLES_FIELD(modifiedSubtitlesURL)
TESSALOOM_EDIT_TITLES_FIELD(modifiedSubtitles)
TESSALOOM_EDIT_TITLES_FIELD(selectedCuePosition)
TESSALOOM_EDIT_TITLES_FIELD(selectedResolution)
TESSALOOM_EDIT_TITLES_FIELD(resetPreferencesIntent)
TESSALOOM_EDIT_TITLES_FIELD(isMultilineEnabled)
TESSALOOM_EDIT_TITLES_FIELD(maximumWordsInLine)
TESSALOOM_EDIT_TITLES_FIELD(multilineValue)
TESSALOOM_EDIT_TITLES_FIELD(isTextBackgroundEnabled)
TESSALOOM_EDIT_TITLES_FIELD(textBackgroundColor)
TESSALOOM_EDIT_TITLES_FIELD(textBackgroundWidth)
TESSALOOM_EDIT_TITLES_FIELD(textBackgroundHeight)
TESSALOOM_EDIT_TITLES_FIELD(textBackgroundCornerRadius)
TESSALOOM_EDIT_TITLES_FIELD(preferredFrameRate)
TESSALOOM_EDIT_TITLES_FIELD(fontSize)
TESSALOOM_EDIT_TITLES_FIELD(fontFamily)
TESSALOOM_EDIT_TITLES_FIELD(fontWeight)
TESSALOOM_EDIT_TITLES_FIELD(availableFontsWeights)
TESSALOOM_EDIT_TITLES_FIELD(textAlignment)
TESSALOOM_EDIT_TITLES_FIELD(lineSpacing)
TESSALOOM_EDIT_TITLES_FIELD(tracking)
TESSALOOM_EDIT_TITLES_FIELD(kerning)
TESSALOOM_EDIT_TITLES_FIELD(baseline)
TESSALOOM_EDIT_TITLES_FIELD(position)
TESSALOOM_EDIT_TITLES_FIELD(textColor)
TESSALOOM_EDIT_TITLES_FIELD(outlineEffect)
TESSALOOM_EDIT_TITLES_FIELD(faceEffect)
TESSALOOM_EDIT_TITLES_FIELD(glowEffect)
TESSALOOM_EDIT_TITLES_FIELD(dropShadowEffect)
TESSALOOM_EDIT_TITLES_FIELD(alert)
#undef TESSALOOM_EDIT_TITLES_FIELD

// Writes the flag in memory and to the user defaults (a refused write keeps the value in memory).
unaflow::FieldPath<EditTitlesForm, bool> isFirstTimeOpeningInFCP();
}  // namespace EditTitlesFormFields

}  // namespace tessaloom
