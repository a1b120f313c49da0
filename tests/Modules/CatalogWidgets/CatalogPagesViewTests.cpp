// The category and section pages on screen: titles, placeholders, the grids by the section's kind,
// the routes their cards push, the sort picker, the alert, and what their containers show at once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QScrollArea>
#include <QTest>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/CatalogPages.h"
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"
#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Modules/CategoryDetails/UI/CategoryDetailsComponent.h"
#include "Modules/CategoryDetails/CategoryDetailsFlow.h"
#include "Modules/CategoryDetails/UI/CategoryDetailsContainer.h"
#include "Modules/MainCatalog/MainCatalogFlow.h"
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/SectionDetails/UI/SectionDetailsComponent.h"
#include "Modules/SectionDetails/UI/SectionDetailsContainer.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/Modules/CatalogWidgets/CatalogWidgetFixtures.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

using namespace catalogwidgets;
using PageId = AccessibilityIds::CatalogPages;

// Finds a part of the page by its accessibility identifier, which is also its Qt object name. The
// result is null both when no such widget exists and when it is not a W, so tests check it before
// use where a failure should be reported. The cast uses C++ type information, so W needs no
// Q_OBJECT macro.
template <class W = QWidget>
W* pagePart(const QWidget& root, PageId id) {
    return dynamic_cast<W*>(root.findChild<QWidget*>(QString::fromStdString(AccessibilityIds::elementValue(id))));
}

// A missing grid and an empty grid both give an empty list, so a test that cares about the
// difference has to check the pointer as well.
std::vector<std::string> gridNames(const PluginsGrid* grid) {
    std::vector<std::string> names;
    if (grid) {
        for (const auto& plugin : grid->plugins()) names.push_back(plugin.name);
    }
    return names;
}

// Builds the pages straight from props, or from containers on a real store, without a backend. No
// middleware is attached to the store, so loads stay unanswered until a test dispatches the result
// itself. The props capture this fixture in their callbacks, so pages must not outlive the test
// body.
class CatalogPagesViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The switch is static and shared by every picker in the process, so TearDown has to turn
        // it on again for other tests. With animations off, a picker's rows can be looked up right
        // after the click that opens it.
        CustomPickerBase::setAnimationsEnabled(false);
        test_ = std::make_unique<unaflow::XCTestStore<AppState>>(AppState(roottest::FakeServices().services()));
    }
    void TearDown() override { CustomPickerBase::setAnimationsEnabled(true); }

    // Records the grid's card action, so a test can send any card action.
    MakeCatalogPluginsGrid recordingGridMaker() {
        // The action is copied before it is moved on to the real maker, so the grid and the test
        // hold the same callback. Calling the copy goes past the cards and their covers, straight
        // to the page's handler. When another grid is made, its action replaces the recorded one.
        return [this](std::vector<Plugin> plugins, PluginsGrid::Action action, std::function<void()> loadMore) {
            gridAction_ = action;
            return catalogPluginsGridMaker(test_->store())(std::move(plugins), std::move(action), std::move(loadMore));
        };
    }

    // Reads come from sort_, while a write updates it and is also logged. The log lets a test see
    // how many writes happened, which the final value alone would not tell.
    unaflow::Binding<PluginSortedType> sortBinding() {
        return unaflow::Binding<PluginSortedType>([this] { return sort_; }, [this](const PluginSortedType& order) {
            sort_ = order;
            sortWrites_.push_back(order);
        });
    }

    // Identifiers, values and lookup are all made from the same list, so they agree and keep its
    // order. A first visit is the combination of an empty list and firstLoading set to true.
    CategoryDetailsComponent::Props categoryProps(std::vector<Plugin> plugins, bool firstLoading = false) {
        CategoryDetailsComponent::Props made;
        made.category = catalogCategory(7, "Lower thirds");
        made.sortBy = sortBinding();
        for (const auto& plugin : plugins) made.plugins.push_back(plugin.id);
        made.pluginValues = plugins;
        made.pluginById = fixtureLookup(plugins, [](const Plugin& plugin) { return plugin.id; });
        made.isFirstLoading = firstLoading;
        made.loadMoreAction = [this] { ++loadMore_; };
        made.makePluginsGrid = recordingGridMaker();
        made.router = unaflow::Router<CategoryDetailsRoutingViews>(CategoryDetailsRoutingViews{test_->store()});
        return made;
    }

    // The items may mix plugins and categories whatever the section's type is, which lets a test
    // check that the page filters them. The loading flag and the alert keep their defaults, and
    // tests that need them set them on the result.
    SectionDetailsComponent::Props sectionProps(const Section& section, std::vector<SectionItem> items) {
        SectionDetailsComponent::Props made;
        made.section = section;
        made.sortBy = sortBinding();
        for (const auto& item : items) made.items.push_back(item.id());
        made.itemValues = items;
        made.sectionItemById = fixtureLookup(items, [](const SectionItem& item) { return item.id(); });
        made.loadMoreAction = [this] { ++loadMore_; };
        made.makePluginsGrid = recordingGridMaker();
        made.router = unaflow::Router<SectionDetailsRoutingViews>(SectionDetailsRoutingViews{test_->store()});
        return made;
    }

    // Props go in before the page is shown, and widgets settle before it is returned, so sizes and
    // cells can be read at once. The default width of 1400 leaves a column of 1300 between the two
    // margins of 50. The caller owns the page and, through it, its child widgets.
    template <class Component>
    std::unique_ptr<Component> show(const typename Component::Props& made, int width = 1400) {
        auto page = std::make_unique<Component>();
        page->setProps(made);
        page->resize(width, 900);
        page->show();
        settleWidgets();
        return page;
    }

    std::unique_ptr<unaflow::XCTestStore<AppState>> test_;
    // Empty until a page has made its plugins grid, so a test shows such a page before it calls
    // this.
    PluginsGrid::Action gridAction_;
    PluginSortedType sort_ = PluginSortedType::newest;
    std::vector<PluginSortedType> sortWrites_;
    int loadMore_ = 0;
};

