#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "Unaflow/flows/ConditionalContent.h"

class QWidget;

namespace basekit {

// Like IfLetView, but without a value the body is the placeholder, built by its own builder. The body
// says which branch it is: the first holds the content, the second the placeholder.
template <class Value, class View = std::unique_ptr<QWidget>, class Placeholder = View>
struct IfLetViewPlaceholder {
    std::optional<Value> value;
    std::function<View(const Value&)> content;
    std::function<Placeholder()> placeholder;

    unaflow::ConditionalContent<View, Placeholder> body() const {
        using Body = unaflow::ConditionalContent<View, Placeholder>;
        if (value) return Body::first(content(*value));
        return Body::second(placeholder());
    }
};

}  // namespace basekit
