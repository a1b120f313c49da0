#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "API/transport/APIEndpoint.h"
#include "API/transport/AnswerBounds.h"
#include "API/transport/HTTPAnswer.h"
#include "API/transport/ResponseValidation.h"
#include "BaseKit/DateDecodingStrategy.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/PayloadDecoding.h"
#include "BaseKit/UnwrapContainer.h"

namespace api {

// One HTTP request: address, method, header fields, an optional body and an idle time-out.
//
// The backend frame (the endpoint constructor) builds every backend call the same way: the address
// kBaseURLPath + "/api" + the endpoint's path, with the query items of the table; the method; the
// fields "Content-Type: application/json", "cache-control: no-cache" and "current_datetime"; a time-out
// of 10 seconds; the default AnswerBounds (a plain request reads up to HTTPTransport::maxDataBytes
// and keeps lists whole). The client then adds "Authorization" (the bare token) when it has a token and the
// JSON body when it has one.
//
// Sending blocks the calling thread (run it on the task pool) until the answer is in, the transfer
// fails (TransportError) or `stop` is requested (unaflow::CancellationError). The time-out is an idle
// time-out: a transfer fails when nothing moved for that long, however long the whole takes.
class URLRequest {
public:
    // Query items in the order given; an absent value gives an item with its name alone.
    using QueryTable = std::vector<std::pair<std::string, std::optional<std::string>>>;
    using HeaderFields = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::chrono::seconds backendTimeoutInterval{10};
    static constexpr std::chrono::seconds defaultTimeoutInterval{60};

    // A plain request: "GET", no header fields, no body.
    explicit URLRequest(std::string url, std::chrono::seconds timeoutInterval = defaultTimeoutInterval);
    // A backend request, as described above.
    URLRequest(const APIEndpoint& endpoint, std::string method, const QueryTable& parameters = {});

    const std::string& url() const { return url_; }
    const std::string& httpMethod() const { return method_; }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }
    std::chrono::seconds timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(std::chrono::seconds interval) { timeoutInterval_ = interval; }

    const HeaderFields& allHTTPHeaderFields() const { return headerFields_; }
    void setAllHTTPHeaderFields(HeaderFields fields) { headerFields_ = std::move(fields); }
    // Names compare without regard to case; setting a field replaces one of the same name.
    std::optional<std::string> value(std::string_view field) const;
    void setValue(std::string value, std::string_view field);

    const std::optional<std::string>& httpBody() const { return body_; }
    void setHTTPBody(std::optional<std::string> body) { body_ = std::move(body); }
    // The table as one compact JSON object (members in the table's order, null for a null value).
    // Text that is not valid UTF-8 (a Linux file name can be anything) is sent with U+FFFD in place of
    // the bad bytes rather than the request going out without its body.
    void setJSONBody(const nlohmann::ordered_json& table);

    // How much of the answer is read and kept (AnswerBounds).
    const AnswerBounds& answerBounds() const { return answerBounds_; }
    void setAnswerBounds(AnswerBounds bounds) { answerBounds_ = std::move(bounds); }

    // Sends the request and returns the answer, whatever its status; a success body past
    // answerBounds().maxBytes fails with TransportError's dataLengthExceedsMaximum.
    HTTPAnswer send(std::stop_token stop) const;

    // Sends, checks the answer (validateResponse) and decodes T: from the member `unwrapBy` of the
    // body when it is not empty, from the whole body otherwise. Lists are kept within
    // answerBounds(): the elements past a bound are dropped as the body is parsed, with one line on
    // the console. Decoding failures are basekit::DecodingError.
    template <class T>
    T loadValidResult(std::string_view unwrapBy, basekit::DateDecodingStrategy dateDecodingStrategy,
                      std::stop_token stop) const {
        const HTTPAnswer answer = send(std::move(stop));
        basekit::JSONDecoder decoder;
        decoder.dateDecodingStrategy = dateDecodingStrategy;
        validateResponse(answer.data, &answer.response);
        const nlohmann::ordered_json document = parseAnswer(answer.data, unwrapBy);
        if (!unwrapBy.empty()) {
            basekit::storeUnwrapKey(decoder, unwrapBy);
            return decoder.template decode<basekit::UnwrapContainer<T>>(document).value;
        }
        return decoder.template decode<T>(document);
    }

    // Sends and checks the answer; its body is not read.
    void loadValidResult(std::stop_token stop) const;

private:
    // The body parsed within answerBounds(); DecodingError's dataCorrupted when it is not JSON.
    nlohmann::ordered_json parseAnswer(const basekit::Bytes& data, std::string_view payloadKey) const;

    std::string url_;
    std::string method_ = "GET";
    HeaderFields headerFields_;
    std::optional<std::string> body_;
    std::chrono::seconds timeoutInterval_;
    AnswerBounds answerBounds_;
};

// The text of the "current_datetime" field: the local wall-clock time written as
// yyyy-MM-dd'T'HH:mm:ss followed by the literal "+0000" (not the zone's offset), in the Gregorian
// calendar with ASCII digits whatever the locale.
std::string currentDatetimeValue(std::chrono::system_clock::time_point time);

// Percent-encoding of the whole address text: everything outside letters, digits and
// - . _ ~ ! $ & ' ( ) * + , ; = : @ / ? is encoded (UTF-8 bytes, upper-case hex).
std::string percentEncodeURLText(std::string_view text);
// Percent-encoding of one query name or value: only letters, digits and - . _ ~ stay, so a search
// text cannot add items of its own ("&", "="), cut the query ("#") or turn into a space ("+").
std::string percentEncodeQueryComponent(std::string_view text);

}  // namespace api
