// The plugin type page on screen: its title per type, the placeholders and what they ignore, the
// pages its cards push, the sort menu, the container's opening, sorting and alert, and pictures of
// every state under <build>/tests/Modules/PluginType/Widgets/pluginType/.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/CatalogLists.h"
#include "AccessibilityIds/Screens.h"
#include "Code/Common/Catalog/UI/CatalogStoreLookups.h"
#include "Code/Common/CustomViews/Row/UI/PluginRowView.h"
#include "Code/Common/CustomViews/UI/CatalogListBlock.h"
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"
#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Code/Common/UI/CustomPickerBase.h"
#include "Modules/PluginType/PluginTypeMiddleware.h"
#include "Modules/PluginType/UI/PluginTypeComponent.h"
#include "Modules/PluginType/UI/PluginTypeContainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/UI/RootRoutingViews.h"
#include "Modules/Search/UI/SearchContainer.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "ViewKit/AnimatedRedactedModifier.h"
#include "tests/Code/Common/CustomViewsRowWidgets/CardFixtures.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using AccessibilityIds::CatalogLists;
using Route = PluginTypeRouting::Route;

// The assertion ends only this helper. A failure marks the test, but the caller continues.
void pumpTypePage() { ASSERT_TRUE(testsupport::settle()); }

// A click as the window system delivers it: to whatever widget the window finds under the point, so
// widgets that let the pointer through are passed over as they are for the user.
void clickInWindow(QWidget& target, QPoint at) {
    QWidget* top = target.window();
    // The click goes to the native window, which exists only once the widget has been shown, and
    // the point is translated to that window's coordinates.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target.mapTo(top, at));
    pumpTypePage();
}

// Counting starts at 1 for identifiers and names alike: three plugins are 1 to 3, and the third is
// called "Glitch Titles 3".
std::vector<Plugin> fixturePlugins(int count, const std::string& name = "Glitch Titles") {
    std::vector<Plugin> plugins;
    for (int i = 1; i <= count; ++i) plugins.push_back(cardtest::plugin(i, name + " " + std::to_string(i)));
    return plugins;
}

// Category identifiers start at 101, apart from the plugins' small numbers, so the second category
// is 102 wherever a test expects its page.
std::vector<Category> fixtureCategories(int count, PluginType type, const std::string& name = "Lower Thirds") {
    std::vector<Category> categories;
    for (int i = 1; i <= count; ++i) categories.push_back(cardtest::category(100 + i, name + " " + std::to_string(i), type));
    return categories;
}

// Builds the page from plain props around a test store. The chosen order lives in the fixture and
// is reached through a binding, so pages must not outlive it.
class PluginTypeViewTest : public cardtest::StoreTest {
protected:
    PluginTypeComponent::Props props(PluginType type, std::vector<Plugin> plugins, std::vector<Category> categories,
                                     bool loadingPlugins = false, bool loadingCategories = false) {
        PluginTypeComponent::Props made;
        made.pluginType = type;
        // The identifiers are collected before the vectors are moved into the props below;
        // afterwards the vectors could no longer be relied on to hold the entries.
        for (const auto& plugin : plugins) made.plugins.push_back(plugin.id);
        for (const auto& category : categories) made.categories.push_back(category.id);
        made.shownPlugins = std::move(plugins);
        made.shownCategories = std::move(categories);
        made.isFirstLoadingPlugins = loadingPlugins;
        made.isFirstLoadingCategories = loadingCategories;
        // Both directions use the fixture's field, so a choice in the menu can be read there
        // without a container or form.
        made.sortBy = unaflow::Binding<PluginSortedType>([this] { return sortBy_; },
                                                         [this](const PluginSortedType& order) { sortBy_ = order; });
        made.router = unaflow::Router<PluginTypeRoutingViews>(PluginTypeRoutingViews{test_->store()});
        made.makePluginsGrid = catalogListsPluginsGridMaker(test_->store());
        return made;
    }

    // Makes a separate window for each call. The grids are laid out explicitly before settling, so
    // their cells exist when a test looks for them or clicks.
    std::unique_ptr<PluginTypeComponent> show(const PluginTypeComponent::Props& made, int height = 1400) {
        auto component = std::make_unique<PluginTypeComponent>();
        cardtest::paintDark(*component);
        component->setProps(made);
        component->resize(1280, height);
        component->show();
        component->page()->categoriesGrid()->layoutNow();
        component->page()->pluginsGrid()->layoutNow();
        pumpTypePage();
        return component;
    }

