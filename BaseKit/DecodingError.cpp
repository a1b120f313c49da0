/*
 * Builds decoding errors in which the text for users is kept apart from the technical detail. The
 * factories fix the kind, and the constructor derives the localized text from it while storing the
 * path and debug description unchanged.
 */
#include "BaseKit/DecodingError.h"

#include "Platform/Localizer.h"

namespace basekit {
namespace {

// A null and a missing member share one text. The other two kinds break out to the return after
// the switch, which also covers a value outside the enumeration.
std::string describe(DecodingError::Kind kind) {
    switch (kind) {
    case DecodingError::Kind::keyNotFound:
    case DecodingError::Kind::valueNotFound:
        return platform::Localizer::localized("The data couldn’t be read because it is missing.");
    case DecodingError::Kind::typeMismatch:
    case DecodingError::Kind::dataCorrupted:
        break;
    }
    return platform::Localizer::localized("The data couldn’t be read because it isn’t in the correct format.");
}

}  // namespace

DecodingError::DecodingError(Kind kind, CodingPath codingPath, std::string debugDescription)
    : LocalizedError(describe(kind)),
      kind_(kind),
      codingPath_(std::move(codingPath)),
      debugDescription_(std::move(debugDescription)) {}

DecodingError DecodingError::typeMismatch(CodingPath path, std::string debugDescription) {
    return DecodingError(Kind::typeMismatch, std::move(path), std::move(debugDescription));
}

DecodingError DecodingError::valueNotFound(CodingPath path, std::string debugDescription) {
    return DecodingError(Kind::valueNotFound, std::move(path), std::move(debugDescription));
}

DecodingError DecodingError::keyNotFound(const std::string& key, CodingPath path) {
    DecodingError error(Kind::keyNotFound, std::move(path), "No value associated with key \"" + key + "\".");
    // The constructor takes no key, so it is set afterwards. The path is not extended by the key.
    error.key_ = key;
    return error;
}

DecodingError DecodingError::dataCorrupted(CodingPath path, std::string debugDescription) {
    return DecodingError(Kind::dataCorrupted, std::move(path), std::move(debugDescription));
}

std::string DecodingError::pathDescription() const {
    if (codingPath_.empty()) return "<top>";
    std::string text;
    for (const auto& element : codingPath_) {
        // Joins with dots between elements: "user" and "Index 2" give "user.Index 2".
        if (!text.empty()) text += '.';
        text += element;
    }
    return text;
}

}  // namespace basekit
