// The plugin grid, the categories grid and the section view: what each section shows, which cards the
// grids build, when they ask for more, what a click reports, and PNGs of sections and category cards
// under <build>/tests/Code/Common/CustomViewsRowWidgets/cards/.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/PluginRow.h"
#include "Code/Common/CustomViews/Row/UI/CategoryRow.h"
#include "Code/Common/CustomViews/Row/UI/PluginRowView.h"
#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"
#include "Code/Common/CustomViews/UI/PluginLibraryRow.h"
#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Code/Common/CustomViews/UI/SectionView.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "tests/Code/Common/CustomViewsRowWidgets/CardFixtures.h"

namespace tessaloom {
namespace {

using cardtest::category;
using cardtest::plugin;

// The count is set apart from the items, so a test can make a section that claims to hold more
// than it carries. The id is the same for each section made here.
Section section(SectionType type, SectionSize size, std::vector<SectionItem> items, std::int64_t count,
                std::string name = "Popular Titles") {
    Section made;
    made.id = Section::Id{1};
    made.name = std::move(name);
    made.itemsType = type;
    made.sectionSize = size;
    made.items = std::move(items);
    made.itemsCount = count;
    return made;
}

// Ids run on from `from` and the names carry them: pluginItems(2) gives Plugin 1 and Plugin 2.
std::vector<SectionItem> pluginItems(int count, std::int64_t from = 1) {
    std::vector<SectionItem> items;
    for (int i = 0; i < count; ++i) items.push_back(SectionItem{plugin(from + i, "Plugin " + std::to_string(from + i))});
    return items;
}

// The type goes round in threes, so categories 1 and 4 are both titles. Ids start at 1, as those
// of the plugins do by default, so an id alone does not tell the two kinds apart.
std::vector<SectionItem> categoryItems(int count) {
    std::vector<SectionItem> items;
    const PluginType types[] = {PluginType::title, PluginType::effect, PluginType::transition};
    for (int i = 0; i < count; ++i) {
        items.push_back(SectionItem{category(i + 1, "Category " + std::to_string(i + 1), types[i % 3])});
    }
    return items;
}

// The widgets of type W under `root`; the cards declare no meta-object, so findChildren cannot tell them apart.
template <class W>
std::vector<W*> widgetsOf(const QWidget& root) {
    std::vector<W*> found;
    // Searches the descendants at any depth, but not `root` itself.
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (auto* typed = dynamic_cast<W*>(widget)) found.push_back(typed);
    }
    return found;
}

QFont titleFont() { return Font::of(FontSpec{FontFace::sourceSansProBold, 38}); }

class CatalogGridsTest : public cardtest::StoreTest {};

TEST_F(CatalogGridsTest, ASectionShowsOnlyItemsOfItsOwnKind) {
    // The section's type decides which grid is built, and the items decide what is in it. Items of
    // the other kind leave the grid in place but empty, and an undefined section has a title and
    // neither grid.
    const struct {
        const char* why;
        Section shown;
        bool pluginGrid;
        bool categoryGrid;
    } cases[] = {
        {"plugins section of categories", section(SectionType::plugins, SectionSize::small, categoryItems(3), 3), true, false},
        {"categories section of plugins", section(SectionType::categories, SectionSize::small, pluginItems(3), 3), false, true},
        {"undefined", section(SectionType::undefined, SectionSize::small, pluginItems(2), 2), false, false},
    };
    for (const auto& c : cases) {
        SectionView view(test_->store(), c.shown, {}, titleFont());
        EXPECT_EQ(view.title()->text(), QStringLiteral("Popular Titles")) << c.why;
        EXPECT_EQ(view.pluginsGrid() != nullptr, c.pluginGrid) << c.why;
        EXPECT_EQ(view.categoriesGrid() != nullptr, c.categoryGrid) << c.why;
        if (view.pluginsGrid()) {
            EXPECT_EQ(view.pluginsGrid()->count(), 0) << c.why;
        }
        if (view.categoriesGrid()) {
            EXPECT_EQ(view.categoriesGrid()->count(), 0) << c.why;
        }
    }
    // Mixed items: each grid keeps its own kind, in order.
    auto mixed = pluginItems(2);
    // The order becomes Plugin 1, Category 1, Plugin 2. Once the category is dropped, Plugin 2
    // moves up to index 1, which is what the last check looks at.
    mixed.insert(mixed.begin() + 1, categoryItems(1).front());
    SectionView plugins(test_->store(), section(SectionType::plugins, SectionSize::small, mixed, 3), {}, titleFont());
    ASSERT_EQ(plugins.pluginsGrid()->plugins().size(), 2u);
    EXPECT_EQ(plugins.pluginsGrid()->plugins()[1].id, Plugin::Id{2});
}

TEST_F(CatalogGridsTest, ShowMoreOnlyWhenTheSectionHoldsMoreThanItCarries) {
    // The button appears only when the count is above the number of items: 3 of 4 shows it, 4 of 4
    // does not. Carrying 5 with a count of 4 must not show it either, so a test for mere
    // inequality would fail.
    const struct {
        int items;
        std::int64_t count;
        bool shown;
    } cases[] = {{4, 4, false}, {5, 4, false}, {3, 4, true}, {0, 0, false}};
    for (const auto& c : cases) {
        int pressed = 0;
        SectionView::Actions actions;
        actions.showMoreAction = [&] { ++pressed; };
        SectionView view(test_->store(), section(SectionType::plugins, SectionSize::small, pluginItems(c.items), c.count),
                         actions, titleFont());
        EXPECT_EQ(view.showMore() != nullptr, c.shown) << c.items << " of " << c.count;
        if (view.showMore()) {
            EXPECT_EQ(view.showMore()->text(), QStringLiteral("Show more"));
            view.show();
            QTest::mouseClick(view.showMore(), Qt::LeftButton);
            EXPECT_EQ(pressed, 1);
        }
    }
}

TEST_F(CatalogGridsTest, SectionSizeChoosesTheCard) {
    // Each row gives the section's size, the card height it leads to and whether the card uses the
    // large metrics.
    for (const auto& [size, height, large] : {std::tuple{SectionSize::small, 200, false}, std::tuple{SectionSize::large, 286, true}}) {
        SectionView view(test_->store(), section(SectionType::plugins, size, pluginItems(2), 2), {}, titleFont());
        view.resize(1000, 800);
        view.show();
        // The cards are looked up on the next line, so the layout is forced here instead of being
        // left to the event loop.
        view.pluginsGrid()->layoutNow();
        const auto cards = widgetsOf<PluginRowView>(view);
        ASSERT_EQ(cards.size(), 2u);
        for (const PluginRowView* card : cards) {
            EXPECT_EQ(card->height(), height);
            // Compares addresses, not values: a card refers to the shared metrics object, so
            // identity tells which set it was given.
            EXPECT_EQ(&card->metrics() == &PluginRowMetrics::large(), large);
        }
        // Two columns of 450 take 900 of the 1000, and a third would need 1350.
        EXPECT_EQ(view.pluginsGrid()->columns(), 2) << "1000 wide, columns of at least 450";
    }
}

TEST_F(CatalogGridsTest, CardsPassOnTheirPluginsIdAndKeepTheirOwnActions) {
    std::vector<std::pair<Plugin::Id, PluginActions>> reported;
    std::vector<Plugin> plugins;
    for (const auto& item : pluginItems(4)) plugins.push_back(*item.plugin());
    // The callback belongs to the grid, not to a card: the grid has to add the id of the plugin
    // whose card sent the action.
    PluginsGrid grid(test_->store(), SectionSize::small, plugins,
                     [&](const Plugin::Id& id, const PluginActions& action) { reported.emplace_back(id, action); },
                     {450, 0, 10}, [] {});
    // At 500 wide only one column of 450 fits, so the cells run down the page and the third cell
    // holds the third plugin. The height of 1000 brings it into view, without which its card would
    // not exist.
    grid.resize(500, 1000);
    grid.show();
    grid.layoutNow();
    auto cells = grid.liveCells();
    ASSERT_GE(cells.size(), 3u);
    // A live cell is a pair of index and widget. The card is looked up inside that widget, which
    // need not be the card itself.
    const auto inThird = widgetsOf<PluginRowView>(*cells[2].second);
    ASSERT_EQ(inThird.size(), 1u);
    auto* third = inThird.front();
    ASSERT_NE(third, nullptr);
    // Calls the action the grid gave the card, so the path from card to callback is tested without
    // aiming clicks at buttons.
    third->props().action(PluginActions::openDetails());
    third->props().action(PluginActions::deletePlugin());
    signIn();
    third->props().action(PluginActions::install());
    third->props().action(PluginActions::pluginType(PluginType::effect));
    // Four actions were sent and two arrive: install and the type chip end in the card's own
    // logic.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], std::pair(Plugin::Id{3}, PluginActions::openDetails()));
    EXPECT_EQ(reported[1], std::pair(Plugin::Id{3}, PluginActions::deletePlugin()));
}

TEST_F(CatalogGridsTest, OnlyCardsInViewExistAndTheLastOneAsksForMoreEachTimeItAppears) {
    std::vector<Plugin> plugins;
    for (const auto& item : pluginItems(12)) plugins.push_back(*item.plugin());
    int loads = 0;
    PluginsGrid grid(test_->store(), SectionSize::small, plugins, nullptr, {450, 0, 10}, [&] { ++loads; });
    grid.resize(500, 450);  // two rows of one column in view
    grid.show();
    grid.layoutNow();
    // Two cards of 200 fit in the 450, and a third may be live at the lower edge. The other
    // plugins must have no widget.
    EXPECT_LE(widgetsOf<PluginRowView>(grid).size(), 3u);
    // The last of the twelve is still far below the view, so building the first cards must not ask
    // for more.
    EXPECT_EQ(loads, 0);

    QScrollBar* bar = grid.verticalScrollBar();
    // Reaching the bottom asks once, going back to the top asks for nothing, and the second
    // arrival asks again. The request is tied to the last card coming into view, not to each
    // layout and not to the first time only.
    const struct {
        bool toBottom;
        int loads;
    } steps[] = {{true, 1}, {false, 1}, {true, 2}};
    for (const auto& step : steps) {
        bar->setValue(step.toBottom ? bar->maximum() : 0);
        grid.layoutNow();
        EXPECT_EQ(loads, step.loads);
    }
    QApplication::processEvents();  // parked cards are deleted later
    EXPECT_LE(widgetsOf<PluginRowView>(grid).size(), 3u) << "cards out of view are dropped";

    int emptyLoads = 0;
    PluginsGrid empty(test_->store(), SectionSize::small, {}, nullptr, {450, 0, 10}, [&] { ++emptyLoads; });
    empty.resize(500, 450);
    empty.show();
    empty.layoutNow();
    // With no items there is no last card to appear, so an empty grid never asks for its first
    // page. Whoever owns it has to start that load.
    EXPECT_EQ(emptyLoads, 0);
}

// A grid that shrinks (loading placeholders replaced by fewer real items) keeps no cell of the old
// items on screen, where a card would still take clicks for an item that is gone.
TEST_F(CatalogGridsTest, CellsLeftOverAfterTheCountShrinksAreHiddenAndTakeNoClicks) {
    // The first function builds a cell and the second fills it for an index. Keeping them apart
    // lets a cell be used again for another item. The cast holds because the builder makes nothing
    // but labels.
    AdaptiveGrid grid({100, 0, 10}, 50, 10, [](QWidget* parent) { return new QLabel(parent); },
                      [](QWidget* cell, int index) { static_cast<QLabel*>(cell)->setText(QString::number(index)); });
    grid.resize(330, 400);  // three columns, every row in view
    grid.show();
    grid.setCount(12);
    // Keeps the widgets from before the shrink, as the grid's own list no longer names the cells
    // it has let go.
    const std::vector<QWidget*> built = [&] {
        std::vector<QWidget*> cells;
        for (const auto& [index, cell] : grid.liveCells()) cells.push_back(cell);
        return cells;
    }();
    ASSERT_EQ(built.size(), 12u);

    grid.setCount(2);
    int visible = 0;
    // No events are handled after the shrink, so cells due for later deletion still exist and may
    // be asked. Exactly two of the old cells must be visible, which also shows that they are
    // reused for the two remaining items.
    for (QWidget* cell : built) visible += cell->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 2) << "the cards of items that are gone stay on screen";
}

