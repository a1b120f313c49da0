// The search results on screen: which blocks show for which lists, the no-results view, the pages the
// cards push, the container fed as the header bar feeds it, and pictures of every state under
// <build>/tests/Modules/Search/Widgets/search/.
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
#include "Code/Common/Catalog/UI/CatalogStoreLookups.h"
#include "Code/Common/CustomViews/Row/UI/PluginRowView.h"
#include "Code/Common/CustomViews/UI/CatalogListBlock.h"
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"
#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Modules/HeaderBar/SearchQueryActions.h"
#include "Modules/Search/SearchForm.h"
#include "Modules/Search/SearchMiddleware.h"
#include "Modules/Search/UI/SearchComponent.h"
#include "Modules/Search/UI/SearchContainer.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "ViewKit/AnimatedRedactedModifier.h"
#include "tests/Code/Common/CustomViewsRowWidgets/CardFixtures.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using AccessibilityIds::CatalogLists;
using Route = SearchRouting::Route;

// ASSERT_TRUE needs a function that returns void. A failed settle ends this helper and marks the
// test as failed, but the calling test still runs on to its next line.
void pumpSearchPage() { ASSERT_TRUE(testsupport::settle()); }

// Numbers run from 1 and go into both the fixture and the name, so a count of 2 gives "Neon Glow
// 1" and "Neon Glow 2". A count of 0 gives an empty list, which the tests use for "nothing found".
std::vector<Plugin> foundPlugins(int count, const std::string& name = "Neon Glow") {
    std::vector<Plugin> plugins;
    for (int i = 1; i <= count; ++i) plugins.push_back(cardtest::plugin(i, name + " " + std::to_string(i)));
    return plugins;
}

// Numbers start at 201, which keeps them apart from the plugins' small numbers. The type follows i
// % 3: the first category is an effect, the second a transition, the third a title, and then the
// cycle repeats.
std::vector<Category> foundCategories(int count, const std::string& name = "Neon Signs") {
    std::vector<Category> categories;
    const PluginType types[] = {PluginType::title, PluginType::effect, PluginType::transition};
    for (int i = 1; i <= count; ++i) categories.push_back(cardtest::category(200 + i, name + " " + std::to_string(i), types[i % 3]));
    return categories;
}

QString searchPart(CatalogLists part) { return QString::fromStdString(AccessibilityIds::elementValue(part)); }

class SearchViewTest : public cardtest::StoreTest {
protected:
    // Builds the props a container would otherwise supply. Plugins come before categories in both
    // pairs of arguments, so a swapped pair of flags would compile and load the wrong block.
    SearchComponent::Props props(std::vector<Plugin> plugins, std::vector<Category> categories, bool loadingPlugins = false,
                                 bool loadingCategories = false) {
        SearchComponent::Props made;
        // The ids must be collected before the two moves below, because a moved-from vector can no
        // longer be relied on to hold its cards.
        for (const auto& plugin : plugins) made.plugins.push_back(plugin.id);
        for (const auto& category : categories) made.categories.push_back(category.id);
        made.shownPlugins = std::move(plugins);
        made.shownCategories = std::move(categories);
        made.isFirstLoadingPlugins = loadingPlugins;
        made.isFirstLoadingCategories = loadingCategories;
        // The router and the grid maker both work on the test's own store, so pushed pages and
        // plugin cards share its state.
        made.router = unaflow::Router<SearchRoutingViews>(SearchRoutingViews{test_->store()});
        made.makePluginsGrid = catalogListsPluginsGridMaker(test_->store());
        return made;
    }

    // Returns a shown, settled component that the caller owns. Showing it matters for the checks:
    // isVisible() is false for every child of a window that is not shown, whatever the block
    // itself decided. The height can be lowered for pictures.
    std::unique_ptr<SearchComponent> show(const SearchComponent::Props& made, int height = 1200) {
        auto component = std::make_unique<SearchComponent>();
        cardtest::paintDark(*component);
        component->setProps(made);
        component->resize(1280, height);
        component->show();
        // Both grids are laid out at once, after the resize and the show, so that their cells are
        // in place for the final width before a test counts or clicks them.
        component->page()->categoriesGrid()->layoutNow();
        component->page()->pluginsGrid()->layoutNow();
        pumpSearchPage();
        return component;
    }
};

