// The main catalog on screen: placeholders, rows and their routes, paging as the last section
// appears, the alert, and the container against the loopback backend.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <nlohmann/json.hpp>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/CatalogPages.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Code/Common/CustomViews/UI/SectionView.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/CategoryDetails/UI/CategoryDetailsContainer.h"
#include "Modules/MainCatalog/MainCatalogMiddleware.h"
#include "Modules/MainCatalog/UI/MainCatalogComponent.h"
#include "Modules/MainCatalog/UI/MainCatalogContainer.h"
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/Root/MenuItem.h"
#include "Modules/Root/RootRouting.h"
#include "Modules/SectionDetails/UI/SectionDetailsContainer.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/Modules/Catalog/CatalogScreenTest.h"
#include "tests/Modules/CatalogWidgets/CatalogWidgetFixtures.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

using namespace catalogwidgets;
using Route = MainCatalogRouting::Route;
using json = nlohmann::json;

// These tests check the main catalog at two levels. MainCatalogViewTest gives the component
// hand-made props whose closures write into the fixture, so a test can read back what the widgets
// asked for. MainCatalogContainerTest runs the container over a store and a loopback backend with
// injected answers, then reads the requests sent and the state reached. Widget and store work is
// queued, so tests let it run out before checking what depends on it. rowTitles serves both
// levels: it lists titles in row order and passes over rows that are not a SectionView.
std::vector<std::string> rowTitles(const MainCatalogComponent& catalog) {
    std::vector<std::string> titles;
    for (const auto& row : catalog.rows()) {
        if (auto* section = dynamic_cast<SectionView*>(row.data())) titles.push_back(section->title()->text().toStdString());
    }
    return titles;
}

// The closures made by props capture this fixture, so catalogs have to be destroyed before it; the
// tests keep them as locals.
class MainCatalogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_ = std::make_unique<unaflow::XCTestStore<AppState>>(AppState(roottest::FakeServices().services()));
    }

    // The id list and the lookup are filled from the same sections. A test can change the list
    // afterwards to name a section that the lookup does not know.
    MainCatalogComponent::Props props(std::vector<Section> sections, bool firstLoading = false) {
        MainCatalogComponent::Props made;
        for (const auto& section : sections) made.sections.push_back(section.id);
        made.sectionValues = sections;
        made.sectionById = fixtureLookup(sections, [](const Section& section) { return section.id; });
        made.isFirstLoading = firstLoading;
        made.loadMoreAction = [this] { ++loadMore_; };
        made.updateSideBarSegment = [this](PluginType type) { sideBar_.push_back(type); };
        // Reads and writes go to route_, and each write is counted even if the value stays the
        // same. A count of 0 therefore proves that nothing was written, which an empty route_
        // alone would not.
        made.presentRoute = unaflow::Binding<std::optional<Route>>([this] { return route_; },
                                                                   [this](const std::optional<Route>& route) {
                                                                       route_ = route;
                                                                       ++routeWrites_;
                                                                   });
        made.router = unaflow::Router<MainCatalogRoutingViews>(MainCatalogRoutingViews{test_->store()});
        made.makeSection = [this](const Section& section, SectionView::Actions actions, const QFont& font) -> QWidget* {
            // The actions are copied before the next line moves them into the view. They are kept
            // by section id, so a row built again for the same id replaces the earlier entry.
            rowActions_[section.id.value] = actions;
            return new SectionView(test_->store(), section, std::move(actions), font);
        };
        return made;
    }

    std::unique_ptr<MainCatalogComponent> show(const MainCatalogComponent::Props& made, int height = 900) {
        auto catalog = std::make_unique<MainCatalogComponent>();
        catalog->setProps(made);
        // Without animation a pushed page does not have to wait for a transition, so tests can
        // look at it once the widgets settle.
        catalog->navigation()->setAnimated(false);
        catalog->resize(1400, height);
        catalog->show();
        settleWidgets();
        return catalog;
    }

    std::unique_ptr<unaflow::XCTestStore<AppState>> test_;
    std::map<std::int64_t, SectionView::Actions> rowActions_;
    std::optional<Route> route_;
    int routeWrites_ = 0;
    int loadMore_ = 0;
    std::vector<PluginType> sideBar_;
};