TEST_F(CatalogGridsTest, CategoriesGridReportsTheClickedCategoryAndAsksForMore) {
    std::vector<Category> categories;
    for (const auto& item : categoryItems(3)) categories.push_back(*item.category());
    std::vector<Category::Id> clicked;
    int loads = 0;
    CategoriesGrid grid(categories, [&](const Category::Id& id) { clicked.push_back(id); }, {300, 0, 10}, [&] { ++loads; });
    grid.resize(320, 400);
    grid.show();
    grid.layoutNow();
    // The three cards fit into the 400 at once, so the last one appears in the first layout and
    // asks for more without any scrolling.
    EXPECT_EQ(loads, 1);
    const auto cells = grid.liveCells();
    ASSERT_EQ(cells.size(), 3u);
    // One click lands on the card's own surface, the other on a label inside a card. Both must
    // count as a click on the card, so a child may not swallow the press.
    QTest::mouseClick(cells[1].second, Qt::LeftButton, {}, QPoint(200, 40));
    QTest::mouseClick(cells[2].second->findChild<QLabel*>(), Qt::LeftButton);
    EXPECT_EQ(clicked, (std::vector<Category::Id>{Category::Id{2}, Category::Id{3}}));
    for (const auto& [index, cell] : cells) EXPECT_EQ(cell->height(), CategoryRow::cardHeight);
}

