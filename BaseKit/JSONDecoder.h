#pragma once

#include <concepts>
#include <memory>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "BaseKit/Bytes.h"
#include "BaseKit/Decoder.h"
#include "BaseKit/DecodingOptions.h"

namespace basekit {

// The top-level JSON decoder: bytes in, a decoded value or a DecodingError out. Its settings and its
// user-information table are read by every value it decodes. A JSONDecoder is a plain object; the
// payload-decoding operations share one through std::shared_ptr, so an entry one of them stores in
// `userInfo` stays there for later decodings (create one decoder per request).
class JSONDecoder {
public:
    using Input = Bytes;

    DateDecodingStrategy dateDecodingStrategy = DateDecodingStrategy::deferredToDate;
    KeyDecodingStrategy keyDecodingStrategy = KeyDecodingStrategy::useDefaultKeys;
    UserInfo userInfo;

    // A new decoder that reads snake-case member names as camel case; every other setting is the default.
    static JSONDecoder snakeCaseDecoder();

    // dataCorrupted when the bytes are not JSON (or nest too deeply), else the errors of decoding T.
    template <class T>
    T decode(std::span<const std::byte> data) const {
        const auto document = parse(data);
        return decode<T>(document);
    }
    // The decoder's own Input, named so that a byte buffer never has to pick between the forms.
    template <class T>
    T decode(const Bytes& data) const {
        return decode<T>(std::span<const std::byte>(data));
    }
    template <class T>
    T decode(std::string_view text) const {
        const auto document = parse(text);
        return decode<T>(document);
    }
    // Decodes T from a document already parsed.
    template <class T, class Document>
        requires std::same_as<Document, nlohmann::ordered_json>
    T decode(const Document& document) const {
        return Decoder(document, options()).template decode<T>();
    }

    std::shared_ptr<const DecodingOptions> options() const;

    static nlohmann::ordered_json parse(std::span<const std::byte> data);
    static nlohmann::ordered_json parse(std::string_view text);
};

}  // namespace basekit