TEST_F(MainCatalogViewTest, WhileTheFirstPageLoadsTheFivePlaceholdersAreRedactedAndAnswerNothing) {
    const auto catalog = show(props({}, true));
    ASSERT_TRUE(catalog->showsPlaceholders());
    EXPECT_EQ(rowTitles(*catalog), (std::vector<std::string>{"Featured Final Cut Pro Templates", "Popular Titles", "Popular Effects",
                                                             "Popular Transitions", "More Final Cut Pro Plugins"}));
    // A lower bound, 9 in all, because the number of cards in view depends on the layout.
    EXPECT_GE(activeCovers(*catalog), 5 + 2 + 2) << "titles, \"show more\" and the cards in view are grey shapes";
    EXPECT_TRUE(catalog->sectionsColumn()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Whatever reaches a placeholder row, nothing is pushed and nothing is asked.
    for (auto& [id, actions] : rowActions_) {
        // Calling the stored actions goes around the column's mouse transparency, so this tests
        // that the actions themselves do nothing while placeholders show.
        actions.pluginAction(Plugin::Id{1}, PluginActions::openDetails());
        actions.pluginAction(Plugin::Id{1}, PluginActions::pluginType(PluginType::effect));
        actions.categoryAction(Category::Id{1});
        actions.showMoreAction();
    }
    auto* firstRow = dynamic_cast<SectionView*>(catalog->rows().front().data());
    ASSERT_NE(firstRow->pluginsGrid(), nullptr);
    const auto cells = firstRow->pluginsGrid()->liveCells();
    ASSERT_FALSE(cells.empty());
    // The same rule tried through the widgets: a mouse click on the first card of the first
    // placeholder row.
    clickInside(cells.front().second);
    settleWidgets();
    // Counting writes also catches a route that was set and then cleared again.
    EXPECT_EQ(routeWrites_, 0);
    EXPECT_TRUE(sideBar_.empty());
    EXPECT_EQ(loadMore_, 0) << "the placeholders never ask for a page";

    // The first page arrives: real rows, nothing redacted, clickable again.
    catalog->setProps(props({catalogSection(11, SectionType::plugins, 3, "Fresh")}));
    // The same component took the new props, so this checks the change from placeholders to real
    // rows and not just a fresh start.
    settleWidgets();
    EXPECT_FALSE(catalog->showsPlaceholders());
    EXPECT_EQ(rowTitles(*catalog), std::vector<std::string>{"Fresh"});
    EXPECT_EQ(activeCovers(*catalog), 0);
    EXPECT_FALSE(catalog->sectionsColumn()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(MainCatalogViewTest, TheFirstSectionFollowsTheHeaderAndSectionsStandSixtyApart) {
    const auto catalog = show(props({catalogSection(11, SectionType::plugins, 3, "One"),
                                     catalogSection(12, SectionType::plugins, 3, "Two")}));
    const auto* description = catalog->findChild<QLabel*>(
        QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::CatalogPages::catalogDescription)));
    ASSERT_NE(description, nullptr);
    // Maps a widget's top edge into the catalog's coordinates, so that widgets with different
    // parents can be compared.
    const auto top = [&](const QWidget* widget) { return widget->mapTo(catalog.get(), QPoint(0, 0)).y(); };
    EXPECT_EQ(top(catalog->sectionsColumn()), top(description) + description->height())
        << "no space between the header and the first section";
    ASSERT_EQ(catalog->rows().size(), 2u);
    const QWidget* first = catalog->rows()[0].data();
    const QWidget* second = catalog->rows()[1].data();
    // The gap runs from the bottom of the first row to the top of the second: a row at 300 that is
    // 200 high puts the next one at 560.
    EXPECT_EQ(top(second) - (top(first) + first->height()), 60);
}

TEST_F(MainCatalogViewTest, RowsPushTheirPagesAndAPluginTypeSwitchesTheSideBar) {
    // The ids 3 and 4 are the keys used for rowActions_ below. The cards of section 3 get the ids
    // 300 and 301, from id * 100 + i.
    const auto catalog = show(props({catalogSection(3, SectionType::plugins, 2), catalogSection(4, SectionType::categories, 2)}));
    ASSERT_EQ(rowTitles(*catalog).size(), 2u);
    // Each case gives an action, the route id it should leave and the side bar entries it should
    // add. An empty route together with an empty list means the catalog must not react.
    const struct {
        const char* name;
        std::function<void()> act;
        std::optional<std::string> route;
        std::vector<PluginType> sideBar;
    } cases[] = {
        {"a card's openDetails", [&] { rowActions_[3].pluginAction(Plugin::Id{42}, PluginActions::openDetails()); },
         "pluginDetails-42", {}},
        {"a category card", [&] { rowActions_[4].categoryAction(Category::Id{7}); }, "categoryDetails-7", {}},
        {"show more", [&] { rowActions_[4].showMoreAction(); }, "sectionDetails-4", {}},
        {"a transition chip", [&] { rowActions_[3].pluginAction(Plugin::Id{42}, PluginActions::pluginType(PluginType::transition)); },
         std::nullopt, {PluginType::transition}},
        {"install is the card's own", [&] { rowActions_[3].pluginAction(Plugin::Id{42}, PluginActions::install()); }, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are cleared first, so an expected empty result speaks for this action and
        // not for the one before.
        route_.reset();
        sideBar_.clear();
        c.act();
        EXPECT_EQ(route_ ? std::optional<std::string>(route_->id()) : std::nullopt, c.route);
        EXPECT_EQ(sideBar_, c.sideBar);
    }

    // A real click on a card goes the same way, and the pushed page is the plugin's.
    route_.reset();
    auto* plugins = dynamic_cast<SectionView*>(catalog->rows().front().data())->pluginsGrid();
    const auto cells = plugins->liveCells();
    ASSERT_FALSE(cells.empty());
    clickInside(cells.front().second);
    settleWidgets();
    ASSERT_TRUE(route_.has_value());
    // The first card of section 3 has the id 3 * 100 + 0 = 300.
    EXPECT_EQ(route_->id(), "pluginDetails-300");
    // The route alone shows only what was asked for; this checks that the navigation really built
    // the plugin's page.
    EXPECT_NE(dynamic_cast<PluginDetailsContainer*>(catalog->navigation()->pageContent()), nullptr);
}

TEST_F(MainCatalogViewTest, TheLastSectionAsksForMoreEachTimeItComesIntoView) {
    std::vector<Section> sections;
    // Sections without items keep the rows small, yet 25 of them overflow the page: the 24 gaps of
    // 60 pixels alone make 1440, against a height of 900.
    for (int i = 1; i <= 25; ++i) sections.push_back(catalogSection(i, SectionType::undefined, 0));
    auto made = props(sections);
    const auto catalog = show(made);
    EXPECT_EQ(loadMore_, 0) << "the 25th section is below the fold";

    QScrollBar* bar = catalog->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settleWidgets();
    EXPECT_EQ(loadMore_, 1);
    // Five pixels up leaves part of the last section visible, so scrolling within its view must
    // not count as a new appearance.
    bar->setValue(bar->maximum() - 5);
    settleWidgets();
    EXPECT_EQ(loadMore_, 1) << "still in view";
    // Going to the top takes the last section out of view, which is what lets the next scroll down
    // ask again.
    bar->setValue(0);
    settleWidgets();
    bar->setValue(bar->maximum());
    settleWidgets();
    EXPECT_EQ(loadMore_, 2) << "it came into view again";

    // Page 2 adds sections below: the rows already shown stay, and the new last one asks in turn.
    QWidget* firstRow = catalog->rows().front();
    auto more = sections;
    more.push_back(catalogSection(26, SectionType::undefined, 0));
    catalog->setProps(props(more));
    settleWidgets();
    // Comparing the pointers shows that the row widget was kept; an equal-looking row built anew
    // would fail.
    EXPECT_EQ(catalog->rows().front().data(), firstRow);
    // The maximum is read again because the added section made the column longer. Only the new end
    // brings section 26 into view.
    bar->setValue(bar->maximum());
    settleWidgets();
    EXPECT_EQ(loadMore_, 3);
}

TEST_F(MainCatalogViewTest, BadInputShowsWhatItCanAndNothingElse) {
    // An empty first page: no sections and no placeholders.
    auto empty = show(props({}));
    EXPECT_TRUE(empty->rows().empty());
    EXPECT_FALSE(empty->showsPlaceholders());
    EXPECT_NE(empty->findChild<QLabel*>(QStringLiteral("mainCatalog")), nullptr) << "the header stays";

    // A section of unknown kind draws its title only; a section the store lacks is left out.
    auto made = props({catalogSection(5, SectionType::undefined, 3, "Mystery"), catalogSection(6, SectionType::plugins, 1)});
    // Id 404 goes into the id list only, so the lookup returns nothing for it. It stands first, so
    // that a gap at the front must not disturb the rows after it.
    made.sections.insert(made.sections.begin(), Section::Id{404});
    const auto catalog = show(made);
    ASSERT_EQ(rowTitles(*catalog), (std::vector<std::string>{"Mystery", "Section 6"}));
    auto* mystery = dynamic_cast<SectionView*>(catalog->rows().front().data());
    EXPECT_EQ(mystery->pluginsGrid(), nullptr);
    EXPECT_EQ(mystery->categoriesGrid(), nullptr);
    // Passes both when the row has no such button and when it has one that is hidden.
    EXPECT_FALSE(mystery->showMore() && mystery->showMore()->isVisible()) << "its page would list nothing";

    // A 300-character name stays on one line inside the page instead of widening it.
    const auto wide = show(props({catalogSection(7, SectionType::plugins, 2, std::string(300, 'W'))}));
    auto* longRow = dynamic_cast<SectionView*>(wide->rows().front().data());
    // The label's own text ends in an ellipsis, so the name was shortened before it was set and
    // not merely cut off while drawing.
    EXPECT_TRUE(longRow->title()->text().endsWith(QChar(0x2026)));
    EXPECT_LE(longRow->title()->width(), longRow->width());
    // Content no wider than the viewport means that the long name does not make the page scroll
    // sideways.
    EXPECT_LE(wide->scrollArea()->widget()->width(), wide->scrollArea()->viewport()->width());
    EXPECT_TRUE(longRow->showMore()->isVisible());

    // A failure: the alert shows its text, and closing it writes the dismissal back.
    std::optional<unaflow::AlertBuilder::AlertStatus> written;
    made.alert = unaflow::AlertBuilder::AlertStatus::error(std::string("The sections could not be loaded"));
    // Until something is written the binding gives the alert set above; after that it gives the
    // written value, so a dismissal is also what the component reads back.
    made.alertStatus = unaflow::Binding<unaflow::AlertBuilder::AlertStatus>(
        [&] { return written.value_or(made.alert); }, [&](const unaflow::AlertBuilder::AlertStatus& status) { written = status; });
    made.main = test_->store()->runtime().main;
    catalog->setProps(made);
    settleWidgets();
    QMessageBox* box = shownAlert(*catalog);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("could not be loaded") || box->informativeText().contains("could not be loaded"));
    box->done(0);
    settleWidgets();
    // Runs the store's queue between two settles, so that a dismissal passing through it has
    // arrived before the check.
    test_->runUntilIdle();
    settleWidgets();
    // Checked first because an empty value must not be read, and because it tells a missing write
    // from a write that left the alert presented.
    ASSERT_TRUE(written.has_value());
    EXPECT_FALSE(written->isPresented());
}

// A backend answer of `count` sections of unknown kind (names only), identifiers from `from` on.
std::string catalogPageBody(int count, std::int64_t from) {
    // Ids count up from the given start: 3 sections from 200 become 200, 201 and 202. Their item
    // lists are empty, so the rows stay small.
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", from + i}, {"name", "Section " + std::to_string(from + i)}, {"items_type", "unknown"},
                        {"view_type", "grid"}, {"items_count", 0}, {"items", json::array()}});
    }
    return json{{"sections", list}}.dump();
}

