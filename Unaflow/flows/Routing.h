#pragma once

#include <concepts>

namespace unaflow {

// What a screen's routing type offers: its routes (`Route`, usually an enumeration), the view type
// it builds (`Destination`), and `view(route)`, which builds the view of one route. It can be made
// without arguments, so a router can make its own. A routing may also name the type-erased view that
// replacement views are wrapped in (`AnyView`); without it, Destination serves.
template <class R>
concept Routing = std::default_initializable<R> && requires(const R& routing, const typename R::Route& route) {
    { routing.view(route) } -> std::convertible_to<typename R::Destination>;
};

namespace detail {

template <class R>
struct RoutingAnyView {
    using type = typename R::Destination;
};

template <class R>
    requires requires { typename R::AnyView; }
struct RoutingAnyView<R> {
    using type = typename R::AnyView;
};

}  // namespace detail

template <Routing R>
using RoutingAnyView = typename detail::RoutingAnyView<R>::type;

}  // namespace unaflow