TEST_F(CatalogPagesViewTest, TheCategoryTitleReadsAllAndTheNameAtASizeThatFollowsItsWidth) {
    // The title may take the column (the page less 2 × 50) less the 275 kept free.
    const struct {
        // At 924 the title may take 924 - 100 - 275 = 549, and at 925 it may take 550. The middle
        // two cases therefore pin the step from 38 to 50 to a single pixel.
        int pageWidth;
        int size;
    } cases[] = {{800, 38}, {924, 38}, {925, 50}, {1600, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageWidth);
        const auto page = show<CategoryDetailsComponent>(categoryProps({}), c.pageWidth);
        auto* title = pagePart<QLabel>(*page, PageId::categoryTitle);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral("All Lower thirds"));
        EXPECT_EQ(title->font().pixelSize(), c.size);
    }
    // Starts at 1000, where 625 is free and the large size applies, then shrinks to 800, where 425
    // is left. A size chosen once at the start would stay at 50.
    const auto page = show<CategoryDetailsComponent>(categoryProps({}), 1000);
    page->resize(800, 900);
    settleWidgets();
    EXPECT_EQ(pagePart<QLabel>(*page, PageId::categoryTitle)->font().pixelSize(), 38) << "it follows a resize";
}

TEST_F(CatalogPagesViewTest, AFirstCategoryVisitShowsTenRedactedCardsThatAnswerNothing) {
    auto page = show<CategoryDetailsComponent>(categoryProps({}, true));
    ASSERT_NE(page->grid(), nullptr);
    // The props hold no plugins, so the cards counted here are the page's own placeholders.
    EXPECT_EQ(page->grid()->plugins().size(), CategoryDetailsComponent::placeholderCount);
    EXPECT_GE(activeCovers(*page), 4) << "every card in view is covered";
    auto* pageView = pagePart(*page, PageId::categoryPage);
    ASSERT_NE(pageView, nullptr);
    const auto cells = page->grid()->liveCells();
    ASSERT_FALSE(cells.empty());
    // Two ways in are tried: a real click on a card, then the recorded action called directly. The
    // second would still push a page if only the covers held clicks back, so the handler has to
    // ignore placeholders too.
    clickInside(cells.front().second);
    gridAction_(page->grid()->plugins().front().id, PluginActions::openDetails());
    settleWidgets();
    EXPECT_FALSE(page->presentRoute().has_value());

    // Page 1 arrives: the plugins replace the placeholders and clicks answer again.
    page->setProps(categoryProps({catalogPlugin(1, "Neon"), catalogPlugin(2, "Chalk")}));
    settleWidgets();
    EXPECT_EQ(gridNames(page->grid()), (std::vector<std::string>{"Neon", "Chalk"}));
    EXPECT_EQ(activeCovers(*page), 0);
    const auto live = page->grid()->liveCells();
    ASSERT_FALSE(live.empty());
    // The first live cell is plugin 1, as the cards keep the order of the props.
    clickInside(live.front().second);
    settleWidgets();
    ASSERT_TRUE(page->presentRoute().has_value());
    EXPECT_EQ(page->presentRoute()->pluginId, Plugin::Id{1});
}