class MainCatalogContainerTest : public catalogtest::CatalogScreenTest<MainCatalogMiddleware> {
protected:
    // Lists the page numbers in the order the backend recorded them, leaving out requests to other
    // paths. A request without a page shows as "?" instead of vanishing from the list.
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (auto& request : backend.requests()) {
            if (request.path == "/api/v1/sections") pages.push_back(request.queryValue("page").value_or("?"));
        }
        return pages;
    }
    // The widgets may ask for more once an answer shows (the next page when the last section
    // appears), and that answer comes back on the backend's threads: round until a round leaves the
    // store nothing new to run.
    void settleAll() {
        // Each round lets the backend and the widgets finish before the store runs, and a store
        // with nothing to run ends the loop. The limit of 100 rounds turns endless paging into a
        // failure. That assertion leaves only this function, so the calling test goes on.
        for (int round = 0;; ++round) {
            ASSERT_LT(round, 100) << "the catalog kept asking";
            settle();
            settleWidgets();
            if (test->runUntilIdle() == 0) return;
        }
    }
    // Waits for the widgets but not for the backend's answer, so a test can still see the
    // placeholders. Tests that need the answer call settleAll.
    std::unique_ptr<MainCatalogContainer> open() {
        auto container = std::make_unique<MainCatalogContainer>(test->store());
        container->resize(1400, 900);
        container->show();
        container->component()->navigation()->setAnimated(false);
        settleWidgets();
        return container;
    }
};