TEST_F(CatalogGridsTest, CategoryCardsAreStopsOfTabThatOpenOnReturnEnterOrSpace) {
    std::vector<Category> categories;
    for (const auto& item : categoryItems(3)) categories.push_back(*item.category());
    std::vector<Category::Id> opened;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // Gives the focus a place to start from ahead of the grid, so that the first Tab has to enter
    // the grid at its first card.
    auto* before = new QLineEdit;
    column->addWidget(before);
    auto* grid = new CategoriesGrid(categories, [&](const Category::Id& id) { opened.push_back(id); }, {300, 0, 10}, {});
    column->addWidget(grid);
    window.resize(340, 400);
    window.show();
    // Keyboard focus is only given in an active window. Without waiting, focusWidget() could be
    // null when the keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->layoutNow();
    const auto cells = grid->liveCells();
    ASSERT_EQ(cells.size(), 3u);
    before->setFocus(Qt::OtherFocusReason);
    const struct {
        Qt::Key key;
        Category::Id opens;
    } presses[] = {{Qt::Key_Return, Category::Id{1}}, {Qt::Key_Space, Category::Id{2}}, {Qt::Key_Enter, Category::Id{3}}};
    // Each round presses Tab once from wherever the focus is. That works only if opening a
    // category leaves the focus on its card: after Return on card 1, the next Tab must reach card
    // 2.
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Stops the test on a miss, since the following key would otherwise go to the wrong widget
        // and the later rounds would say nothing.
        ASSERT_EQ(QApplication::focusWidget(), cells[i].second) << "Tab reaches card " << i;
        QTest::keyClick(cells[i].second, presses[i].key);
        ASSERT_EQ(opened.size(), i + 1) << "key " << presses[i].key << " opened nothing";
        EXPECT_EQ(opened.back(), presses[i].opens);
    }
    QTest::keyClick(cells[0].second, Qt::Key_A);
    EXPECT_EQ(opened.size(), std::size(presses)) << "another key opens nothing";
}