TEST_F(CatalogPagesViewTest, OnlyOpenDetailsPushesThePluginPage) {
    const struct {
        PluginActions action;
        bool pushes;
    } cases[] = {{PluginActions::openDetails(), true},          {PluginActions::install(), false},
                 {PluginActions::pluginType(PluginType::effect), false}, {PluginActions::switchStatus(), false},
                 {PluginActions::deletePlugin(), false},         {PluginActions::openFCP(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action.description());
        // A new page for each case keeps a route pushed by an earlier action from being counted
        // again, and points gridAction_ at the page under test.
        const auto page = show<CategoryDetailsComponent>(categoryProps({catalogPlugin(3)}));
        gridAction_(Plugin::Id{3}, c.action);
        settleWidgets();
        EXPECT_EQ(page->presentRoute().has_value(), c.pushes);
        if (c.pushes) {
            // The route alone is only state. Looking for the container as a child shows that the
            // plugin page was really built, and for the right plugin.
            auto* pushed = firstChildOf<PluginDetailsContainer>(*page);
            ASSERT_NE(pushed, nullptr);
            EXPECT_EQ(pushed->id(), Plugin::Id{3});
        }
    }
}

TEST_F(CatalogPagesViewTest, ThePickerOffersTheFourOrdersAndWritesTheChosenOne) {
    const auto page = show<CategoryDetailsComponent>(categoryProps({catalogPlugin(1)}));
    auto* picker = pagePart<CatalogSortPicker>(*page, PageId::categorySortPicker);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->items(), (std::vector<PluginSortedType>{PluginSortedType::newest, PluginSortedType::oldest,
                                                             PluginSortedType::aToZ, PluginSortedType::zToA}));
    EXPECT_EQ(picker->maxCount(), 5);
    EXPECT_FALSE(picker->isPresented());
    // The picker's top right corner is translated into page coordinates before it is compared, so
    // the check holds however deeply the picker is nested. The expected x is 1350.
    const QPoint topRight = picker->mapTo(page.get(), QPoint(picker->width(), 0));
    EXPECT_EQ(topRight.x(), 1400 - 50) << "over the column's right edge";
    QTest::mouseClick(picker, Qt::LeftButton);
    // Rows are numbered from 0, so row 3 is the fourth order, Z to A. The search starts at the
    // window because the open list need not be a child of the picker.
    auto* row = page->window()->findChild<QWidget*>(QStringLiteral("customPickerRow_3"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    // Comparing the whole log shows that opening the list wrote nothing and that the click on the
    // row wrote once.
    EXPECT_EQ(sortWrites_, std::vector<PluginSortedType>{PluginSortedType::zToA});
}

TEST_F(CatalogPagesViewTest, TheSectionPageDrawsTheGridOfItsKindAndSkipsTheOtherKind) {
    // Both kinds are in the list for each case, with the category between the plugins, so a grid
    // has to skip the other kind and still keep its order.
    const std::vector<SectionItem> mixed{SectionItem{catalogPlugin(1, "Neon")}, SectionItem{catalogCategory(2, "Retro")},
                                         SectionItem{catalogPlugin(3, "Chalk")}};
    const struct {
        SectionType type;
        std::vector<std::string> plugins;
        std::vector<std::string> categories;
    } cases[] = {
        {SectionType::plugins, {"Neon", "Chalk"}, {}},
        {SectionType::categories, {}, {"Retro"}},
        {SectionType::undefined, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.type)));
        const auto page = show<SectionDetailsComponent>(sectionProps(catalogSection(9, c.type, 0, "Staff picks"), mixed));
        EXPECT_EQ(pagePart<QLabel>(*page, PageId::sectionPageTitle)->text(), QStringLiteral("Staff picks"));
        EXPECT_NE(pagePart(*page, PageId::sectionSortPicker), nullptr) << "every kind offers the sort";
        EXPECT_EQ(gridNames(page->pluginsGrid()), c.plugins);
        std::vector<std::string> categories;
        if (page->categoriesGrid()) {
            for (const auto& category : page->categoriesGrid()->categories()) categories.push_back(category.name);
        }
        EXPECT_EQ(categories, c.categories);
        // An absent grid and one without cards look the same in the name lists, so presence is
        // checked separately. The undefined type must draw neither grid.
        EXPECT_EQ(page->pluginsGrid() != nullptr, c.type == SectionType::plugins);
        EXPECT_EQ(page->categoriesGrid() != nullptr, c.type == SectionType::categories);
    }
}