TEST_F(MainCatalogContainerTest, BeforeAnyAnswerThePlaceholdersShowAndNothingMoreIsAsked) {
    // The fault has to be in place before open, because opening the container starts the first
    // load.
    backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::stall(catalogPageBody(25, 100), 1));
    const auto container = open();
    settleIntoStall();
    settleWidgets();
    auto* catalog = container->component();
    EXPECT_TRUE(catalog->showsPlaceholders());
    EXPECT_EQ(rowTitles(*catalog).front(), "Featured Final Cut Pro Templates");
    // Calls the action directly, as if a last row had appeared, so the guard against a second
    // request is tested without any scrolling.
    catalog->props().loadMoreAction();
    test->runUntilIdle();
    EXPECT_EQ(pagesAsked(), std::vector<std::string>{"1"}) << "nothing is asked while page 1 loads";

    // A released stall ends in a broken answer: the placeholders go either way.
    backend.releaseStalls();
    settleAll();
    EXPECT_FALSE(catalog->showsPlaceholders());
}

TEST_F(MainCatalogContainerTest, PageTwoWhenTheLastOfTwentyFiveSectionsAppearsAndNoneAfterTwentyFour) {
    // A page holds 25 sections, as per_page below confirms. A full first page may have a
    // successor, while 24 means the list has ended.
    const struct {
        int firstPage;
        std::vector<std::string> pages;
    } cases[] = {{25, {"1", "2"}}, {24, {"1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstPage);
        start();
        // Drops the requests recorded so far, so that pagesAsked counts this case alone.
        backend.clearRequests();
        backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::answer(200, catalogPageBody(c.firstPage, 100)));
        const auto container = open();
        auto* catalog = container->component();
        settleAll();
        ASSERT_EQ(catalog->rows().size(), static_cast<std::size_t>(c.firstPage));
        // Before any scrolling the last section is below the view, so even a full page must not
        // have led to page 2 yet.
        EXPECT_EQ(pagesAsked(), std::vector<std::string>{"1"});

        QScrollBar* bar = catalog->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settleAll();
        EXPECT_EQ(pagesAsked(), c.pages);
        // The latest request is page 2 in the first case and page 1 in the second; both have to
        // carry the same limits.
        const auto request = backend.requests().back();
        EXPECT_EQ(request.queryValue("per_page"), "25");
        EXPECT_EQ(request.queryValue("items_limit"), "4");
    }
}

TEST_F(MainCatalogContainerTest, WhilePageTwoLoadsTheSectionsShownStay) {
    backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::answer(200, catalogPageBody(25, 100)));
    const auto container = open();
    settleAll();
    auto* catalog = container->component();
    ASSERT_EQ(catalog->rows().size(), 25u);
    QWidget* firstRow = catalog->rows().front();

    // Injected only after page 1 has been answered, so the stall holds back page 2.
    backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::stall(catalogPageBody(3, 200), 1));
    QScrollBar* bar = catalog->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The widgets settle first so that the scroll can raise the request, then again after the
    // stall so that they can show the loading state.
    settleWidgets();
    settleIntoStall();
    settleWidgets();
    // Proves that page 2 is really still loading; without it the checks below could pass before or
    // after the load.
    EXPECT_EQ(state().mainCatalogFlow, MainCatalogFlow::loading(2));
    EXPECT_FALSE(catalog->showsPlaceholders());
    EXPECT_EQ(catalog->rows().size(), 25u);
    EXPECT_EQ(catalog->rows().front().data(), firstRow);
    backend.releaseStalls();
    settleAll();
}

