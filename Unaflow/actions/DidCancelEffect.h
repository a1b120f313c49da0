#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow::Actions {

// The effect started under the cancellation identifier `cancelation` was cancelled.
struct DidCancelEffect {
    // A template that never takes a DidCancelEffect: a plain AnyHashable parameter would make the
    // copy constructor's overload set ask AnyHashable whether this very type is hashable, which recurses.
    template <class Id>
        requires(!std::same_as<std::remove_cvref_t<Id>, DidCancelEffect> && std::constructible_from<unaflow::AnyHashable, Id>)
    explicit DidCancelEffect(Id&& by) : cancelation(std::forward<Id>(by)) {}

    unaflow::AnyHashable cancelation;

    std::string description() const {
        return unaflow::RecordDescription("DidCancelEffect").field("cancelation", cancelation).str();
    }

    friend bool operator==(const DidCancelEffect&, const DidCancelEffect&) = default;
};

}  // namespace unaflow::Actions
