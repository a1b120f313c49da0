#pragma once

#include <concepts>

#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/Reducing.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow {

// Gives a screen's flow its identifier, made from the flow type's own name:
//
//     struct SignInFlow : unaflow::IdentifiableFlow<SignInFlow> { ... };
//     SignInFlow::id() == Flows::Id{"SignInFlow"}
//
// The name is a contract between screens (middlewares address their actions with it), so it is the
// type's name as declared, without namespaces or enclosing types; two flow types of the same name in
// different scopes share an identifier. A flow with an identifier of another type declares its own
// `using FlowId = ...;` and `static FlowId id();`.
template <class Self>
struct IdentifiableFlow {
    using FlowId = Flows::Id;

    static Flows::Id id() { return Flows::Id{typeName<Self>()}; }

    friend bool operator==(const IdentifiableFlow&, const IdentifiableFlow&) = default;
};

// A flow (a state part) that names itself with a static id() of its FlowId type.
template <class F>
concept IdentifiedFlow = Flow<F> && requires {
    typename F::FlowId;
    { F::id() } -> std::convertible_to<typename F::FlowId>;
};

}  // namespace unaflow