TEST_F(MainCatalogContainerTest, RoutesFromOutsideAndDeepLinksPushTheirPagesAndBackClearsTheRoute) {
    const auto container = open();
    settleAll();
    auto* navigation = container->component()->navigation();
    EXPECT_EQ(navigation->pageContent(), nullptr);

    test->dispatch(unaflow::AnyAction(Actions::UpdateMainCatalogRouting{Route::categoryDetails(Category::Id{7})}));
    settleAll();
    auto* category = dynamic_cast<CategoryDetailsContainer*>(navigation->pageContent());
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->id(), Category::Id{7});
    EXPECT_EQ(state().mainCatalogForm.presentRoute->id(), "categoryDetails-7");
    // Dispatching the same route again must keep the page that is open. The check below compares
    // pointers, so a rebuilt category page would fail.
    test->dispatch(unaflow::AnyAction(Actions::UpdateMainCatalogRouting{Route::categoryDetails(Category::Id{7})}));
    settleAll();
    EXPECT_EQ(navigation->pageContent(), category) << "the same route again changes nothing";

    // The deep link arrives while the category page is open, so the plugin's page has to take its
    // place.
    test->dispatch(unaflow::AnyAction(Actions::OpenPluginDetailsFromDeepLink{Plugin::Id{5}}));
    settleAll();
    auto* plugin = dynamic_cast<PluginDetailsContainer*>(navigation->pageContent());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->id(), Plugin::Id{5});

    test->dispatch(unaflow::AnyAction(Actions::UpdateMainCatalogRouting{Route::sectionDetails(Section::Id{2})}));
    settleAll();
    EXPECT_NE(dynamic_cast<SectionDetailsContainer*>(navigation->pageContent()), nullptr);

    // Going back has to clear the route in the state as well as the page. A route left behind
    // would make opening the same page again look like no change.
    navigation->back();
    settleAll();
    EXPECT_FALSE(state().mainCatalogForm.presentRoute.has_value());
    EXPECT_EQ(navigation->pageContent(), nullptr);
}

