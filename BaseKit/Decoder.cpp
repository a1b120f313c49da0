/*
 * Reads typed values out of a parsed JSON tree and reports failures with the path at which they
 * happened. A Decoder points at one JSON value; container() opens it as an object, and
 * memberDecoder() finds a member and returns a Decoder for it with the path one name longer.
 * Options are shared down the tree and decide how names are matched and dates are read. The tree
 * is referenced, not copied, so it must outlive every decoder and container made from it.
 */
#include "BaseKit/Decoder.h"

#include <cstring>

#include <nlohmann/json.hpp>

#include "BaseKit/ISO8601DateFormatter.h"

namespace basekit {
namespace {

std::string describeKind(const nlohmann::ordered_json& json) {
    switch (json.type()) {
    case nlohmann::ordered_json::value_t::null: return "null";
    case nlohmann::ordered_json::value_t::boolean: return "a bool";
    case nlohmann::ordered_json::value_t::string: return "a string";
    case nlohmann::ordered_json::value_t::object: return "a dictionary";
    case nlohmann::ordered_json::value_t::array: return "an array";
    case nlohmann::ordered_json::value_t::binary: return "binary data";
    case nlohmann::ordered_json::value_t::discarded: return "nothing";
    // Signed, unsigned and floating-point numbers are three separate types in the library and all
    // end here.
    default: return "a number";
    }
}

}  // namespace

Decoder::Decoder(const nlohmann::ordered_json& value, std::shared_ptr<const DecodingOptions> options,
                 DecodingError::CodingPath codingPath)
    : value_(&value),
      options_(options ? std::move(options) : std::make_shared<const DecodingOptions>()),
      codingPath_(std::move(codingPath)) {}

KeyedDecodingContainer Decoder::container() const {
    if (!value_->is_object()) throw mismatch("Dictionary");
    return KeyedDecodingContainer(*this);
}

bool Decoder::decodeNil() const { return value_->is_null(); }

Decoder Decoder::member(const nlohmann::ordered_json& value, std::string name) const {
    auto path = codingPath_;
    path.push_back(std::move(name));
    return Decoder(value, options_, std::move(path));
}

// Builds the error and leaves throwing to the caller. Null is reported as a missing value, any
// other kind as a wrong type.
DecodingError Decoder::mismatch(std::string_view expectedType) const {
    if (value_->is_null()) {
        return DecodingError::valueNotFound(codingPath_, "Expected " + std::string(expectedType) +
                                                             " value but found null instead.");
    }
    return DecodingError::typeMismatch(codingPath_, "Expected to decode " + std::string(expectedType) +
                                                        " but found " + describeKind(*value_) + " instead.");
}

DecodingError Decoder::corrupted(std::string debugDescription) const {
    return DecodingError::dataCorrupted(codingPath_, std::move(debugDescription));
}

KeyedDecodingContainer::KeyedDecodingContainer(Decoder decoder) : decoder_(std::move(decoder)) {
    if (decoder_.options().keyDecodingStrategy == KeyDecodingStrategy::convertFromSnakeCase) {
        for (const auto& [name, member] : decoder_.value().items()) {
            // Names are converted once, here, and each is stored with a pointer into the JSON
            // object. Changing that object afterwards could leave the pointers dangling.
            convertedMembers_.emplace_back(convertFromSnakeCase(name), &member);
        }
    }
}

std::vector<std::string> KeyedDecodingContainer::allKeys() const {
    std::vector<std::string> keys;
    if (decoder_.options().keyDecodingStrategy == KeyDecodingStrategy::convertFromSnakeCase) {
        // These are the converted names, in document order; two members whose names convert alike
        // both appear.
        for (const auto& entry : convertedMembers_) keys.push_back(entry.first);
    } else {
        for (const auto& [name, member] : decoder_.value().items()) keys.push_back(name);
    }
    return keys;
}

// A member whose value is null is still found, so contains() is true for it; only an absent name
// gives nullptr. With converted names the search is linear, and the first of several equal names
// wins.
const nlohmann::ordered_json* KeyedDecodingContainer::find(std::string_view key) const {
    if (decoder_.options().keyDecodingStrategy == KeyDecodingStrategy::convertFromSnakeCase) {
        for (const auto& entry : convertedMembers_) {
            if (entry.first == key) return entry.second;
        }
        return nullptr;
    }
    const auto& object = decoder_.value();
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool KeyedDecodingContainer::contains(std::string_view key) const { return find(key) != nullptr; }

Decoder KeyedDecodingContainer::memberDecoder(std::string_view key) const {
    const auto* member = find(key);
    // The path in this error is the enclosing object's, as the missing member has none; the key
    // travels separately.
    if (member == nullptr) throw DecodingError::keyNotFound(std::string(key), decoder_.codingPath());
    return decoder_.member(*member, std::string(key));
}

// An absent key throws here instead of counting as null, so check contains() first when a member
// is optional.
bool KeyedDecodingContainer::decodeNil(std::string_view key) const { return memberDecoder(key).decodeNil(); }

namespace decoding_detail {

long double unixSeconds(const Decoder& decoder) {
    // 2001-01-01T00:00:00Z, the reference date of the platform's default date form.
    constexpr long double referenceDate = 978307200.0L;
    const auto& json = decoder.value();
    switch (decoder.options().dateDecodingStrategy) {
    case DateDecodingStrategy::iso8601: {
        if (!json.is_string()) throw decoder.mismatch("String");
        const auto date = ISO8601DateFormatter::date(json.get_ref<const std::string&>());
        if (!date) throw decoder.corrupted("Expected date string to be ISO8601-formatted.");
        return static_cast<long double>(date->time_since_epoch().count());
    }
    case DateDecodingStrategy::secondsSince1970:
        return static_cast<long double>(floating<double>(decoder));
    case DateDecodingStrategy::millisecondsSince1970:
        // Divided as long double, which keeps the fraction: 1500 gives 1.5.
        return static_cast<long double>(floating<double>(decoder)) / 1000.0L;
    case DateDecodingStrategy::deferredToDate:
        break;
    }
    // Moves the count from the 2001 reference date to the Unix epoch: 0 becomes 978307200.
    return static_cast<long double>(floating<double>(decoder)) + referenceDate;
}

// Never returns normally: each path ends in a throw. The kind of failure is recognised from the
// message text, so a change in the library's wording would send errors to the last, general case.
void rethrowLibraryError(const Decoder& decoder, const std::exception& error) {
    // nlohmann's texts look like "[json.exception.out_of_range.403] key 'name' not found".
    const std::string text = error.what();
    if (text.find("out_of_range.403") != std::string::npos) {
        const auto open = text.find('\'');
        // Searching from the end keeps a key that itself contains a quote whole. If no quoted key
        // can be cut out, the checks below decide.
        const auto close = text.rfind('\'');
        if (open != std::string::npos && close > open) {
            throw DecodingError::keyNotFound(text.substr(open + 1, close - open - 1), decoder.codingPath());
        }
    }
    if (text.find("type_error") != std::string::npos) throw DecodingError::typeMismatch(decoder.codingPath(), text);
    throw DecodingError::dataCorrupted(decoder.codingPath(), text);
}

}  // namespace decoding_detail
}  // namespace basekit
