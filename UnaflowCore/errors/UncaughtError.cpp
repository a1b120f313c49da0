/*
 * Keeps one process-wide handler behind a mutex and passes escaped exceptions to it, or to
 * standard error when none is installed. Reporting copies the shared pointer under the lock but
 * calls the handler after unlocking, so a handler may itself install another without deadlocking.
 */
#include "UnaflowCore/errors/UncaughtError.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "UnaflowCore/errors/LocalizedError.h"

namespace unaflow {
namespace {

// A function-local static is built on first use, so this works even during another file's static
// initialisation.
std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const UncaughtErrorHandler>& installedHandler() {
    static std::shared_ptr<const UncaughtErrorHandler> handler;
    return handler;
}

void writeToStandardError(std::string_view context, const std::exception_ptr& error) {
    const std::string line =
        "unaflow: uncaught error in " + std::string(context) + ": " + localizedDescription(error) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler) {
    std::shared_ptr<const UncaughtErrorHandler> replacement;
    // An empty function leaves the pointer null, which later selects standard error.
    if (handler) replacement = std::make_shared<const UncaughtErrorHandler>(std::move(handler));
    std::lock_guard lock(handlerMutex());
    auto previous = std::exchange(installedHandler(), std::move(replacement));
    return previous ? *previous : UncaughtErrorHandler{};
}

void reportUncaughtError(std::string_view context, const std::exception_ptr& error) noexcept {
    if (!error || isCancellation(error)) return;
    // This reference keeps the handler alive during the call even if another thread replaces it.
    std::shared_ptr<const UncaughtErrorHandler> handler;
    {
        std::lock_guard lock(handlerMutex());
        handler = installedHandler();
    }
    try {
        if (handler) {
            (*handler)(context, error);
        } else {
            writeToStandardError(context, error);
        }
    } catch (...) {
        // A failing reporter must not take the worker thread down with it.
    }
}

}  // namespace unaflow
