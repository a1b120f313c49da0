/*
 * Declares the value types that carry captions work between its steps: restoring a session,
 * generating with one of two kinds of model, reporting progress, re-flowing subtitles, styling and
 * converting. Equality covers every member, whereas a description may shorten or leave out some.
 * Logs therefore cannot prove that two actions are equal. ConvertSRT is the one type whose text is
 * built outside its struct, along with the text forms of its nested enum.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Code/Common/Captions/CloudModelType.h"
#include "Code/Common/Captions/GeneratingStage.h"
#include "Code/Common/Captions/ModelLanguageType.h"
#include "Code/Common/Captions/WhisperModelType.h"
#include "Modules/Captions/Core/Resolution.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/TextStyle.h"
#include "Modules/EditTitles/SavedSession.h"
#include "UnaflowCore/store/RecordDescription.h"

// The actions of the captions tool: the source, the generation, editing and export.
namespace tessaloom::Actions {

struct RestoreSession {
    SavedSession session;
    std::string description() const { return unaflow::RecordDescription("RestoreSession").field("session", session).str(); }
    friend bool operator==(const RestoreSession&, const RestoreSession&) = default;
};

struct DismissSavedSession {
    friend bool operator==(const DismissSavedSession&, const DismissSavedSession&) = default;
};

struct InstallingAssets {
    friend bool operator==(const InstallingAssets&, const InstallingAssets&) = default;
};

struct ResetCaptions {
    friend bool operator==(const ResetCaptions&, const ResetCaptions&) = default;
};

struct GoToStartCaptions {
    friend bool operator==(const GoToStartCaptions&, const GoToStartCaptions&) = default;
};

struct GenerateWhisperCaptions {
    // The model has a default but the file does not: a default-built action holds an empty path,
    // so the sender has to set it.
    WhisperModelType model = WhisperModelType::base;
    std::filesystem::path file;
    std::string description() const {
        return unaflow::RecordDescription("GenerateWhisperCaptions").field("model", model).field("file", file).str();
    }
    friend bool operator==(const GenerateWhisperCaptions&, const GenerateWhisperCaptions&) = default;
};

// Differs from GenerateWhisperCaptions in its choices: a language and a cloud model type in place
// of a WhisperModelType. Left alone, they are en and regular.
struct GenerateAssemblyCaptions {
    ModelLanguageType language = ModelLanguageType::en;
    CloudModelType modelType = CloudModelType::regular;
    std::filesystem::path file;
    std::string description() const {
        return unaflow::RecordDescription("GenerateAssemblyCaptions")
            .field("language", language)
            .field("modelType", modelType)
            .field("file", file)
            .str();
    }
    friend bool operator==(const GenerateAssemblyCaptions&, const GenerateAssemblyCaptions&) = default;
};

struct CancelGenerating {
    friend bool operator==(const CancelGenerating&, const CancelGenerating&) = default;
};

struct UpdateGeneratingProgress {
    // Has no default written here, unlike the enum members of the neighbouring actions, so senders
    // should name the stage explicitly.
    GeneratingStage stage;
    std::string description() const {
        return unaflow::RecordDescription("UpdateGeneratingProgress").field("stage", stage).str();
    }
    friend bool operator==(const UpdateGeneratingProgress&, const UpdateGeneratingProgress&) = default;
};

struct ModifySRTFile {
    std::string fileName;
    captions::Subtitles subtitles;
    // Both limits are signed and start at 0; the struct neither checks nor clamps them, so a
    // handler sees exactly what the sender put in.
    std::int64_t maximumLines = 0;
    std::int64_t maximumWordsPerLine = 0;
    std::string description() const {
        return unaflow::RecordDescription("ModifySRTFile")
            .field("fileName", fileName)
            .field("subtitles", std::to_string(subtitles.cues.size()) + " cues")
            .field("maximumLines", maximumLines)
            .field("maximumWordsPerLine", maximumWordsPerLine)
            .str();
    }
    friend bool operator==(const ModifySRTFile&, const ModifySRTFile&) = default;
};

struct UpdateSRTFile {
    captions::Subtitles subtitles;
    std::filesystem::path srtURL;
    // The edit-titles form's start-over count when the re-flow was asked for; the form ignores a
    // result from before its latest reset. Absent: applies whatever the count.
    std::optional<std::uint64_t> startOverCount = std::nullopt;
    // startOverCount is left out of the text but takes part in equality. Two results with the same
    // cues and path, one with count 3 and one with count 4, print alike and are still unequal,
    // which matters when a comparison fails for no visible reason.
    std::string description() const {
        return unaflow::RecordDescription("UpdateSRTFile")
            .field("subtitles", std::to_string(subtitles.cues.size()) + " cues")
            .field("srtURL", srtURL)
            .str();
    }
    friend bool operator==(const UpdateSRTFile&, const UpdateSRTFile&) = default;
};

struct SetVerticalAlignment {
    captions::TextStyle::VerticaAlignment alignment = captions::TextStyle::VerticaAlignment::bottom;
    captions::Resolution resolution = captions::Resolution::ultraHD;
    // Starts at 0 with an empty fontFamily, so an action built from the alignment and resolution
    // alone carries no usable font; senders fill in all four.
    double fontSize = 0;
    std::string fontFamily;
    std::string description() const {
        // The alignment is turned into its raw text first and copied into a std::string, while the
        // resolution is handed over as it is.
        return unaflow::RecordDescription("SetVerticalAlignment")
            .field("alignment", std::string(captions::rawValue(alignment)))
            .field("resolution", resolution)
            .field("fontSize", fontSize)
            .field("fontFamily", fontFamily)
            .str();
    }
    friend bool operator==(const SetVerticalAlignment&, const SetVerticalAlignment&) = default;
};

struct ResetTextPreferences {
    friend bool operator==(const ResetTextPreferences&, const ResetTextPreferences&) = default;
};

struct ConvertSRT {
    // What the conversion is for: open the result in Final Cut Pro, save an FCPXML document or save
    // an SRT file. (`export` is a C++ keyword, hence the underscore.)
    enum class ActionType { open, export_, exportSRT };

    // Absent by default, so a handler must check for a file before using the path.
    std::optional<std::filesystem::path> fileUrl;
    ActionType actionType = ActionType::open;
    bool isFirstTimeOpeningInFCP = false;
    std::string description() const;
    friend bool operator==(const ConvertSRT&, const ConvertSRT&) = default;
};

// These stand after the struct because the nested ActionType can be named only once ConvertSRT is
// defined. The returned view points at string literals, so it stays valid for the whole run.
std::string_view rawValue(ConvertSRT::ActionType type);
std::string describe(ConvertSRT::ActionType type);

struct DidFinishConvertingSRT {
    friend bool operator==(const DidFinishConvertingSRT&, const DidFinishConvertingSRT&) = default;
};

}  // namespace tessaloom::Actions
