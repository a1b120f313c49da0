/*
 * Gives each failure kind its fixed English text; a value outside the enum falls past the switch,
 * which has no default, and yields an empty string.
 */
#include "Modules/GenerateCaptions/ModelDownloadError.h"

namespace tessaloom {

std::string ModelDownloadError::describe(Kind kind) {
    switch (kind) {
        case Kind::invalidURL:
            return "Invalid URL for model download.";
        case Kind::downloadFailed:
            return "Failed to download the model.";
        case Kind::extractionFailed:
            return "Failed to extract the encoder model.";
        case Kind::fileWriteFailed:
            return "Failed to write model files to disk.";
    }
    return {};
}

}  // namespace tessaloom