// Each row states the input lists and loading flags, then which of the three parts must be
// visible. A loading list counts as having cards, so its block shows with zero items and holds
// back the no-results view.
TEST_F(SearchViewTest, ABlockShowsOnlyWithCardsAndNoResultsOnlyWhenNeitherHasAny) {
    const struct {
        const char* why;
        int categories;
        int plugins;
        bool loadingCategories;
        bool loadingPlugins;
        bool categoriesShown;
        bool pluginsShown;
        bool noResults;
    } cases[] = {
        {"both found", 2, 3, false, false, true, true, false},
        {"categories only", 2, 0, false, false, true, false, false},
        {"plugins only", 0, 3, false, false, false, true, false},
        {"nothing found", 0, 0, false, false, false, false, true},
        {"both loading their first page", 0, 0, true, true, true, true, false},
        {"plugins loading, no category", 0, 0, false, true, false, true, false},
    };
    // The table names categories first while props() takes plugins first, hence the crossed order
    // of the arguments here.
    for (const auto& c : cases) {
        auto component = show(props(foundPlugins(c.plugins), foundCategories(c.categories), c.loadingPlugins, c.loadingCategories));
        auto* page = component->page();
        EXPECT_EQ(page->categoriesBlock()->isVisible(), c.categoriesShown) << c.why;
        EXPECT_EQ(page->pluginsBlock()->isVisible(), c.pluginsShown) << c.why;
        EXPECT_EQ(component->noResults()->isVisible(), c.noResults) << c.why;
        // Looked up by its identifier in every row, including those where the view is hidden,
        // since findChild also finds hidden widgets. The view must therefore exist from the start
        // and not be created on demand.
        EXPECT_EQ(component->findChild<QWidget*>(searchPart(CatalogLists::noResults)), component->noResults()) << c.why;
        // The rows that load pass no items, so the 3 category cells and 10 plugin cells counted
        // here and below can only be placeholders.
        if (c.loadingCategories) {
            EXPECT_EQ(page->categoriesGrid()->count(), 3) << c.why;
        }
        if (c.loadingPlugins) {
            EXPECT_EQ(page->pluginsGrid()->count(), 10) << c.why;
            EXPECT_TRUE(page->pluginsBlock()->shimmer()->isActive()) << c.why;
        }
        EXPECT_EQ(component->title()->text(), QStringLiteral("Search results")) << c.why;
    }
}