    static QLabel* screenTitle(const QWidget& root, AccessibilityIds::Screens screen) {
        return root.findChild<QLabel*>(QString::fromUtf8(AccessibilityIds::rawValue(screen).data()));
    }

    PluginSortedType sortBy_ = PluginSortedType::newest;
};

// Each type is tied to its own screen identifier, so finding the label under it already proves
// that the right screen is marked. The transition type uses the identifier called transactions.
TEST_F(PluginTypeViewTest, TheTitleNamesTheTypeAndMarksItsScreen) {
    const struct {
        PluginType type;
        AccessibilityIds::Screens screen;
        const char* title;
        const char* all;
    } cases[] = {{PluginType::title, AccessibilityIds::Screens::titles, "Titles", "All Titles"},
                 {PluginType::effect, AccessibilityIds::Screens::effects, "Effects", "All Effects"},
                 {PluginType::transition, AccessibilityIds::Screens::transactions, "Transitions", "All Transitions"}};
    for (const auto& c : cases) {
        auto component = show(props(c.type, fixturePlugins(2), fixtureCategories(1, c.type)));
        auto* title = screenTitle(*component, c.screen);
        ASSERT_NE(title, nullptr) << c.title;
        EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(title->font().pixelSize(), 50);
        EXPECT_EQ(component->page()->pluginsBlock()->title()->text(), QString::fromUtf8(c.all));
    }
}

// One page passes through three stages: both lists waiting, only the plugins waiting, both filled.
// The clicks go through the window because calling a widget directly would bypass the blocking
// being tested.
TEST_F(PluginTypeViewTest, PlaceholdersShimmerAndTakeNoClicksUntilTheFirstPagesArrive) {
    auto component = show(props(PluginType::title, {}, {}, true, true));
    auto* page = component->page();
    // With no entries at all, these counts can only come from placeholders: three categories and
    // ten plugins.
    EXPECT_EQ(page->categoriesGrid()->count(), 3);
    EXPECT_EQ(page->pluginsGrid()->count(), 10);
    EXPECT_TRUE(page->categoriesBlock()->shimmer()->isActive());
    EXPECT_TRUE(page->pluginsBlock()->shimmer()->isActive());
    clickInWindow(*component->sortPicker(), component->sortPicker()->rect().center());
    EXPECT_FALSE(component->sortPicker()->isPresented()) << "the sort menu is inert with the plugins";
    auto cells = page->categoriesGrid()->liveCells();
    ASSERT_FALSE(cells.empty());
    clickInWindow(*cells[0].second, QPoint(100, 40));
    EXPECT_EQ(component->presentRoute(), std::nullopt) << "a placeholder category opens nothing";

    // Categories arrive first: only the plugins still wait.
    component->setProps(props(PluginType::title, {}, fixtureCategories(2, PluginType::title), true, false));
    // Each list leaves its waiting state by itself, so the arrival of the categories must not stop
    // the shimmer on the plugins.
    EXPECT_EQ(page->categoriesGrid()->count(), 2);
    EXPECT_FALSE(page->categoriesBlock()->shimmer()->isActive());
    EXPECT_TRUE(page->pluginsBlock()->shimmer()->isActive());

    component->setProps(props(PluginType::title, fixturePlugins(4), fixtureCategories(2, PluginType::title)));
    EXPECT_EQ(page->pluginsGrid()->count(), 4);
    EXPECT_FALSE(page->pluginsBlock()->shimmer()->isActive());
    clickInWindow(*component->sortPicker(), component->sortPicker()->rect().center());
    EXPECT_TRUE(component->sortPicker()->isPresented());
    // The cells are read again because the earlier list belonged to the placeholders.
    cells = page->categoriesGrid()->liveCells();
    clickInWindow(*cells[1].second, QPoint(100, 40));
    // The click went to the second cell, index 1, whose category has the identifier 100 + 2.
    EXPECT_EQ(component->presentRoute(), Route::categoryDetails(Category::Id{102}));
}