TEST_F(MainCatalogContainerTest, APluginTypeSelectsItsSideBarEntry) {
    const auto container = open();
    const struct {
        PluginType type;
        RootRouting::Route route;
    } cases[] = {{PluginType::title, RootRouting::Route::titles()},
                 {PluginType::effect, RootRouting::Route::effects()},
                 {PluginType::transition, RootRouting::Route::transactions()}};
    for (const auto& c : cases) {
        // Calls the closure that the container put into the props, so the path tested runs from
        // there through the store to the selected menu item.
        container->component()->props().updateSideBarSegment(c.type);
        test->runUntilIdle();
        EXPECT_EQ(state().rootForm.selectedMenuItem, MenuItem::Id{c.route}) << rawValue(c.type);
    }
}

TEST_F(MainCatalogContainerTest, AFailedFirstPageShowsTheAlertAndAnEmptyList) {
    backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::answer(500, R"({"errors":{"base":"down"}})"));
    const auto container = open();
    settleAll();
    auto* catalog = container->component();
    EXPECT_TRUE(catalog->rows().empty());
    // A failure also ends the first loading, so the page shows neither rows nor placeholders under
    // the alert.
    EXPECT_FALSE(catalog->showsPlaceholders());
    EXPECT_TRUE(catalog->props().alert.isPresented());
    EXPECT_NE(shownAlert(*catalog), nullptr);

    // The next load asks for page 1 again.
    const auto again = open();
    settleAll();
    // The failed load did not move the page count on: the second container starts at page 1 again,
    // not at page 2.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1"}));
    // The injected failure served one request only, so this load gets the backend's ordinary
    // answer.
    EXPECT_EQ(again->component()->rows().size(), 3u) << "the fixture's three sections";
}

}  // namespace
}  // namespace tessaloom