// Whether `colour` is the focus accent, or nearly (the ring's arcs are antialiased).
bool isRing(QRgb colour) {
    const QColor accent = qColor("tetriary");
    // Adds up the differences of the three channels: a pixel 19 off in each gives 57 and counts as
    // the ring, one 20 off in each gives 60 and does not.
    return std::abs(qRed(colour) - accent.red()) + std::abs(qGreen(colour) - accent.green()) +
               std::abs(qBlue(colour) - accent.blue()) < 60;
}

// A card in the first cell of its grid, the grid's edge along the card's, as the catalog lays them
// out; and a card of the library's list, flush with the list's edges.
TEST_F(CatalogGridsTest, AFocusedCardShowsTheWholeRingAlongItsRoundedEdge) {
    std::vector<Category> categories;
    for (const auto& item : categoryItems(3)) categories.push_back(*item.category());
    std::vector<Plugin> plugins;
    for (const auto& item : pluginItems(2)) plugins.push_back(*item.plugin());
    // The first cell of `grid` once laid out, or the card filling it.
    const auto firstCard = [this](AdaptiveGrid* grid) -> QWidget* {
        grid->layoutNow();
        // Lets the store's pending work finish before cells are read, so that none is replaced
        // after its pointer was taken.
        test_->runUntilIdle();
        if (grid->liveCells().empty()) return nullptr;
        QWidget* cell = grid->liveCells().front().second;
        for (QWidget* inside : cell->findChildren<QWidget*>()) {
            // A cell that takes Tab itself is the card. Otherwise the first child of the same size
            // that does takes its place, and the size keeps smaller buttons inside the card from
            // being chosen. After that the first condition fails, so later children change
            // nothing.
            if (!(cell->focusPolicy() & Qt::TabFocus) && (inside->focusPolicy() & Qt::TabFocus) && inside->size() == cell->size()) cell = inside;
        }
        return cell;
    };
    // The radius is that of the card's rounding, which the corner checks below depend on: changing
    // a card's shape means changing it here.
    const struct {
        const char* name;
        double radius;
    } cards[] = {{"category", 16}, {"medium_plugin", 30}, {"large_plugin", 30}, {"library", 30}};
    for (const auto& c : cards) {
        QWidget window;
        cardtest::paintDark(window);
        auto* column = new QVBoxLayout(&window);
        // The margin keeps the card clear of the window's edge, so a ring drawn up to 5 outside
        // the card is still in the picture.
        column->setContentsMargins(20, 20, 20, 20);
        const std::string name = c.name;
        QWidget* placed = nullptr;
        if (name == "category") placed = new CategoriesGrid(categories, {}, {300, 0, 10}, {});
        // The window's 960 less the margins leaves 920, so columns of at least 480, and those of
        // 900 on the next line, come out as a single one and the card spans the grid.
        if (name == "medium_plugin") placed = new PluginsGrid(test_->store(), SectionSize::small, plugins, {}, {480, 0, 10}, {});
        if (name == "large_plugin") placed = new PluginsGrid(test_->store(), SectionSize::large, plugins, {}, {900, 0, 10}, {});
        // The library's card stands in its list without a grid, so it is placed directly and is
        // itself the widget to focus.
        if (name == "library") {
            auto* row = new PluginLibraryRow;
            PluginLibraryRow::Props props;
            props.plugin = plugins.front();
            row->setProps(props);
            placed = row;
        }
        column->addWidget(placed);
        // Takes up spare height, so that a widget of fixed height stays at the top of the window.
        column->addStretch(1);
        window.resize(960, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The cast is only valid for the three grids. The library row must be kept away from it.
        QWidget* card = name == "library" ? placed : firstCard(static_cast<AdaptiveGrid*>(placed));
        ASSERT_NE(card, nullptr) << c.name;
        ASSERT_TRUE(card->focusPolicy() & Qt::TabFocus) << c.name << " is no stop of Tab";
        // The focus is set with Tab as its reason, so the card sees what it would see from a
        // keyboard user.
        card->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        image.save(pngFolder() + "/focused_" + c.name + ".png");
        // The card's place in window coordinates is used directly as pixels of the picture, which
        // holds at a device pixel ratio of 1.
        const QRect edge(card->mapTo(&window, QPoint(0, 0)), card->size());
        // Somewhere from 5 outside the edge to 3 inside it along `inward` from `at`, the ring shows.
        const auto ringAcross = [&](QPointF at, QPointF inward) {
            for (int step = -5; step <= 3; ++step) {
                const QPoint p = (at + inward * step).toPoint();
                // Points beyond the picture are skipped, because pixel() needs a coordinate inside
                // it.
                if (image.rect().contains(p) && isRing(image.pixel(p))) return true;
            }
            return false;
        };
        const QPointF middle = QRectF(edge).center();
        EXPECT_TRUE(ringAcross({middle.x(), double(edge.top())}, {0, 1})) << c.name << ": no ring along the top";
        // QRect counts its bottom and right as the last pixels inside, so these probes start on
        // the card's edge just as the top and left ones do.
        EXPECT_TRUE(ringAcross({middle.x(), double(edge.bottom())}, {0, -1})) << c.name << ": no ring along the bottom";
        EXPECT_TRUE(ringAcross({double(edge.left()), middle.y()}, {1, 0})) << c.name << ": no ring along the left";
        EXPECT_TRUE(ringAcross({double(edge.right()), middle.y()}, {-1, 0})) << c.name << ": no ring along the right";
        // Each corner: the ring runs on the card's arc, and nothing of it stands in the square corner
        // the card's rounding leaves empty.
        const double r = c.radius;
        // The arc crosses the corner's diagonal this far in: 30 × (1 − 0.707) is about 8.8 for the
        // plugin cards, and 16 gives about 4.7 for a category.
        const double d = r * (1 - 1 / std::sqrt(2.0));  // from the square corner to the arc, per axis
        const struct {
            QPoint square;
            QPointF inward;
        } corners[] = {{edge.topLeft(), {1, 1}}, {edge.topRight(), {-1, 1}}, {edge.bottomLeft(), {1, -1}}, {edge.bottomRight(), {-1, -1}}};
        for (const auto& corner : corners) {
            const QPointF onArc = QPointF(corner.square) + corner.inward * d;
            // Divided by the square root of 2 the diagonal has length 1, so a step is one pixel
            // here as it is along the straight edges.
            EXPECT_TRUE(ringAcross(onArc, corner.inward / std::sqrt(2.0))) << c.name << ": no ring on the arc at " << corner.square.x() << "," << corner.square.y();
            // One pixel in from the square corner is still well outside the arc. A ring drawn as a
            // plain rectangle, or with too small a radius, would colour it.
            const QPoint square = corner.square + (corner.inward * 1).toPoint();
            EXPECT_FALSE(isRing(image.pixel(square))) << c.name << ": the ring's corner is not the card's at " << corner.square.x() << "," << corner.square.y();
        }
    }
}

TEST_F(CatalogGridsTest, ThreePluginTypesGiveThreeBandsAndLongNamesStayOnOneLine) {
    std::set<QRgb> bands;
    for (const PluginType type : {PluginType::title, PluginType::effect, PluginType::transition}) {
        CategoryRow row;
        row.setCategory(category(1, "A name long enough to be cut on a card of three hundred points", type));
        row.resize(300, CategoryRow::cardHeight);
        row.show();
        const QImage image = row.grab().toImage();
        // Sampled halfway across and 4 from the top, above the picture, which starts at 7. The set
        // drops equal colours, so a size of 3 at the end proves that the types differ.
        bands.insert(image.pixel(150, 4));
        EXPECT_TRUE(row.shownName().endsWith(QChar(0x2026))) << "cut with an ellipsis";
        auto* picture = row.findChild<QWidget*>(QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::PluginRow::categoryPicture)));
        // The long name must give way, not the picture: it keeps its full size beside a text that
        // is cut.
        EXPECT_EQ(picture->size(), QSize(66, 66));
    }
    EXPECT_EQ(bands.size(), 3u);
}

