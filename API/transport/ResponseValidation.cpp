/*
 * Sorts answers into accepted bytes and thrown errors, and takes JSON bodies apart.
 * validateResponse parses the body only once the status has turned out to be a failure, and hands
 * a JSON object to serverErrorText, which calls itself for nested objects. unwrapData works on its
 * own and returns its input when it cannot extract the member.
 */
#include "API/transport/ResponseValidation.h"

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "API/errors/APIError.h"
#include "API/errors/ServerError.h"
#include "API/errors/SomeError.h"
#include "BaseKit/JSONSerialization.h"

namespace api {

// The result refers to the caller's own `data`, so that object must outlive every use of it; a
// temporary passed here is gone after the full expression.
const basekit::Bytes& validateResponse(const basekit::Bytes& data, const HTTPURLResponse* response) {
    if (response == nullptr) {
        throw APIError(APIError::Kind::invalidResponse);
    }
    if (response->statusCode >= 200 && response->statusCode <= 299) {
        return data;
    }
    std::shared_ptr<const unaflow::LocalizedError> carried;
    const auto body = basekit::JSONSerialization::jsonObject(std::span<const std::byte>(data));
    if (body && body->is_object()) {
        carried = std::make_shared<const ServerError>(serverErrorText(*body));
    } else {
        carried = std::make_shared<const SomeError>();
    }
    throw APIError(response->statusCode, std::move(carried));
}

std::string serverErrorText(const nlohmann::ordered_json& object) {
    std::vector<std::string> lines;
    for (const auto& [key, value] : object.items()) {
        if (value.is_object()) {
            lines.push_back(serverErrorText(value));
        } else if (value.is_string()) {
            lines.push_back(key + " - " + value.get<std::string>());
        } else if (value.is_array()) {
            std::string joined;
            bool onlyTexts = true;
            // Stops at the first element that is no text, and the array then gives no line at all:
            // ["a","b"] joins to "a,b", while ["a",1] is left out whole.
            for (std::size_t i = 0; i < value.size() && onlyTexts; ++i) {
                onlyTexts = value[i].is_string();
                if (onlyTexts) {
                    joined += (i > 0 ? "," : "") + value[i].get<std::string>();
                }
            }
            if (onlyTexts) {
                lines.push_back(key + " - " + joined);
            }
        }
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += "\n";
        }
        text += lines[i];
    }
    return text;
}

basekit::Bytes unwrapData(std::string_view key, const basekit::Bytes& data) {
    const auto body = basekit::JSONSerialization::jsonObject(std::span<const std::byte>(data));
    if (!body || !body->is_object()) {
        return data;
    }
    const auto member = body->find(std::string(key));
    if (member == body->end()) {
        return data;
    }
    if (auto bytes = basekit::JSONSerialization::data(*member)) {
        return *std::move(bytes);
    }
    return data;
}

}  // namespace api
