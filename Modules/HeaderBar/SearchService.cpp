/*
 * Delays and debounces text with two chained posts: send posts received, which numbers the text
 * and posts the callback.
 */
#include "Modules/HeaderBar/SearchService.h"

#include <utility>

namespace tessaloom {

std::shared_ptr<SearchService> SearchService::create(std::shared_ptr<unaflow::MainExecutor> main,
                                                     std::function<void(const std::string&)> onSearch) {
    // The constructor is private, so make_shared cannot call it; without a shared owner,
    // weak_from_this would never lock.
    return std::shared_ptr<SearchService>(new SearchService(std::move(main), std::move(onSearch)));
}

SearchService::SearchService(std::shared_ptr<unaflow::MainExecutor> main, std::function<void(const std::string&)> onSearch)
    : main_(std::move(main)), onSearch_(std::move(onSearch)) {}

void SearchService::textDidChange(const std::string& newText, const std::string& oldText) {
    if (newText != oldText) send(newText);
}

void SearchService::send(std::string text) {
    if (!main_) return;
    main_->postAfter(sendDelay, [weak = weak_from_this(), text = std::move(text)]() mutable {
        if (const auto self = weak.lock()) self->received(std::move(text));
    });
}

void SearchService::received(std::string text) {
    // Texts received at 100 and 300 ms get numbers 1 and 2; at 600 ms the first finds 2 and stops,
    // at 800 ms the second passes.
    const std::uint64_t generation = ++generation_;
    main_->postAfter(debounceDelay, [weak = weak_from_this(), generation, text = std::move(text)] {
        const auto self = weak.lock();
        if (!self || generation != self->generation_ || !self->onSearch_) return;
        self->onSearch_(text);
    });
}

}  // namespace tessaloom
