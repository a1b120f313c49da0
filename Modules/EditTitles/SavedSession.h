#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "BaseKit/UserDefaults.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/EditTitles/SavedDropShadowEffect.h"
#include "Modules/EditTitles/SavedFaceEffect.h"
#include "Modules/EditTitles/SavedGlowEffect.h"
#include "Modules/EditTitles/SavedOutlineEffect.h"
#include "Modules/SelectFile/AudioFile.h"

namespace tessaloom {

struct EditTitlesForm;

// The one captions editing session kept across launches: the media file, both cue sets with their
// SRT files, and the whole title look, as one JSON document under "tcap_saved_session" in the
// standard user defaults. Enumerations are kept as their texts and colours as colour strings so that
// an unknown word restores a default instead of losing the session.
struct SavedSession {
    static constexpr std::string_view storageKey = "tcap_saved_session";

    std::string selectedFileName;
    std::filesystem::path selectedFileURL;
    std::optional<captions::Subtitles> subtitles;
    std::optional<captions::Subtitles> modifiedSubtitles;
    std::optional<std::filesystem::path> subtitlesURL;
    std::optional<std::filesystem::path> modifiedSubtitlesURL;
    std::int64_t selectedCuePosition = 1;
    std::string selectedResolution;
    std::string preferredFrameRate;
    double fontSize = 0;
    std::string fontFamily;
    std::string fontWeight;
    std::string textColorRGBA;
    std::string textAlignment;
    std::string verticalAlignment;
    double lineSpacing = 0;
    double tracking = 0;
    double kerning = 0;
    double baseline = 0;
    double positionX = 0;
    double positionY = 0;
    double positionZ = 0;
    bool isMultilineEnabled = false;
    double maximumWordsInLine = 0;
    double multilineValue = 0;
    bool isTextBackgroundEnabled = false;
    std::string textBackgroundColorRGBA;
    double textBackgroundWidth = 0;
    double textBackgroundHeight = 0;
    double textBackgroundCornerRadius = 0;
    SavedOutlineEffect outlineEffect;
    SavedFaceEffect faceEffect;
    SavedGlowEffect glowEffect;
    SavedDropShadowEffect dropShadowEffect;

    // The session of `form` for `file`.
    static SavedSession make(const EditTitlesForm& form, const AudioFile& file);

    // The stored session when it decodes and its media file still exists. A value that does not
    // decode, or whose media file is gone, is removed; a store that cannot answer removes nothing.
    static std::optional<SavedSession> load(basekit::UserDefaults& defaults);
    static std::optional<SavedSession> load();

    // Stores the session of `state` (its editTitlesForm and selectFileForm.selectedFile). Nothing is
    // written without a selected file or when the session does not encode (a number that is not
    // finite); a store that refuses the write keeps its earlier value. Never throws.
    template <class State>
    static void save(const State& state, basekit::UserDefaults& defaults) {
        const auto& selectedFile = state.selectFileForm.selectedFile;
        if (!selectedFile) return;
        store(make(state.editTitlesForm, *selectedFile), defaults);
    }
    template <class State>
    static void save(const State& state) {
        if (auto defaults = standardDefaults()) save(state, *defaults);
    }

    // Encodes and writes `session`; false when nothing was written.
    static bool store(const SavedSession& session, basekit::UserDefaults& defaults) noexcept;

    static SavedSession decode(const basekit::Decoder& decoder);

    std::string description() const;
    friend bool operator==(const SavedSession&, const SavedSession&) = default;

private:
    static std::shared_ptr<basekit::UserDefaults> standardDefaults();
};

void to_json(nlohmann::ordered_json& json, const SavedSession& session);

// "file://" and the absolute path percent-encoded byte by byte, and back. Reading takes only a valid
// "file" address with an empty or "localhost" host and an absolute path; escapes decode to raw bytes
// so that a file name that is not UTF-8 survives.
std::string fileURLString(const std::filesystem::path& path);
std::optional<std::filesystem::path> pathFromFileURLString(std::string_view text);

}  // namespace tessaloom
