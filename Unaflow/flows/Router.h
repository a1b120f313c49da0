#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "Unaflow/flows/ConditionalContent.h"
#include "Unaflow/flows/Routing.h"

namespace unaflow {

// Builds the view of each route of a screen through the screen's routing. Made with a replacement
// function, it builds every view with that function instead and never asks the routing, so a screen
// can be shown with other destinations (previews, tests) without touching its routing. Views are
// built anew on every call; the router keeps none.
template <Routing R>
class Router final {
public:
    using Route = typename R::Route;
    using Destination = typename R::Destination;
    using AnyView = RoutingAnyView<R>;
    // The first alternative holds a replacement's view, the second the routing's.
    using View = ConditionalContent<AnyView, Destination>;

    Router() : routing() {}
    explicit Router(R routingValue) : routing(std::move(routingValue)) {}

    // `mocked(route)` builds the view of every route; its view is wrapped into AnyView.
    template <class Mocked>
        requires std::invocable<const Mocked&, const Route&> &&
                 std::convertible_to<std::invoke_result_t<const Mocked&, const Route&>, AnyView>
    Router(R routingValue, Mocked mocked)
        : routing(std::move(routingValue)),
          mocker_([mocked = std::move(mocked)](const Route& route) -> AnyView { return AnyView(mocked(route)); }) {}

    View view(const Route& route) const {
        if (mocker_) return View::first(mocker_(route));
        return View::second(routing.view(route));
    }

    // Public so that a screen can swap its routing; later views come from the new one.
    R routing;

private:
    std::function<AnyView(const Route&)> mocker_;
};

}  // namespace unaflow
