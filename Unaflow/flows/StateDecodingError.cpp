/*
 * Builds the texts of decoding errors: at() makes the shared opening and each factory appends its
 * own ending.
 */
#include "Unaflow/flows/StateDecodingError.h"

namespace unaflow {

namespace {

// An empty key means the value as a whole: type Page with key index gives Cannot decode Page:
// "index", without a key just Cannot decode Page.
std::string at(std::string_view type, std::string_view key) {
    std::string text = "Cannot decode ";
    text += type;
    if (!key.empty()) {
        text += ": \"";
        text += key;
        text += '"';
    }
    return text;
}

}  // namespace

StateDecodingError StateDecodingError::keyNotFound(std::string_view type, std::string_view key) {
    return StateDecodingError(at(type, key) + " is missing");
}

StateDecodingError StateDecodingError::typeMismatch(std::string_view type, std::string_view key, std::string_view expected) {
    // The joining words depend on the key, because at() leaves off the quoted part without one.
    return StateDecodingError(at(type, key) + (key.empty() ? ": expected " : " must be ") + std::string(expected));
}

StateDecodingError StateDecodingError::dataCorrupted(std::string_view type, std::string_view key, std::string_view reason) {
    return StateDecodingError(at(type, key) + ": " + std::string(reason));
}

}  // namespace unaflow
