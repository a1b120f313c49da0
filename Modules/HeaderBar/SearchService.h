#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "UnaflowCore/runtime/MainExecutor.h"

namespace tessaloom {

// Carries the header's typed text to the search, once per pause in typing. Every sent text goes out
// `sendDelay` later; a text then waits `debounceDelay`, and only a text that no newer one followed in
// that time reaches `onSearch`. Nothing is trimmed and repeated texts are passed on again. Both
// delays are posts on the main executor, so everything (the callback included) runs on its thread,
// and tests move time with a manual clock.
//
// A pending post holds the service weakly: once its owner lets it go, nothing more is passed on.
class SearchService final : public std::enable_shared_from_this<SearchService> {
public:
    static constexpr std::chrono::milliseconds sendDelay{100};
    static constexpr std::chrono::milliseconds debounceDelay{500};

    static std::shared_ptr<SearchService> create(std::shared_ptr<unaflow::MainExecutor> main,
                                                 std::function<void(const std::string&)> onSearch);

    // The search field's change hook: a write that leaves the text as it was sends nothing.
    void textDidChange(const std::string& newText, const std::string& oldText);
    // Sends `text` whatever it is (the clear button's empty text comes this way).
    void send(std::string text);

private:
    SearchService(std::shared_ptr<unaflow::MainExecutor> main, std::function<void(const std::string&)> onSearch);
    void received(std::string text);

    std::shared_ptr<unaflow::MainExecutor> main_;
    std::function<void(const std::string&)> onSearch_;
    std::uint64_t generation_ = 0;  // of the newest received text; an older pending text is dropped
};

}  // namespace tessaloom
