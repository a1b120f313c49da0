/*
 * Unpacks or edits JSON held as raw bytes by parsing it, working on the parsed document and
 * writing it out again. When parsing, the shape check or the writing fails, the caller gets a copy
 * of the input, so the result alone does not show that a step failed. An exception thrown by a
 * block is not caught here.
 */
#include "BaseKit/JSONObjectUtilities.h"

#include "BaseKit/JSONSerialization.h"

namespace basekit {
namespace {

Bytes copy(std::span<const std::byte> data) { return Bytes(data.begin(), data.end()); }

}  // namespace

std::optional<std::string> jsonString(const nlohmann::ordered_json& map) { return JSONSerialization::string(map); }

Bytes unwrapJSONDataBy(std::span<const std::byte> data, std::string_view key) {
    const auto document = JSONSerialization::jsonObject(data);
    if (!document || !document->is_object()) return copy(data);
    const auto member = document->find(key);
    if (member == document->end()) return copy(data);
    // For {"a":{"b":1}} and the key "a" this yields {"b":1}.
    auto bytes = JSONSerialization::data(*member);
    return bytes ? std::move(*bytes) : copy(data);
}

Bytes applyBlockForJSONObject(std::span<const std::byte> data,
                              const std::function<void(nlohmann::ordered_json& object)>& block) {
    auto document = JSONSerialization::jsonObject(data);
    if (!document || !document->is_object()) return copy(data);
    block(*document);
    auto bytes = JSONSerialization::data(*document);
    // If the block left something that cannot be written, such as a NaN, its edits are dropped.
    return bytes ? std::move(*bytes) : copy(data);
}

Bytes applyBlockForEachJSONObject(std::span<const std::byte> data,
                                  const std::function<void(nlohmann::ordered_json& object)>& block) {
    auto document = JSONSerialization::jsonObject(data);
    if (!document || !document->is_array()) return copy(data);
    // Checks all elements before any block runs, so [{"a":1},2] leaves the block uncalled instead
    // of half applied. An empty array passes and is written as [].
    for (const auto& element : *document) {
        if (!element.is_object()) return copy(data);
    }
    for (auto& element : *document) block(element);
    auto bytes = JSONSerialization::data(*document);
    return bytes ? std::move(*bytes) : copy(data);
}

}  // namespace basekit
