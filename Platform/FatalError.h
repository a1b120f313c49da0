#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// A stop of the process for a state the application cannot run in (a build without a required
// configuration key, for instance). The message goes to one replaceable handler; the default one
// writes "Fatal error: <message>" to standard error and aborts. Tests install a handler that throws,
// so they can check the message and carry on.
class FatalError {
public:
    using Handler = std::function<void(const std::string& message)>;

    // Calls the handler with `message`; aborts when the handler returns normally.
    [[noreturn]] static void raise(std::string_view message);

    // Installs `handler` (an empty one restores the default) and returns the previous handler.
    static Handler setHandler(Handler handler);

    // Installs a handler for the life of a scope and puts the previous one back afterwards.
    class ScopedHandler {
    public:
        explicit ScopedHandler(Handler handler) : previous_(setHandler(std::move(handler))) {}
        ~ScopedHandler() { setHandler(std::move(previous_)); }
        ScopedHandler(const ScopedHandler&) = delete;
        ScopedHandler& operator=(const ScopedHandler&) = delete;

    private:
        Handler previous_;
    };
};

}  // namespace platform