// Pages are pushed over the lists and not put in their place, so going back must lead to the very
// same page object.
TEST_F(PluginTypeViewTest, CardsPushTheirPagesAndBackReturnsToTheSameLists) {
    auto component = show(props(PluginType::effect, fixturePlugins(3), fixtureCategories(3, PluginType::effect)));
    auto* page = component->page();
    auto cells = page->categoriesGrid()->liveCells();
    // The count is fatal because the second cell is used right after it.
    ASSERT_EQ(cells.size(), 3u);
    QTest::mouseClick(cells[1].second, Qt::LeftButton, {}, QPoint(100, 40));
    ASSERT_EQ(component->presentRoute(), Route::categoryDetails(Category::Id{102}));
    ASSERT_NE(component->navigation()->pageContent(), nullptr);
    // The object name contains the identifier, which shows that the pushed page belongs to the
    // clicked category and not just to the right kind.
    EXPECT_EQ(component->navigation()->pageContent()->objectName(), QStringLiteral("categoryDetails-102"));
    component->navigation()->back();
    EXPECT_EQ(component->presentRoute(), std::nullopt);
    EXPECT_EQ(component->page(), page) << "the lists stay as they were under the pushed page";

    const auto cards = cardtest::widgetsOf<PluginRowView>(*page->pluginsGrid());
    ASSERT_FALSE(cards.empty());
    // A card reports several actions through one callback. The first two must be ignored by the
    // navigation, and only the third may push a page.
    cards.front()->props().action(PluginActions::pluginType(PluginType::title));
    cards.front()->props().action(PluginActions::switchStatus());
    EXPECT_EQ(component->presentRoute(), std::nullopt) << "only opening the details pushes a page";
    cards.front()->props().action(PluginActions::openDetails());
    ASSERT_TRUE(component->presentRoute().has_value());
    EXPECT_EQ(component->presentRoute()->kind, Route::Case::pluginDetails);
    // The expected name is built from the route's own plugin, so the test does not depend on which
    // card comes first.
    EXPECT_EQ(component->navigation()->pageContent()->objectName(),
              QStringLiteral("pluginDetails-%1").arg(component->presentRoute()->plugin.value));
}

