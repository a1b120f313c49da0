/*
 * Turns text or bytes into an ordered JSON document and gathers the decoder's settings into a
 * shared object for the values being decoded. The byte form only reinterprets its input as text,
 * so both forms fail alike.
 */
#include "BaseKit/JSONDecoder.h"

#include "BaseKit/JSONSerialization.h"

namespace basekit {

JSONDecoder JSONDecoder::snakeCaseDecoder() {
    JSONDecoder decoder;
    decoder.keyDecodingStrategy = KeyDecodingStrategy::convertFromSnakeCase;
    return decoder;
}

std::shared_ptr<const DecodingOptions> JSONDecoder::options() const {
    return std::make_shared<const DecodingOptions>(DecodingOptions{dateDecodingStrategy, keyDecodingStrategy, userInfo});
}

nlohmann::ordered_json JSONDecoder::parse(std::string_view text) {
    auto document = JSONSerialization::jsonObject(text);
    // Nesting that is too deep also arrives here as an empty optional and gives the same error as
    // bad syntax.
    if (!document) throw DecodingError::dataCorrupted({}, "The given data was not valid JSON.");
    return std::move(*document);
}

nlohmann::ordered_json JSONDecoder::parse(std::span<const std::byte> data) {
    return parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace basekit