TEST_F(CatalogGridsTest, PictureSizeChangesTheAddressNotTheLayout) {
    Category pictured = category(4, "Retro", PluginType::effect);
    pictured.image = basekit::S3MediaResource(basekit::S3MediaResource::Id{4}, "https://bucket.example.com/c/retro.png",
                                              basekit::S3MediaResource::Configs{"bucket", "https://cdn.example.com/"});
    CategoryRow small;
    CategoryRow large;
    // Same category, twice the picture size. Only the address asked for may change with it.
    small.setCategory(pictured, QSizeF(66, 66));
    large.setCategory(pictured, QSizeF(132, 132));
    // Both addresses must be there before they are dereferenced in the comparison.
    ASSERT_TRUE(small.imageURL() && large.imageURL());
    EXPECT_NE(*small.imageURL(), *large.imageURL());
    const QString pictureId = QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::PluginRow::categoryPicture));
    for (CategoryRow* row : {&small, &large}) {
        row->resize(300, CategoryRow::cardHeight);
        // The picture's frame is fixed in both rows, so a larger size brings a finer image and not
        // a larger one on screen.
        EXPECT_EQ(row->findChild<QWidget*>(pictureId)->geometry(), QRect(7, 7, 66, 66));
    }
    Category bare = pictured;
    bare.image.reset();
    // The row already shows a category with an image, so this also checks that the old address is
    // cleared and not carried over to the next category.
    small.setCategory(bare);
    EXPECT_FALSE(small.imageURL().has_value()) << "no image: the placeholder stays";
    EXPECT_EQ(small.height(), CategoryRow::cardHeight);
}

