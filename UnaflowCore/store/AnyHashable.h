#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "UnaflowCore/store/TextForm.h"

namespace unaflow {

template <class T>
concept Hashable = requires(const T& value) {
    { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
} && std::copy_constructible<T> && std::equality_comparable<T>;
// (The hash requirement comes first: it stops the check early for types such as std::tuple, whose
// copy_constructible check would otherwise loop back through AnyHashable's converting constructor.)

class AnyHashable;

namespace detail {

struct HashableConcept {
    virtual ~HashableConcept() = default;
    virtual std::type_index type() const = 0;
    virtual std::size_t hash() const = 0;
    virtual bool equals(const HashableConcept& other) const = 0;
    virtual const void* address() const = 0;
    virtual std::string description() const = 0;
};

template <class T>
struct HashableModel final : HashableConcept {
    template <class U>
    explicit HashableModel(U&& v) : value(std::forward<U>(v)) {}
    std::type_index type() const override { return typeid(T); }
    std::size_t hash() const override {
        const std::size_t valueHash = std::hash<T>{}(value);
        // Not basekit::hashCombine: UnaflowCore is built before BaseKit and cannot include it.
        return std::hash<std::type_index>{}(typeid(T)) ^ (valueHash + 0x9e3779b97f4a7c15ULL + (valueHash << 6));
    }
    bool equals(const HashableConcept& other) const override {
        return other.type() == typeid(T) && *static_cast<const T*>(other.address()) == value;
    }
    const void* address() const override { return &value; }
    std::string description() const override { return textForm(value); }
    T value;
};

}  // namespace detail

// A hashable value of any type, kept together with its type: the identifier of cancellations,
// action addressees, paginators and alert registrations.
//
// Two AnyHashables are equal only when they hold values of the same type that compare equal: a
// Flows::Id{"X"} never equals the text "X", and two enumerations with equal raw values never equal
// each other. Text literals are stored as std::string, so AnyHashable("X") == std::string("X").
// Comparing with a plain value (`id == RootFlow::id()`, also through std::optional<AnyHashable>) is
// true when the held value has exactly that type and is equal. Copies share the immutable value, so
// an AnyHashable is cheap to copy and safe to read from any thread.
class AnyHashable {
public:
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, AnyHashable> && Hashable<std::remove_cvref_t<T>> &&
                 !std::is_convertible_v<const T&, std::string_view>)
    AnyHashable(T&& value)  // NOLINT(google-explicit-constructor): identifiers are erased implicitly
        : model_(std::make_shared<const detail::HashableModel<std::remove_cvref_t<T>>>(std::forward<T>(value))) {}

    AnyHashable(std::string value)  // NOLINT(google-explicit-constructor)
        : model_(std::make_shared<const detail::HashableModel<std::string>>(std::move(value))) {}
    AnyHashable(const char* value) : AnyHashable(std::string(value)) {}  // NOLINT(google-explicit-constructor)
    AnyHashable(std::string_view value) : AnyHashable(std::string(value)) {}  // NOLINT(google-explicit-constructor)

    std::type_index type() const { return model_->type(); }
    std::size_t hash() const { return model_->hash(); }

    // The held value when it has exactly the type T, else nullptr.
    template <class T>
    const T* as() const {
        return model_->type() == typeid(T) ? static_cast<const T*>(model_->address()) : nullptr;
    }
    template <class T>
    bool is() const {
        return model_->type() == typeid(T);
    }

    // The held value's text form (see textForm).
    std::string description() const { return model_->description(); }

    // Both sides deduced, never converted: an implicit conversion here would make the compiler test
    // every type met through argument-dependent lookup for Hashable, which recurses.
    template <std::same_as<AnyHashable> A, std::same_as<AnyHashable> B>
    friend bool operator==(const A& a, const B& b) {
        return a.model_ == b.model_ || a.model_->equals(*b.model_);
    }

    template <std::same_as<AnyHashable> H>
    friend bool operator==(const H& a, std::string_view text) {
        const auto* held = a.template as<std::string>();
        return held != nullptr && *held == text;
    }

    // `H` is AnyHashable itself, deduced so that nothing converts into it on this side. Texts of
    // every kind (a `const char*` too) go to the overload above, since they are held as std::string.
    template <std::same_as<AnyHashable> H, class T>
        requires(!std::same_as<T, AnyHashable> && !detail::IsOptional<T>::value &&
                 !std::is_convertible_v<const T&, std::string_view> && Hashable<T>)
    friend bool operator==(const H& a, const T& b) {
        const auto* held = a.template as<T>();
        return held != nullptr && *held == b;
    }

private:
    std::shared_ptr<const detail::HashableConcept> model_;
};

}  // namespace unaflow

template <>
struct std::hash<unaflow::AnyHashable> {
    std::size_t operator()(const unaflow::AnyHashable& value) const noexcept { return value.hash(); }
};