// The screen's own identifier, "search", sits on the title label of the categories block. Code
// that looks for the screen by that name finds this label, so renaming or moving it breaks the
// lookup.
TEST_F(SearchViewTest, TheCategoriesHeaderCarriesTheScreensName) {
    auto component = show(props({}, foundCategories(1)));
    auto* header = component->findChild<QLabel*>(QStringLiteral("search"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header, component->page()->categoriesBlock()->title());
    EXPECT_EQ(header->text(), QStringLiteral("Categories"));
    EXPECT_EQ(component->page()->pluginsBlock()->title()->text(), QStringLiteral("Plugins"));
}

// Follows one component through four steps: a category click, a step back, a plugin action that
// must not navigate, and one that must. The order matters, because each check of an empty route
// relies on the step before it.
TEST_F(SearchViewTest, CardsPushTheirPagesAndOnlyOpeningDetailsPushesAPlugin) {
    auto component = show(props(foundPlugins(2), foundCategories(2)));
    auto cells = component->page()->categoriesGrid()->liveCells();
    ASSERT_EQ(cells.size(), 2u);
    // The second cell belongs to the category numbered 200 + 2, which is why the route below
    // carries 202. The point is relative to the cell and lies inside the card.
    QTest::mouseClick(cells[1].second, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_EQ(component->presentRoute(), Route::categoryDetails(Category::Id{202}));
    // Going back must clear the presented route. Without this the check after deletePlugin would
    // still see the category page and could not tell whether the plugin action had pushed
    // anything.
    component->navigation()->back();
    EXPECT_EQ(component->presentRoute(), std::nullopt);

    const auto cards = cardtest::widgetsOf<PluginRowView>(*component->page()->pluginsGrid());
    // Stops the test here if no card was built, since front() on an empty vector is undefined.
    ASSERT_FALSE(cards.empty());
    // Deleting and opening details pass through the same callback of the card, so this shows that
    // the page picks out the one action that navigates.
    cards.front()->props().action(PluginActions::deletePlugin());
    EXPECT_EQ(component->presentRoute(), std::nullopt);
    cards.front()->props().action(PluginActions::openDetails());
    // A fatal check, because the lines below read through the optional.
    ASSERT_TRUE(component->presentRoute().has_value());
    EXPECT_EQ(component->presentRoute()->kind, Route::Case::pluginDetails);
    EXPECT_EQ(component->navigation()->pageContent()->objectName(),
              QStringLiteral("pluginDetails-%1").arg(component->presentRoute()->plugin.value));
}

// Drives the container through the store alone. The test itself attaches no middleware, so it
// dispatches by hand the replies that would come from the backend: empty state, search, first
// page, next page, failure, cleared text. Each step starts from the state the previous one left.
TEST_F(SearchViewTest, TheContainerFollowsTheHeaderBarsSearchesPagesAndPresentsFailures) {
    SearchContainer container(test_->store());
    container.resize(1280, 1000);
    container.show();
    test_->runUntilIdle();
    pumpSearchPage();
    EXPECT_TRUE(test_->reduced<unaflow::Actions::LoadPage>().empty()) << "opening the results loads nothing";
    auto* component = container.component();
    EXPECT_TRUE(component->noResults()->isVisible());

    test_->dispatch(unaflow::AnyAction(searchQueryActions("neon")));
    test_->runUntilIdle();
    pumpSearchPage();
    // One header bar search must put both lists into first loading, and that alone hides the
    // no-results view although no card has arrived yet.
    EXPECT_TRUE(component->props()->isFirstLoadingPlugins);
    EXPECT_TRUE(component->props()->isFirstLoadingCategories);
    EXPECT_FALSE(component->noResults()->isVisible());

    // The two replies differ in their items: none for the categories, 25 for the plugins. The
    // empty one hides its block, and further down only the plugins list still asks for another
    // page.
    test_->dispatch(unaflow::Actions::DidLoadItems<Category>({}, SearchCategoriesFlow::id(), true));
    test_->dispatch(unaflow::Actions::DidLoadItems<Plugin>(foundPlugins(25), SearchPluginsFlow::id(), true));
    test_->runUntilIdle();
    pumpSearchPage();
    EXPECT_FALSE(component->page()->categoriesBlock()->isVisible());
    EXPECT_EQ(component->page()->pluginsGrid()->count(), 25);

    // Forgets the actions recorded so far, so that the list compared below holds just the page
    // requests made from here on.
    test_->clearReducedActions();
    // The two calls are made before the store runs, as when a scroll reports the end of the list
    // twice. The second must not produce a second request.
    component->props()->loadMoreActionPlugins();
    component->props()->loadMoreActionPlugins();
    component->props()->loadMoreActionCategories();
    test_->runUntilIdle();
    // The expected list is a single request for page 2 of the plugins. The repeated call and the
    // call for the categories add nothing.
    EXPECT_EQ(test_->reduced<unaflow::Actions::LoadPage>(), (std::vector<unaflow::Actions::LoadPage>{{2, SearchPluginsFlow::id()}}))
        << "one request while a page loads, none for a list that ended";

    // The failure carries the plugins flow's id and arrives while page 2 is still awaited. It must
    // show as an alert and leave the 25 cards of page 1 in place.
    test_->dispatch(unaflow::Actions::Error(std::string("Search is down"), SearchPluginsFlow::id()));
    test_->runUntilIdle();
    pumpSearchPage();
    // Searched from the window, so the box is found wherever below it the alert was attached.
    auto* box = container.window()->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), QStringLiteral("Search is down"));
    EXPECT_EQ(component->page()->pluginsGrid()->count(), 25) << "a failed page keeps the cards";

    // An empty text is dispatched like any other search. It must drop the 25 cards from view
    // without a reply, and the stored query must be empty too.
    test_->dispatch(unaflow::AnyAction(searchQueryActions("")));
    test_->runUntilIdle();
    pumpSearchPage();
    EXPECT_TRUE(component->noResults()->isVisible()) << "a cleared text shows the no-results view";
    EXPECT_EQ(test_->state()->searchForm.query, "");
}

