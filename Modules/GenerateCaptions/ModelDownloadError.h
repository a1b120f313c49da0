#pragma once

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {

// The speech-model download's own failures. Each description is the text the generate screen's alert
// shows as it stands.
class ModelDownloadError : public unaflow::LocalizedError {
public:
    enum class Kind { invalidURL, downloadFailed, extractionFailed, fileWriteFailed };

    explicit ModelDownloadError(Kind kind) : LocalizedError(describe(kind)), kind_(kind) {}

    static ModelDownloadError invalidURL() { return ModelDownloadError(Kind::invalidURL); }
    static ModelDownloadError downloadFailed() { return ModelDownloadError(Kind::downloadFailed); }
    static ModelDownloadError extractionFailed() { return ModelDownloadError(Kind::extractionFailed); }
    static ModelDownloadError fileWriteFailed() { return ModelDownloadError(Kind::fileWriteFailed); }

    Kind kind() const { return kind_; }
    static std::string describe(Kind kind);

private:
    Kind kind_;
};

}  // namespace tessaloom
