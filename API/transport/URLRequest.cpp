/*
 * Builds requests, sends them through HTTPTransport and parses what comes back. The endpoint
 * constructor assembles address, query and standard fields in one go; setters can then change the
 * request before send, which is const and leaves it reusable. After a checked answer, parseAnswer
 * turns the bytes into a JSON document within the request's bounds. The encoding and date helpers
 * work byte by byte or digit by digit, so the locale has no say in their output.
 */
#include "API/transport/URLRequest.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iostream>

#include <nlohmann/json.hpp>

#include "API/transport/APIConfiguration.h"
#include "API/transport/APIParameterKey.h"
#include "API/transport/HTTPTransport.h"
#include "BaseKit/DecodingError.h"

namespace api {

namespace {

bool sameHeaderName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool isAlphanumeric(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Works on bytes, not characters: "é" in UTF-8 is C3 A9 and becomes "%C3%A9". `allowed` sees one
// byte at a time.
template <class Allowed>
std::string percentEncode(std::string_view text, Allowed allowed) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // With a signed char, bytes from 0x80 up could be negative and c >> 4 would index before the
    // start of `hex`; unsigned, it stays within 0 to 15.
    for (const unsigned char c : text) {
        if (allowed(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

// Two digits, or four for the year, with leading zeros; never through a locale.
void appendNumber(std::string& out, long value, int width) {
    // The width is a minimum that does not count the sign: 7 with width 2 gives "07", and a longer
    // number is written whole.
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) {
        out.push_back('-');
    }
    for (int i = static_cast<int>(digits.size()); i < width; ++i) {
        out.push_back('0');
    }
    out += digits;
}

}  // namespace

std::string percentEncodeURLText(std::string_view text) {
    return percentEncode(text, [](unsigned char c) {
        // "%" is not in the kept set, so text that is already encoded gets encoded again ("%20"
        // becomes "%2520"); pass it unencoded. "#" is encoded too and cannot start a fragment.
        return isAlphanumeric(c) || std::string_view("-._~!$&'()*+,;=:@/?").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

std::string percentEncodeQueryComponent(std::string_view text) {
    return percentEncode(text, [](unsigned char c) {
        return isAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
    });
}

std::string currentDatetimeValue(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's own struct, so threads building requests at the same time do
    // not share a result buffer. tm_year counts from 1900 and tm_mon from 0, hence the additions
    // below.
    localtime_r(&seconds, &local);
    std::string text;
    appendNumber(text, local.tm_year + 1900L, 4);
    text.push_back('-');
    appendNumber(text, local.tm_mon + 1L, 2);
    text.push_back('-');
    appendNumber(text, local.tm_mday, 2);
    text.push_back('T');
    appendNumber(text, local.tm_hour, 2);
    text.push_back(':');
    appendNumber(text, local.tm_min, 2);
    text.push_back(':');
    appendNumber(text, local.tm_sec, 2);
    text += "+0000";
    return text;
}

// The address is stored as given, without percent-encoding, unlike in the endpoint constructor.
URLRequest::URLRequest(std::string url, std::chrono::seconds timeoutInterval)
    : url_(std::move(url)), timeoutInterval_(timeoutInterval) {
    answerBounds_.maxBytes = HTTPTransport::maxDataBytes;
}

// The address text is encoded before the query is appended. The other order would encode the "%"
// of the finished query items a second time.
URLRequest::URLRequest(const APIEndpoint& endpoint, std::string method, const QueryTable& parameters)
    : url_(percentEncodeURLText(kBaseURLPath() + "/api" + endpoint.path())),
      method_(std::move(method)),
      timeoutInterval_(backendTimeoutInterval) {
    if (!parameters.empty()) {
        // The endpoint's path may already hold a query: "/a?x=1" with the item q = "a b" ends in
        // "/a?x=1&q=a%20b", while "/a" ends in "/a?q=a%20b".
        url_.push_back(url_.find('?') == std::string::npos ? '?' : '&');
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (i > 0) {
                url_.push_back('&');
            }
            url_ += percentEncodeQueryComponent(parameters[i].first);
            // An absent value leaves the bare name ("q"), an empty text still gets its equals sign
            // ("q=").
            if (parameters[i].second) {
                url_.push_back('=');
                url_ += percentEncodeQueryComponent(*parameters[i].second);
            }
        }
    }
    headerFields_ = {{"Content-Type", "application/json"}, {"cache-control", "no-cache"}};
    // The time is taken at construction, not when sending; a request that is kept and sent again
    // carries the old value unless the field is set anew.
    headerFields_.emplace_back(std::string(rawValue(APIParameterKey::currentDatetime)),
                               currentDatetimeValue(std::chrono::system_clock::now()));
}

std::optional<std::string> URLRequest::value(std::string_view field) const {
    for (const auto& [name, value] : headerFields_) {
        if (sameHeaderName(name, field)) {
            return value;
        }
    }
    return std::nullopt;
}

// A replaced field keeps its place and the spelling of its name: setting "content-type" changes
// the value of an existing "Content-Type". Only the first match is changed, so repeated fields put
// in by setAllHTTPHeaderFields stay.
void URLRequest::setValue(std::string value, std::string_view field) {
    for (auto& [name, existing] : headerFields_) {
        if (sameHeaderName(name, field)) {
            existing = std::move(value);
            return;
        }
    }
    headerFields_.emplace_back(std::string(field), std::move(value));
}

void URLRequest::setJSONBody(const nlohmann::ordered_json& table) {
    // Only the body changes; the method and "Content-Type" are left to the caller, and a plain
    // request has neither "POST" nor that field by default.
    body_ = table.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json URLRequest::parseAnswer(const basekit::Bytes& data, std::string_view payloadKey) const {
    std::size_t dropped = 0;
    auto document = parseBoundedAnswer(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), payloadKey,
                                       answerBounds_, dropped);
    if (!document) throw basekit::DecodingError::dataCorrupted({}, "The given data was not valid JSON.");
    if (dropped > 0) {
        // The address without its query: signed addresses carry credentials there.
        const std::string address = url_.substr(0, url_.find('?'));
        std::cerr << "The answer to " << method_ << " " << address << " held " << dropped
                  << " list items beyond the numbers asked for; they were dropped." << std::endl;
    }
    // Moves the tree out of the local optional; returning *document alone would copy it.
    return std::move(*document);
}

HTTPAnswer URLRequest::send(std::stop_token stop) const { return HTTPTransport::data(*this, std::move(stop)); }

// On success the body is left unparsed. On a failure status validateResponse still parses it for
// the error text.
void URLRequest::loadValidResult(std::stop_token stop) const {
    const HTTPAnswer answer = send(std::move(stop));
    validateResponse(answer.data, &answer.response);
}

}  // namespace api
