#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/logger/ConsoleDebugLogger.h"
#include "tests/support/backend/TestBackend.h"

// What the account screens' middleware tests read back: the requests the backend got, the text of
// the alert a form shows, and every line the console logger printed.
namespace testsupport {

inline std::size_t requestCount(const TestBackend& backend, std::string_view method, std::string_view path) {
    std::size_t count = 0;
    for (const auto& request : backend.requests()) count += request.method == method && request.path == path;
    return count;
}

// The message of a presented alert; none while it is dismissed.
inline std::optional<std::string> alertMessage(const unaflow::AlertBuilder::AlertStatus& alert) {
    if (!alert.isPresented()) return std::nullopt;
    return unaflow::AlertBuilder::buildAlert(*alert.status.style()).message;
}

// Every line the console logger would print.
struct CapturedLog {
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::string> text = std::make_shared<std::string>();
    unaflow::ConsoleDebugLogger::Output output() const {
        return [mutex = mutex, text = text](std::string_view line) {
            std::lock_guard lock(*mutex);
            *text += line;
        };
    }
    std::string all() const {
        std::lock_guard lock(*mutex);
        return *text;
    }
};

}  // namespace testsupport
