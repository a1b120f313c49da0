#pragma once

#include <filesystem>
#include <string>

#include "Code/Common/Captions/WhisperModelType.h"

namespace tessaloom {

// The on-device speech models, kept in "whisper_models" under the application's support folder.
// Their presence on disk is the whole state: a model file is only ever put there complete (the
// download renames it into place), so a file that exists is a usable model. On Linux whisper.cpp
// runs without a Core ML encoder, so the ggml model file alone counts.
//
// Failures: no support folder (no bundle identifier) is basekit::CustomError "There isn't access to
// Application Support Directory"; a folder that cannot be made is the std::filesystem error.
class WhisperModelsManager {
public:
    // The store folder, created with its parents when missing.
    static std::filesystem::path modelsDirectory();
    // "ggml-<raw name>.bin": the stored name, which for `large` differs from the hub's file name.
    static std::string modelFileName(WhisperModelType type);
    static std::filesystem::path modelURL(WhisperModelType type);
    static bool isModelDownloaded(WhisperModelType type);
    // Throws basekit::CustomError "Main model file not found at <path>" when the model file is missing.
    static void validateModelFiles(const std::filesystem::path& modelURL);
};

}  // namespace tessaloom