TEST_F(CatalogPagesViewTest, SectionCardsPushTheCategoryOrThePluginPage) {
    const std::vector<SectionItem> categories{SectionItem{catalogCategory(2, "Retro")}, SectionItem{catalogCategory(4, "Bold")}};
    auto page = show<SectionDetailsComponent>(sectionProps(catalogSection(9, SectionType::categories, 0), categories));
    const auto cells = page->categoriesGrid()->liveCells();
    ASSERT_EQ(cells.size(), 2u);
    // The second card is clicked, near its top left corner, so category 4 is expected. A page that
    // pushed its first item regardless would give 2.
    QTest::mouseClick(cells[1].second, Qt::LeftButton, {}, QPoint(20, 20));
    settleWidgets();
    ASSERT_TRUE(page->presentRoute().has_value());
    // std::get throws if the route holds the other kind, so this checks the kind of the route as
    // well as its number.
    EXPECT_EQ(std::get<Category::Id>(page->presentRoute()->value), Category::Id{4});
    auto* pushed = firstChildOf<CategoryDetailsContainer>(*page);
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->id(), Category::Id{4});

    // The new page is complete before the assignment destroys the old one. From here on cells and
    // pushed point to deleted widgets and must not be used, and gridAction_ belongs to the new
    // page.
    page = show<SectionDetailsComponent>(sectionProps(catalogSection(9, SectionType::plugins, 0), {SectionItem{catalogPlugin(5)}}));
    // Install goes first, while no route is set. After openDetails the route would be present and
    // this check could not tell the two apart.
    gridAction_(Plugin::Id{5}, PluginActions::install());
    EXPECT_FALSE(page->presentRoute().has_value());
    gridAction_(Plugin::Id{5}, PluginActions::openDetails());
    settleWidgets();
    ASSERT_TRUE(page->presentRoute().has_value());
    EXPECT_EQ(std::get<Plugin::Id>(page->presentRoute()->value), Plugin::Id{5});

    // While the first page loads nothing on the page answers the pointer.
    auto loading = sectionProps(catalogSection(9, SectionType::categories, 0), {});
    loading.isFirstLoading = true;
    page = show<SectionDetailsComponent>(loading);
    EXPECT_TRUE(page->page()->isInert());
    // The same page gets props whose loading flag is back at its default, so it has to become
    // active again by an update and not by being rebuilt.
    page->setProps(sectionProps(catalogSection(9, SectionType::categories, 0), categories));
    settleWidgets();
    EXPECT_FALSE(page->page()->isInert());
}

