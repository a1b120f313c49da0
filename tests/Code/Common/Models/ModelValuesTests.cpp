/*
 * Pins the small fixed values that other code looks up by text or compares: raw values of links,
 * plugin types and analytics origins, localization keys, gradients, and the keys that identify
 * catalog routes. Parsing is expected to match letter case exactly and to give nothing for unknown
 * text. Conformance to the framework's protocols is checked while compiling, and the analytics
 * reducer is checked for its components and for staying equal after an action.
 */
#include <gtest/gtest.h>

#include "BaseKit/Faking.h"
#include "Code/Common/Analytics/AnalyticsOrigin.h"
#include "Code/Common/Analytics/AnalyticsReducer.h"
#include "Code/Common/Models/Link.h"
#include "Code/Common/Models/MainCatalogRouting.h"
#include "Code/Common/Models/PluginType.h"
#include "Code/Common/Models/User.h"
#include "Code/Common/UIKit/LinearGradient.h"
#include "Unaflow/entities/Mergeable.h"
#include "UnaflowCore/store/Reducing.h"

namespace tessaloom {
namespace {

// The framework's protocols the models take part in.
static_assert(unaflow::Reducing<AnalyticsReducer>);
// Checked at compile time, so a model that loses a required member stops the build here instead of
// failing a test.
static_assert(unaflow::Mergeable<Plugin>);
static_assert(basekit::Faking<Plugin> && basekit::Faking<User> && basekit::Faking<Account>);

TEST(LinkTest, RawValuesMatchExactly) {
    EXPECT_EQ(linkFromRawValue("help"), Link::help);
    EXPECT_EQ(linkFromRawValue("contactUs"), Link::contactUs);
    // This text and the next differ from a known raw value in the case of one letter, which is
    // enough to get no link.
    EXPECT_EQ(linkFromRawValue("Help"), std::nullopt);
    EXPECT_EQ(linkFromRawValue("contactus"), std::nullopt);
    EXPECT_EQ(rawValue(Link::contactUs), "contactUs");
    EXPECT_EQ(id(Link::help), "help");
}

TEST(PluginTypeValue, RawValuesKeysAndGradients) {
    EXPECT_EQ(pluginTypeFromRawValue("transition"), PluginType::transition);
    EXPECT_EQ(pluginTypeFromRawValue("Transition"), std::nullopt);
    // The key isn't built from the raw value "transition", so it has to be kept as its own
    // literal.
    EXPECT_EQ(localizationKey(PluginType::transition), "sideBar_transactions");
    EXPECT_EQ(gradient(PluginType::title), LinearGradient::titlesGradient());
    EXPECT_EQ(gradient(PluginType::effect).stops,
              (std::vector<captions::Color>{{0.11, 0.36, 0.51, 1}, {0.16, 0.59, 0.85, 1}}));
    EXPECT_EQ(gradient(PluginType::transition), LinearGradient::transitionsGradient());
    EXPECT_EQ(LinearGradient::cardGradient().stops.front(), (captions::Color{0.2, 0.29, 0.39, 1}));
}

TEST(MainCatalogRouteTest, RoutesCompareByTheirKey) {
    EXPECT_EQ(MainCatalogRouting::Route::categoryDetails(Category::Id{7}).id(), "categoryDetails-7");
    // The key is the route's name, a hyphen and the identifier, so the negative identifier -2
    // produces two hyphens in a row.
    EXPECT_EQ(MainCatalogRouting::Route::pluginDetails(Plugin::Id{-2}).id(), "pluginDetails--2");
    EXPECT_EQ(MainCatalogRouting::Route::sectionDetails(Section::Id{3}), MainCatalogRouting::Route::sectionDetails(Section::Id{3}));
    // Both carry the number 3; the name in front keeps a section and a category with the same
    // identifier apart.
    EXPECT_NE(MainCatalogRouting::Route::sectionDetails(Section::Id{3}), MainCatalogRouting::Route::categoryDetails(Category::Id{3}));
}

TEST(AnalyticsTest, OriginsAndTheReducerThatNeverChanges) {
    EXPECT_EQ(analyticsOriginFromRawValue("global_row"), AnalyticsOrigin::globalRow);
    EXPECT_EQ(analyticsOriginFromRawValue("library"), std::nullopt);
    EXPECT_EQ(rawValue(AnalyticsOrigin::userLibrary), "user_library");

    AnalyticsReducer reducer;
    // The size is asserted first because the lines below index into the list. They also fix the
    // order, crash reporter before event client, since a cast to the wrong type gives a null
    // pointer.
    ASSERT_EQ(reducer.composite.wrappedValue.components.size(), 2u);
    EXPECT_NE(dynamic_cast<const AnalyticsCrashReporter*>(reducer.composite.wrappedValue.components[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const AnalyticsEventClient*>(reducer.composite.wrappedValue.components[1].get()), nullptr);
    AnalyticsReducer empty;
    empty.composite.wrappedValue.components.clear();
    reducer.reduce(unaflow::AnyAction(5));
    // One reducer holds two components and the other none, yet they are expected to be equal: the
    // components take no part in the comparison.
    EXPECT_EQ(reducer, empty);
}

}  // namespace
}  // namespace tessaloom