// Runs the whole path: a typed text is reduced, the middleware asks the test backend, and the
// reply reaches the grids. The three searches share one container, so each also shows that the
// previous results are replaced.
TEST_F(SearchViewTest, TypedTextsFillTheResultsFromTheBackend) {
    testsupport::TestBackend backend;
    // Done before the first search is dispatched, so that its requests go to the test backend.
    testsupport::pointClientsAt(backend);
    auto middleware = test_->attach<SearchMiddleware>("SearchMiddleware");
    SearchContainer container(test_->store());
    container.resize(1280, 1000);
    container.show();
    // The middleware holds a cancelation for work still under way, so an empty set is taken as the
    // sign that a search has finished.
    const auto idle = [&] { return middleware->cancelations().empty(); };
    const struct {
        const char* text;
        int categories;
        int plugins;
    } searches[] = {{"neon", 0, 1}, {"title", 1, 1}, {"no such thing", 0, 0}};
    for (const auto& search : searches) {
        test_->dispatch(unaflow::AnyAction(searchQueryActions(search.text)));
        ASSERT_TRUE(testsupport::settleUntil(*test_, idle));
        test_->runUntilIdle();
        pumpSearchPage();
        auto* page = container.component()->page();
        // A hidden block counts as 0, whatever its grid may still hold, because the user sees no
        // cards in it.
        EXPECT_EQ(page->categoriesBlock()->isVisible() ? page->categoriesGrid()->count() : 0, search.categories) << search.text;
        EXPECT_EQ(page->pluginsBlock()->isVisible() ? page->pluginsGrid()->count() : 0, search.plugins) << search.text;
        // For "neon" the sum is 0 + 1, so the view stays hidden; for "no such thing" it is 0 and
        // the view must show.
        EXPECT_EQ(container.component()->noResults()->isVisible(), search.categories + search.plugins == 0) << search.text;
    }
}

TEST_F(SearchViewTest, RendersEveryState) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/search");
    QDir().mkpath(folder);
    // Pictures from an earlier run go first, so a state that was renamed or dropped leaves no
    // outdated file behind.
    for (const auto& stale : QDir(folder).entryList({"*.png"})) QDir(folder).remove(stale);

    std::vector<std::pair<std::string, SearchComponent::Props>> states;
    states.emplace_back("loading", props({}, {}, true, true));
    states.emplace_back("filled", props(foundPlugins(3), foundCategories(4)));
    states.emplace_back("pluginsOnly", props(foundPlugins(2), {}));
    states.emplace_back("noResults", props({}, {}));
    // Names of 300 wide letters without a space give the layout no place to break them. The width
    // check below is aimed at this state.
    states.emplace_back("longNames", props(foundPlugins(2, std::string(300, 'W')), foundCategories(2, std::string(300, 'M'))));
    {
        auto made = props(foundPlugins(2), {});
        // The alert is supplied as a constant binding, so the box stays presented: nothing in the
        // store can dismiss it.
        made.alertStatusValue = unaflow::AlertBuilder::AlertStatus::error(std::string("The search could not be run."));
        made.alertStatus = unaflow::Binding<unaflow::AlertBuilder::AlertStatus>::constant(made.alertStatusValue);
        made.main = test_->store()->runtime().main;
        states.emplace_back("failureAlert", made);
    }
    for (const auto& [name, made] : states) {
        SCOPED_TRACE(name);
        auto component = show(made, 1000);
        // Stops each shimmer at its halfway point, so that the loading picture does not depend on
        // the moment it is taken.
        for (auto* shimmer : cardtest::widgetsOf<basekit::AnimatedRedactedModifier>(*component)) shimmer->freezeAt(0.5);
        test_->runUntilIdle();
        pumpSearchPage();
        const QString file = folder + "/" + QString::fromStdString(name) + ".png";
        ASSERT_TRUE(component->grab().save(file)) << file.toStdString();
        EXPECT_LE(component->page()->widget()->width(), component->width()) << "nothing widens the page";
        if (name == "failureAlert") {
            // The box gets a picture of its own, since grabbing the component draws the widgets
            // inside it but not a separate dialog window.
            auto* box = component->window()->findChild<QMessageBox*>();
            ASSERT_NE(box, nullptr) << "the failure shows as the page's alert";
            ASSERT_TRUE(box->grab().save(folder + "/failureAlert_box.png"));
        }
    }
}

}  // namespace
}  // namespace tessaloom