TEST_F(CatalogPagesViewTest, BothPagesShowTheirFailureAlert) {
    auto failure = unaflow::AlertBuilder::AlertStatus::error(std::string("There is no category id"));
    auto category = categoryProps({});
    category.alert = failure;
    category.alertStatus = unaflow::Binding<unaflow::AlertBuilder::AlertStatus>::constant(failure);
    category.main = test_->store()->runtime().main;
    const auto categoryPage = show<CategoryDetailsComponent>(category);
    ASSERT_NE(shownAlert(*categoryPage), nullptr);
    // A message box has a main and an informative text, and the message may sit in either, so the
    // test does not fix which.
    EXPECT_TRUE(shownAlert(*categoryPage)->text().contains("no category id") ||
                shownAlert(*categoryPage)->informativeText().contains("no category id"));

    auto section = sectionProps(catalogSection(9, SectionType::plugins, 0), {});
    section.alert = unaflow::AlertBuilder::AlertStatus::error(std::string("There is no section id"));
    section.alertStatus = unaflow::Binding<unaflow::AlertBuilder::AlertStatus>::constant(section.alert);
    section.main = test_->store()->runtime().main;
    const auto sectionPage = show<SectionDetailsComponent>(section);
    EXPECT_NE(shownAlert(*sectionPage), nullptr);
}

TEST_F(CatalogPagesViewTest, TheContainersShowWhatIsRecordedAtOnce) {
    // A first visit to category 7: placeholders. Its plugins arrive and are recorded for it.
    {
        // The block destroys the first container before the second is made, so what the second
        // shows at once can come only from the store.
        CategoryDetailsContainer first(test_->store(), Category::Id{7});
        first.resize(1400, 900);
        first.show();
        // The store runs first and the widgets settle after it, because the view can follow a
        // state change only once that change has been reduced.
        test_->runUntilIdle();
        settleWidgets();
        EXPECT_TRUE(first.component()->showsPlaceholders());
        const std::vector<Plugin> arrived{catalogPlugin(1, "Neon"), catalogPlugin(2, "Chalk")};
        // The first action records the plugins under category 7, and the second delivers the same
        // plugins to the page's own flow. The later visit depends on the record, while the page on
        // screen now is filled through the flow.
        test_->dispatch(unaflow::AnyAction(unaflow::Actions::DidLoadNestedItems<Category::Id, Plugin>(Category::Id{7}, arrived, true)));
        test_->dispatch(unaflow::AnyAction(unaflow::Actions::DidLoadItems<Plugin>(arrived, CategoryDetailsFlow::id(), true)));
        test_->runUntilIdle();
        settleWidgets();
        EXPECT_EQ(gridNames(first.component()->grid()), (std::vector<std::string>{"Neon", "Chalk"}));
    }
    // The second visit shows them at once while page 1 reloads.
    CategoryDetailsContainer second(test_->store(), Category::Id{7});
    second.resize(1400, 900);
    second.show();
    test_->runUntilIdle();
    settleWidgets();
    // Nothing answers the second load, so page 1 is still loading here and the names below cannot
    // have come from a new answer.
    EXPECT_TRUE(test_->state()->categoryDetailsFlow.loadingPage().has_value());
    EXPECT_FALSE(second.component()->showsPlaceholders());
    EXPECT_EQ(gridNames(second.component()->grid()), (std::vector<std::string>{"Neon", "Chalk"}));

    // A section shows the items the catalog holds for it at once.
    const Section stored = catalogSection(3, SectionType::plugins, 2, "Editors' picks");
    // The section is delivered under the main catalog's flow, so the section page finds it in the
    // store without a load of its own having finished.
    test_->dispatch(unaflow::AnyAction(unaflow::Actions::DidLoadItems<Section>(std::vector<Section>{stored}, MainCatalogFlow::id(), true)));
    SectionDetailsContainer section(test_->store(), Section::Id{3});
    section.resize(1400, 900);
    section.show();
    test_->runUntilIdle();
    settleWidgets();
    EXPECT_EQ(pagePart<QLabel>(*section.component(), PageId::sectionPageTitle)->text(), QStringLiteral("Editors' picks"));
    // The stored section was made with two items, and both names appear in their stored order.
    EXPECT_EQ(gridNames(section.component()->pluginsGrid()), (std::vector<std::string>{"Glitch Titles 300", "Glitch Titles 301"}));
}

}  // namespace
}  // namespace tessaloom