TEST_F(CatalogGridsTest, RendersSectionsToPNG) {
    signIn();
    auto mixedCategories = categoryItems(6);
    // The counts decide whether "Show more" is in the picture: 4 of 12 and 6 of 9 have it, 2 of 2
    // and the empty section do not.
    const struct {
        const char* file;
        Section shown;
        QSize size;
    } boards[] = {
        {"section_small", section(SectionType::plugins, SectionSize::small, pluginItems(4), 12, "More Final Cut Pro Plugins"), {1000, 560}},
        {"section_large", section(SectionType::plugins, SectionSize::large, pluginItems(2), 2, "Featured Final Cut Pro Templates"), {1000, 420}},
        {"section_empty", section(SectionType::plugins, SectionSize::small, {}, 0, "Nothing here yet"), {1000, 120}},
        {"section_categories", section(SectionType::categories, SectionSize::small, mixedCategories, 9, "Popular Effects"), {1000, 320}},
    };
    for (const auto& board : boards) {
        QWidget frame;
        cardtest::paintDark(frame);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(20, 20, 20, 20);
        column->addWidget(new SectionView(test_->store(), board.shown, {}, titleFont(), &frame));
        frame.resize(board.size);
        frame.show();
        // The first pass gives the widgets their sizes, which the grids need to work out their
        // columns. Then the cells are laid out and the store's work is finished, and the second
        // pass lets the results reach the widgets before the grab.
        QApplication::processEvents();
        for (auto* grid : widgetsOf<AdaptiveGrid>(frame)) grid->layoutNow();
        test_->runUntilIdle();
        QApplication::processEvents();
        // Fails only if the picture cannot be written. How the sections look is not compared with
        // anything and is left to whoever opens the files.
        ASSERT_TRUE(frame.grab().toImage().save(pngFolder() + "/" + board.file + ".png"));
    }
}

}  // namespace
}  // namespace tessaloom
