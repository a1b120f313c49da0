#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "UnaflowCore/store/TextForm.h"

namespace unaflow {

namespace detail {

struct EquatableConcept {
    virtual ~EquatableConcept() = default;
    virtual std::type_index type() const = 0;
    virtual bool equals(const EquatableConcept& other) const = 0;
    virtual const void* address() const = 0;
    virtual std::string description() const = 0;
};

template <class T>
struct EquatableModel final : EquatableConcept {
    template <class U>
    explicit EquatableModel(U&& v) : value(std::forward<U>(v)) {}
    std::type_index type() const override { return typeid(T); }
    bool equals(const EquatableConcept& other) const override {
        return other.type() == typeid(T) && *static_cast<const T*>(other.address()) == value;
    }
    const void* address() const override { return &value; }
    std::string description() const override { return textForm(value); }
    T value;
};

}  // namespace detail

// A value of any copyable, equality-comparable type, kept with its type: the inspectable value of a
// field update. Equal only when both hold the same type and the values compare equal. Copies share
// the immutable value.
class AnyEquatable {
public:
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, AnyEquatable> && std::copy_constructible<std::remove_cvref_t<T>> &&
                 std::equality_comparable<std::remove_cvref_t<T>>)
    explicit AnyEquatable(T&& value)
        : model_(std::make_shared<const detail::EquatableModel<std::remove_cvref_t<T>>>(std::forward<T>(value))) {}

    std::type_index type() const { return model_->type(); }

    template <class T>
    const T* as() const {
        return model_->type() == typeid(T) ? static_cast<const T*>(model_->address()) : nullptr;
    }

    // The held value's text form; callers that may hold a secret must not print it (see FieldUpdate).
    std::string description() const { return model_->description(); }

    template <std::same_as<AnyEquatable> A, std::same_as<AnyEquatable> B>
    friend bool operator==(const A& a, const B& b) {
        return a.model_ == b.model_ || a.model_->equals(*b.model_);
    }

private:
    std::shared_ptr<const detail::EquatableConcept> model_;
};

}  // namespace unaflow
