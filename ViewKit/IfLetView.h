#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace basekit {

// Content built from an optional value, only while the value is present. body() examines the value
// afresh on every call and calls the builder then (never ahead of time); nothing is kept, so replacing
// `content` changes what the next body() builds. Without a value the body is empty (null).
template <class Value, class View = std::unique_ptr<QWidget>>
struct IfLetView {
    std::optional<Value> value;
    std::function<View(const Value&)> content;

    View body() const {
        if (value) return content(*value);
        return View{};
    }
};

}  // namespace basekit
