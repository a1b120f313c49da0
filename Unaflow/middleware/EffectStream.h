#pragma once

#include <type_traits>

#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/runtime/Never.h"
#include "UnaflowCore/runtime/Publisher.h"

namespace unaflow {

// What an effect is made of: a stream of actions that cannot fail. Errors are turned into actions
// inside the stream (eraseToEffectable, the Effect constructors), so a middleware only ever sees
// actions and the end.
using EffectStream = Publisher<AnyAction, Never>;

namespace detail {

template <class P>
struct IsPublisher : std::false_type {};
template <class T, class E>
struct IsPublisher<Publisher<T, E>> : std::true_type {};

}  // namespace detail

// Any publisher type, whatever it carries.
template <class P>
concept PublisherType = detail::IsPublisher<std::remove_cvref_t<P>>::value;

}  // namespace unaflow
