#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// An answer the test backend gives instead of its normal one, to show a client the failures a real
// backend produces now and then: an error page, a body cut short, an answer that stops half-way.
struct BackendFault {
    enum class Kind {
        answer,     // the status, headers and body below, complete
        truncated,  // announces the whole body, sends `sentBytes` of it, then closes the connection
        stall,      // sends `sentBytes` of the body, then waits until the backend releases it or stops
        pause,      // as stall, but a release sends the rest of the body
        unannounced,  // the whole body in chunks, without a Content-Length: its length is known only at the end
    };

    Kind kind = Kind::answer;
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t sentBytes = 0;

    static BackendFault answer(int status, std::string body, std::string contentType = "application/json",
                               std::vector<std::pair<std::string, std::string>> headers = {}) {
        return {Kind::answer, status, std::move(body), std::move(contentType), std::move(headers), 0};
    }
    static BackendFault truncated(std::string body, std::size_t sentBytes) {
        return {Kind::truncated, 200, std::move(body), "application/json", {}, sentBytes};
    }
    static BackendFault stall(std::string body, std::size_t sentBytes) {
        return {Kind::stall, 200, std::move(body), "application/json", {}, sentBytes};
    }
    static BackendFault pause(std::string body, std::size_t sentBytes) {
        return {Kind::pause, 200, std::move(body), "application/json", {}, sentBytes};
    }
    static BackendFault unannounced(std::string body, std::string contentType = "application/octet-stream") {
        return {Kind::unannounced, 200, std::move(body), std::move(contentType), {}, 0};
    }
};

}  // namespace testsupport