// Follows a choice from the click on the picker to the bound value, and fixes the order in which
// the entries are listed.
TEST_F(PluginTypeViewTest, TheSortMenuListsTheFourOrdersAndWritesTheChosenOne) {
    // Without the animation the list can be looked up directly after the click, with no waiting in
    // between.
    CustomPickerBase::setAnimationsEnabled(false);
    auto component = show(props(PluginType::title, fixturePlugins(2), {}));
    auto* picker = component->sortPicker();
    EXPECT_EQ(component->findChild<QWidget*>(QString::fromStdString(AccessibilityIds::elementValue(CatalogLists::sortPicker))),
              picker);
    EXPECT_EQ(component->sortPicker()->items(),
              (std::vector<PluginSortedType>{PluginSortedType::newest, PluginSortedType::oldest, PluginSortedType::aToZ,
                                             PluginSortedType::zToA}));
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_NE(picker->list(), nullptr);
    // Rows are numbered from 0, so row 3 is the fourth entry, Z to A.
    auto* row = picker->list()->findChild<QWidget*>(QStringLiteral("customPickerRow_3"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    // The field started as newest, so the value can only have come through the binding's setter.
    EXPECT_EQ(sortBy_, PluginSortedType::zToA);
}

// This test plays the backend's part by dispatching the answers and errors itself, which lets it
// stop between the plugins' answer and the categories'.
TEST_F(PluginTypeViewTest, TheContainerOpensItsTypeSortsThePluginsAloneAndPresentsTheirFailures) {
    PluginTypeContainer container(test_->store(), PluginType::transition);
    container.resize(1280, 1000);
    container.show();
    test_->runUntilIdle();
    pumpTypePage();
    EXPECT_EQ(test_->state()->pluginTypeForm.type, PluginType::transition);
    // A single reset means the container opened its type once, not again on a later layout or show
    // step.
    EXPECT_EQ(test_->reduced<unaflow::Actions::ResetForm<PluginTypeForm>>().size(), 1u);
    // The categories are asked for before the plugins, and both start at page 1.
    EXPECT_EQ(test_->reduced<unaflow::Actions::LoadPage>(),
              (std::vector<unaflow::Actions::LoadPage>{{1, PluginTypeCategoriesFlow::id()}, {1, PluginTypePluginsFlow::id()}}));
    auto* component = container.component();
    EXPECT_TRUE(component->props()->isFirstLoadingPlugins);
    EXPECT_EQ(component->page()->pluginsGrid()->count(), 10);

    // Only the plugins flow is answered, so the grid drops from ten placeholders to three real
    // cards while the categories keep theirs.
    test_->dispatch(unaflow::Actions::DidLoadItems<Plugin>(fixturePlugins(3), PluginTypePluginsFlow::id(), true));
    test_->runUntilIdle();
    pumpTypePage();
    EXPECT_EQ(component->page()->pluginsGrid()->count(), 3);
    EXPECT_EQ(component->page()->categoriesGrid()->count(), 3) << "the categories still load";

    // The loads from opening are forgotten here, so that the next check sees only what the new
    // order causes.
    test_->clearReducedActions();
    component->props()->sortBy.set(PluginSortedType::oldest);
    test_->runUntilIdle();
    EXPECT_EQ(test_->state()->pluginTypeForm.sortBy, PluginSortedType::oldest);
    // The one entry is for the plugins: the order does not apply to the categories, so they must
    // not load again.
    EXPECT_EQ(test_->reduced<unaflow::Actions::LoadPage>(),
              (std::vector<unaflow::Actions::LoadPage>{{1, PluginTypePluginsFlow::id()}}));

    // The category error is sent first, while no box can be open yet, so finding none really shows
    // that it was passed over.
    test_->dispatch(unaflow::Actions::Error(std::string("Categories are down"), PluginTypeCategoriesFlow::id()));
    test_->runUntilIdle();
    pumpTypePage();
    EXPECT_EQ(container.window()->findChild<QMessageBox*>(), nullptr) << "a category failure shows no alert";
    test_->dispatch(unaflow::Actions::Error(std::string("Plugins are down"), PluginTypePluginsFlow::id()));
    test_->runUntilIdle();
    pumpTypePage();
    auto* box = container.window()->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    // The text is compared as well, to be sure that the box presents the second error and not the
    // first.
    EXPECT_EQ(box->informativeText(), QStringLiteral("Plugins are down"));
}

// The root's views take their store from the application-wide setting, so it is set first and
// cleared at the end, before this test's store goes away.
TEST_F(PluginTypeViewTest, TheRootMakesANewScreenForEachTypeAndEachSearchText) {
    setAppStore(test_->store());
    using RootRoute = RootRouting::Route;
    const struct {
        RootRoute route;
        PluginType type;
    } cases[] = {{RootRoute::titles(), PluginType::title},
                 {RootRoute::effects(), PluginType::effect},
                 {RootRoute::transactions(), PluginType::transition}};
    for (const auto& c : cases) {
        // The same route is asked for twice, and both screens are alive for the comparison, so
        // equal addresses would mean a shared one.
        auto first = RootRoutingViews().view(c.route);
        auto second = RootRoutingViews().view(c.route);
        auto* screen = dynamic_cast<PluginTypeContainer*>(first.get());
        ASSERT_NE(screen, nullptr) << c.route.id();
        EXPECT_EQ(screen->pluginType(), c.type);
        // The screen is named after its route, which keeps the screens of different types
        // distinguishable.
        EXPECT_EQ(screen->objectName(), QString::fromStdString(c.route.id()));
        EXPECT_NE(first.get(), second.get());
    }
    auto results = RootRoutingViews().view(RootRoute::search("neon \"glow\""));
    ASSERT_NE(dynamic_cast<SearchContainer*>(results.get()), nullptr);
    // The search text becomes part of the name unchanged, quotation marks and space included, so
    // different texts give different screens.
    EXPECT_EQ(results->objectName(), QStringLiteral("search-neon \"glow\""));
    setAppStore(nullptr);
}

// The only test here that joins the container, the middleware and a backend, so a new order has to
// travel from the binding to a request and back into the grid.
TEST_F(PluginTypeViewTest, ThePageFillsFromTheBackendAndSortsThere) {
    testsupport::TestBackend backend;
    // The clients are pointed at the backend before the middleware is attached and the page is
    // shown, so no request can go elsewhere.
    testsupport::pointClientsAt(backend);
    auto middleware = test_->attach<PluginTypeMiddleware>("PluginTypeMiddleware");
    PluginTypeContainer container(test_->store(), PluginType::title);
    container.resize(1280, 1000);
    container.show();
    // The middleware keeps an entry for each request in progress, so an empty collection is taken
    // as the sign that all answers are in.
    const auto idle = [&] { return middleware->cancelations().empty(); };
    ASSERT_TRUE(testsupport::settleUntil(*test_, idle));
    pumpTypePage();
    auto* page = container.component()->page();
    // Fatal, because the next check reads the first plugin.
    ASSERT_EQ(page->pluginsGrid()->count(), 3);
    EXPECT_EQ(page->pluginsGrid()->plugins().front().name, "Chromatic Split") << "newest first";
    EXPECT_EQ(page->categoriesGrid()->categories().front().name, "Essential Titles");

    container.component()->sortPicker()->setPresented(false);
    container.component()->props()->sortBy.set(PluginSortedType::aToZ);
    ASSERT_TRUE(testsupport::settleUntil(*test_, idle));
    pumpTypePage();
    // All three names are compared because "Chromatic Split" comes first in both orders; the front
    // entry alone could not show that the sort took effect.
    std::vector<std::string> names;
    for (const auto& plugin : page->pluginsGrid()->plugins()) names.push_back(plugin.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Chromatic Split", "Glitch Title", "Neon Lower Third"}));
    ASSERT_TRUE(container.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/pluginType-fromBackend.png")));
}

// Four states give four pictures plus one of the alert box. The long names also check that the
// layout holds its width.
TEST_F(PluginTypeViewTest, RendersEveryState) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/pluginType");
    QDir().mkpath(folder);
    for (const auto& stale : QDir(folder).entryList({"*.png"})) QDir(folder).remove(stale);

    std::vector<std::pair<std::string, PluginTypeComponent::Props>> states;
    states.emplace_back("loading", props(PluginType::title, {}, {}, true, true));
    states.emplace_back("filled", props(PluginType::effect, fixturePlugins(5, "Film Grain"), fixtureCategories(4, PluginType::effect, "Retro")));
    // Names of 300 wide letters without a space can be neither wrapped nor fitted, so they would
    // push the page wider if the cards let them.
    states.emplace_back("longNames", props(PluginType::transition, fixturePlugins(3, std::string(300, 'W')),
                                           fixtureCategories(2, PluginType::transition, std::string(300, 'M'))));
    {
        auto made = props(PluginType::title, fixturePlugins(2), fixtureCategories(1, PluginType::title));
        made.alertStatusValue = unaflow::AlertBuilder::AlertStatus::error(std::string("The catalog could not be reached."));
        // The page gets the alert as a value and as a binding, both from the same status, so the
        // two cannot disagree.
        made.alertStatus = unaflow::Binding<unaflow::AlertBuilder::AlertStatus>::constant(made.alertStatusValue);
        made.main = test_->store()->runtime().main;
        states.emplace_back("failureAlert", made);
    }
    for (const auto& [name, made] : states) {
        SCOPED_TRACE(name);
        auto component = show(made, 1200);
        // The shimmer moves with time. Stopping each one halfway makes the pictures the same from
        // run to run.
        for (auto* shimmer : cardtest::widgetsOf<basekit::AnimatedRedactedModifier>(*component)) shimmer->freezeAt(0.5);
        test_->runUntilIdle();
        pumpTypePage();
        const QString file = folder + "/" + QString::fromStdString(name) + ".png";
        ASSERT_TRUE(component->grab().save(file)) << file.toStdString();
        // Compares the content with the window, so a card that forces its full text width on the
        // page is caught even if the picture looks cut off instead.
        EXPECT_LE(component->page()->widget()->width(), component->width()) << "nothing widens the page";
        if (name == "failureAlert") {
            // The box is looked up from the page's window, since it is a dialog of its own and not
            // part of the page's picture; that is also why it is saved separately.
            auto* box = component->window()->findChild<QMessageBox*>();
            ASSERT_NE(box, nullptr) << "the failure shows as the page's alert";
            ASSERT_TRUE(box->grab().save(folder + "/failureAlert_box.png"));
        }
    }
}

}  // namespace
}  // namespace tessaloom
