#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace unaflow {

// A text read when it is shown, not when it is stored: either a fixed string or a function that
// returns the string (so localisation and current values are read at presentation time). Copies
// share the function.
class TextProvider {
public:
    TextProvider(std::string text)  // NOLINT(google-explicit-constructor): texts are passed as they are
        : provider_(std::make_shared<const std::function<std::string()>>([text = std::move(text)] { return text; })) {}
    TextProvider(const char* text) : TextProvider(std::string(text)) {}  // NOLINT(google-explicit-constructor)

    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, TextProvider> && !std::is_convertible_v<F, std::string> &&
                 std::invocable<const F&> &&
                 std::convertible_to<std::invoke_result_t<const F&>, std::string>)
    TextProvider(F provider)  // NOLINT(google-explicit-constructor)
        : provider_(std::make_shared<const std::function<std::string()>>(
              [provider = std::move(provider)]() -> std::string { return provider(); })) {}

    std::string operator()() const { return (*provider_)(); }

private:
    std::shared_ptr<const std::function<std::string()>> provider_;
};

}  // namespace unaflow
