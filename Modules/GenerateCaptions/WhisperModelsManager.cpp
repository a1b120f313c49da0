/*
 * Maps each speech model to its file in the store folder and tells whether that file is there.
 * modelURL and isModelDownloaded both go through modelsDirectory, so even asking about a model
 * creates the folder.
 */
#include "Modules/GenerateCaptions/WhisperModelsManager.h"

#include "BaseKit/CustomError.h"
#include "Platform/PlatformPaths.h"

namespace tessaloom {

std::filesystem::path WhisperModelsManager::modelsDirectory() {
    const auto support = platform::PlatformPaths::applicationSupport();
    if (support.empty()) {
        throw basekit::CustomError("There isn't access to Application Support Directory");
    }
    auto folder = support / "whisper_models";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string WhisperModelsManager::modelFileName(WhisperModelType type) {
    return "ggml-" + std::string(rawValue(type)) + ".bin";
}

std::filesystem::path WhisperModelsManager::modelURL(WhisperModelType type) {
    return modelsDirectory() / modelFileName(type);
}

bool WhisperModelsManager::isModelDownloaded(WhisperModelType type) {
    // Covers only the file check; modelURL can still throw when there is no support folder.
    std::error_code error;
    return std::filesystem::is_regular_file(modelURL(type), error);
}

void WhisperModelsManager::validateModelFiles(const std::filesystem::path& modelURL) {
    std::error_code error;
    // A check that itself fails returns false, so it counts as missing too.
    if (!std::filesystem::exists(modelURL, error)) {
        throw basekit::CustomError("Main model file not found at " + modelURL.string());
    }
}

}  // namespace tessaloom
