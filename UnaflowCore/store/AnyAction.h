#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "UnaflowCore/store/FieldUpdate.h"
#include "UnaflowCore/store/TextForm.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow {

class AnyAction;

// An action is a plain value (not a pointer): copyable and equality-comparable. It may give itself a description
// (`std::string description() const`, see textForm; fields holding a password or a token must print
// as <redacted>, see RecordDescription), and may declare
// `static constexpr bool loggedOnlyWhenVerbose = true;` to stay out of the default log (frequent
// progress reports).
template <class A>
concept Action = !std::same_as<A, AnyAction> && !detail::IsOptional<A>::value && std::is_object_v<A> &&
                 !std::is_pointer_v<A> && std::copy_constructible<A> && std::equality_comparable<A>;
// (The exclusions come first: checking copy_constructible<AnyAction> itself would otherwise recurse
// through this constructor's constraint.)

namespace detail {

struct ActionConcept {
    virtual ~ActionConcept() = default;
    virtual std::type_index type() const = 0;
    virtual const std::string& typeName() const = 0;
    virtual bool equals(const ActionConcept& other) const = 0;
    virtual const void* address() const = 0;
    virtual std::string description() const = 0;
    virtual bool loggedOnlyWhenVerbose() const = 0;
};

template <class A>
struct ActionModel final : ActionConcept {
    template <class U>
    explicit ActionModel(U&& a) : value(std::forward<U>(a)) {}
    std::type_index type() const override { return typeid(A); }
    const std::string& typeName() const override { return unaflow::typeName<A>(); }
    bool equals(const ActionConcept& other) const override {
        return other.type() == typeid(A) && *static_cast<const A*>(other.address()) == value;
    }
    const void* address() const override { return &value; }
    std::string description() const override { return textForm(value); }
    bool loggedOnlyWhenVerbose() const override {
        if constexpr (requires { { A::loggedOnlyWhenVerbose } -> std::convertible_to<bool>; }) {
            return A::loggedOnlyWhenVerbose;
        } else {
            return false;
        }
    }
    A value;
};

}  // namespace detail

// One dispatched action of any type. Copies share the immutable action, so an AnyAction is cheap to
// hand to other threads. A reducer recognises an action by its exact type, type arguments included:
// as<DidLoadItems<Plugin>>() does not match a DidLoadItems<Category>, and never matches a derived
// or a base type.
class AnyAction {
public:
    template <class A>
        requires Action<std::remove_cvref_t<A>>
    AnyAction(A&& action)  // NOLINT(google-explicit-constructor): actions are erased implicitly at dispatch
        : model_(std::make_shared<const detail::ActionModel<std::remove_cvref_t<A>>>(std::forward<A>(action))) {
        using Held = std::remove_cvref_t<A>;
        if constexpr (std::is_base_of_v<FieldUpdate, Held>) {
            fieldUpdate_ = static_cast<const FieldUpdate*>(static_cast<const Held*>(model_->address()));
        }
    }

    std::type_index type() const { return model_->type(); }
    // The action type's own name (see typeName).
    const std::string& typeName() const { return model_->typeName(); }

    // The action when it has exactly the type A, else nullptr.
    template <class A>
    const A* as() const {
        return model_->type() == typeid(A) ? static_cast<const A*>(model_->address()) : nullptr;
    }
    template <class A>
    bool is() const {
        return model_->type() == typeid(A);
    }

    // The field-update view when the action is an Actions::UpdateFormField, else nullptr.
    const FieldUpdate* fieldUpdate() const { return fieldUpdate_; }

    // The action's text for logs (see textForm); without a description of its own, only its type name.
    std::string description() const { return model_->description(); }

    bool isLoggedOnlyWhenVerbose() const { return model_->loggedOnlyWhenVerbose(); }

    // Equal when both hold the same type and the actions compare equal.
    // Both sides deduced, never converted (see AnyHashable).
    template <std::same_as<AnyAction> A, std::same_as<AnyAction> B>
    friend bool operator==(const A& a, const B& b) {
        return a.model_ == b.model_ || a.model_->equals(*b.model_);
    }

private:
    std::shared_ptr<const detail::ActionConcept> model_;
    const FieldUpdate* fieldUpdate_ = nullptr;
};

}  // namespace unaflow
