/*
 * Checks that a router builds views through its routing unless it was given a replacement
 * function, which then builds them all. The result holds one of two alternatives: the false
 * content comes from the routing and the true content from the replacement. One routing here
 * returns plain texts and counts its calls; the other returns owned pointers, to show that views
 * which can only be moved work too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Unaflow/flows/Router.h"

namespace {

enum class Route { signIn, profile };

// A routing whose views are texts, counting how often it is asked.
struct TextRouting {
    using Route = ::Route;
    using Destination = std::string;

    std::string prefix = "screen:";
    // Shared between copies, so calls stay countable after the routing has been copied into a
    // router and although view is const.
    std::shared_ptr<int> calls = std::make_shared<int>(0);

    std::string view(Route route) const {
        ++*calls;
        return prefix + (route == Route::signIn ? "signIn" : "profile");
    }
};

// The shape the Qt adaptor uses: owned views, replacement views erased to the base type.
struct View {
    // Views are owned and deleted through this base type, which requires a virtual destructor.
    virtual ~View() = default;
    virtual std::string name() const = 0;
};
struct NamedView final : View {
    explicit NamedView(std::string text) : text(std::move(text)) {}
    std::string name() const override { return text; }
    std::string text;
};
struct OwnedRouting {
    using Route = ::Route;
    using Destination = std::unique_ptr<NamedView>;
    using AnyView = std::unique_ptr<View>;
    // The pointer cannot be copied, so the router has to move the view into its result.
    std::unique_ptr<NamedView> view(Route) const { return std::make_unique<NamedView>("real"); }
};

TEST(Router, BuildsEachRoutesViewThroughItsRouting) {
    unaflow::Router<TextRouting> router;
    for (const auto& [route, expected] : {std::pair{Route::signIn, "screen:signIn"}, std::pair{Route::profile, "screen:profile"}}) {
        const auto view = router.view(route);
        ASSERT_FALSE(view.isTrueContent());
        EXPECT_EQ(view.falseContent(), expected);
    }
    // One call per requested view: two routes, two calls.
    EXPECT_EQ(*router.routing.calls, 2);
}

TEST(Router, ReplacementBuildsEveryViewAndTheRoutingIsNeverAsked) {
    TextRouting routing;
    // Keeps hold of the counter, which the router's own copy of the routing shares. A call on that
    // copy would show up here.
    const auto calls = routing.calls;
    unaflow::Router<TextRouting> router(routing, [](Route route) { return route == Route::signIn ? "mock sign-in" : "mock"; });
    for (const Route route : {Route::signIn, Route::profile}) {
        const auto view = router.view(route);
        ASSERT_TRUE(view.isTrueContent());
        EXPECT_EQ(view.trueContent(), route == Route::signIn ? "mock sign-in" : "mock");
    }
    EXPECT_EQ(*calls, 0);
}

TEST(Router, ReplacingTheRoutingChangesLaterViews) {
    unaflow::Router<TextRouting> router;
    EXPECT_EQ(router.view(Route::profile).falseContent(), "screen:profile");
    // The routing is read at each request, so changing one of its fields affects the next view.
    router.routing.prefix = "preview:";
    EXPECT_EQ(router.view(Route::profile).falseContent(), "preview:profile");
    // Replaces the whole routing, which also brings a new call counter.
    router.routing = TextRouting{"other:"};
    EXPECT_EQ(router.view(Route::signIn).falseContent(), "other:signIn");
}

TEST(Router, ErasesReplacementViewsAndHandsOwnedViewsOver) {
    unaflow::Router<OwnedRouting> real;
    auto view = real.view(Route::signIn);
    // Moves ownership out of the result; the content left in view is null afterwards.
    std::unique_ptr<NamedView> taken = std::move(view.falseContent());
    EXPECT_EQ(taken->name(), "real");

    // The function returns a pointer to NamedView, which is converted to the base pointer that the
    // routing names as AnyView. The name is then reached through the virtual call.
    unaflow::Router<OwnedRouting> mocked(OwnedRouting{}, [](Route) { return std::make_unique<NamedView>("mocked"); });
    auto replaced = mocked.view(Route::profile);
    ASSERT_TRUE(replaced.isTrueContent());
    EXPECT_EQ(replaced.trueContent()->name(), "mocked");
}

}  // namespace
