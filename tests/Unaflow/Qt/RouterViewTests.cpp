/*
 * Checks that a router view builds a widget only when its route changes, and that a mock closure
 * takes the place of the routing. The routing used here counts its builds and returns labels that
 * name the route, so a test can see both what is shown and how often it was made.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "Unaflow/Qt/RouterView.h"

namespace {

enum class Route { list, detail };

struct CountingRouting {
    using Route = ::Route;
    using Destination = std::unique_ptr<QWidget>;
    // Shared, so the routing held by the router raises the same counter the test reads. The
    // pointer also lets the const view() count.
    std::shared_ptr<int> built = std::make_shared<int>(0);
    Destination view(const Route& route) const {
        ++*built;
        return std::make_unique<QLabel>(route == Route::list ? "list" : "detail");
    }
};

QString shown(const unaflow::RouterView<CountingRouting>& view) {
    auto* label = qobject_cast<QLabel*>(view.currentView());
    // Gives empty text when there is no current view or it is not a label.
    return label ? label->text() : QString();
}

TEST(RouterViewTest, KeepsTheViewUntilTheRouteChanges) {
    unaflow::RouterView<CountingRouting> view{unaflow::Router<CountingRouting>()};
    auto built = view.router().routing.built;
    view.setRoute(Route::list);
    QWidget* first = view.currentView();
    view.setRoute(Route::list);
    EXPECT_EQ(view.currentView(), first);
    EXPECT_EQ(*built, 1);

    view.setRoute(Route::detail);
    EXPECT_EQ(shown(view), "detail");
    EXPECT_EQ(*built, 2);
    EXPECT_EQ(view.findChildren<QLabel*>().size(), 1) << "the old view is gone";
}

TEST(RouterViewTest, AMockBuildsEveryRouteAndTheRoutingIsNeverAsked) {
    CountingRouting routing;
    auto built = routing.built;
    unaflow::Router<CountingRouting> router(routing, [](const Route&) -> std::unique_ptr<QWidget> {
        return std::make_unique<QLabel>("mock");
    });
    unaflow::RouterView<CountingRouting> view{std::move(router)};
    view.setRoute(Route::list);
    EXPECT_EQ(shown(view), "mock");
    view.setRoute(Route::detail);
    EXPECT_EQ(shown(view), "mock");
    EXPECT_EQ(*built, 0);
}

}  // namespace
