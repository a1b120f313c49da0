/*
 * Checks the side bar at two levels. The component tests feed it props built by a small model,
 * click its entries and read back either the routes the model recorded or the pixels that were
 * drawn. The container test puts a real store behind the bar and follows a selection both ways:
 * from a click into the state, and from a write to the state into the drawn entry. Entries are
 * found by object name, so the names listed here must match those the widgets carry.
 */
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/Root/RootForm.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Modules/SideBar/SideBarMenu.h"
#include "Modules/SideBar/UI/SideBarComponent.h"
#include "Modules/SideBar/UI/SideBarContainer.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/LiveScreens.h"

namespace tessaloom {
namespace {

using Route = RootRouting::Route;
using Props = SideBarComponent::Props;

// Stands in for the store: it builds props and records the id of each route the bar writes. The
// callback holds a pointer to this object, so a model must outlive the bar that uses its props;
// the tests declare it first for that reason.
struct SideBarModel {
    std::vector<std::string> written;

    Props props(std::optional<Route> selected, bool helpAvailable = true) {
        Props props;
        props.items = sideBarMenuItems();
        if (selected) props.selectedMenuItem = MenuItem::Id{*selected};
        props.selectMenuItem = [this](const MenuItem::Id& id) { written.push_back(id.value.id()); };
        props.isHelpAvailable = helpAvailable;
        return props;
    }
};

// The order matters: the icon test pairs entry i of this list with item i of sideBarMenuItems().
const char* const entryNames[] = {"sideBar_buttonForMainCatalog", "sideBar_buttonForTitles",  "sideBar_buttonForEffects",
                                  "sideBar_buttonForTransactions", "sideBar_buttonForMyLibrary", "sideBar_buttonForInformation",
                                  "sideBar_buttonForHelp"};

// Searches all descendants, so it works on the component and on the container around it. The
// result is null when no button has the name.
QAbstractButton* entry(QWidget& bar, const char* name) { return bar.findChild<QAbstractButton*>(QString::fromLatin1(name)); }

// Which entries draw as selected: the filled background shows in the entry's middle-left pixels.
std::vector<std::string> drawnSelected(SideBarComponent& bar) {
    std::vector<std::string> selected;
    for (const char* name : entryNames) {
        QAbstractButton* button = entry(bar, name);
        const QImage image = button->grab().toImage();
        // The probe reads x = width - 6 at half height; in an image 200 pixels wide that is x =
        // 194.
        const QColor probe = image.pixelColor(image.width() - 6, image.height() / 2);
        // An entry counts as filled when the probe is neither fully transparent nor the bar's own
        // window colour. The result keeps the order of entryNames, and the expected lists are
        // compared in that order.
        if (probe.alpha() > 0 && probe != bar.palette().color(QPalette::Window)) selected.push_back(name);
    }
    return selected;
}

TEST(SideBarComponent, DrawsOnlyTheSelectedEntryFilled) {
    struct Row {
        const char* name;
        std::optional<Route> selected;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"no selection", std::nullopt, {}},
        {"titles", Route::titles(), {"sideBar_buttonForTitles"}},
        {"settings shows information", Route::settings(), {"sideBar_buttonForInformation"}},
        {"a search selects no entry", Route::search("abc"), {}},
    };
    for (const auto& row : rows) {
        SideBarModel model;
        SideBarComponent bar;
        // The main catalog is selected first, so every row also proves that an earlier selection
        // is cleared; with a single setProps a leftover fill would go unseen.
        bar.setProps(model.props(Route::mainCatalog()));
        bar.setProps(model.props(row.selected));
        bar.resize(SideBarComponent::width, 420);
        bar.show();
        EXPECT_EQ(drawnSelected(bar), row.expected) << row.name;
    }
}

// The first column of `image` that holds a drawn pixel, or -1.
int firstDrawnColumn(const QImage& image) {
    // Columns form the outer loop, so the first hit is the leftmost drawn column, whatever its
    // row.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 0) return x;
        }
    }
    return -1;
}

TEST(SideBarComponent, EveryIconStandsFourPointsInsideTheStylesPadding) {
    SideBarModel model;
    SideBarComponent bar;
    bar.setProps(model.props(std::nullopt));
    bar.resize(SideBarComponent::width, 420);
    bar.show();
    const auto items = sideBarMenuItems();
    // Stops here when the counts differ, because the loop indexes both lists with the same i.
    ASSERT_EQ(items.size(), std::size(entryNames));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(entryNames[i]);
        QAbstractButton* button = entry(bar, entryNames[i]);
        ASSERT_NE(button, nullptr);
        // The entry without its background: only the icon and the title are drawn.
        QImage drawn(button->size(), QImage::Format_ARGB32);
        // A new QImage holds uninitialised memory. Without this fill the search for the first
        // non-transparent pixel could hit leftovers.
        drawn.fill(Qt::transparent);
        button->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        // Fits the icon into 22 by 22 with its proportions kept: a natural size of 44 by 22
        // becomes 22 by 11.
        const QSize iconSize = AssetCatalog::naturalSize(items[i].image).scaled(22, 22, Qt::KeepAspectRatio);
        // The icon may have blank columns of its own at the left, so they are measured here and
        // added to the expected place. With its first drawn pixel in column 2, the entry must
        // start drawing in column 8 + 4 + 2 = 14.
        const QImage icon = AssetCatalog::pixmap(items[i].image, iconSize, QColor(Qt::white)).toImage();
        // The main style's padding of 8, then the icon's own 4 on its leading side.
        EXPECT_EQ(firstDrawnColumn(drawn), 8 + 4 + firstDrawnColumn(icon));
    }
}

TEST(SideBarComponent, ClicksWriteTheEntrysRouteAndHelpWritesNothing) {
    SideBarModel model;
    SideBarComponent bar;
    bar.setProps(model.props(Route::titles()));
    bar.resize(SideBarComponent::width, 420);
    bar.show();
    // The props aren't renewed between clicks, so titles is still the selected entry when it is
    // clicked, and its route is written all the same. Help adds nothing to the list.
    for (const char* name : {"sideBar_buttonForInformation", "sideBar_buttonForTitles", "sideBar_buttonForHelp"}) {
        QTest::mouseClick(entry(bar, name), Qt::LeftButton);
    }
    EXPECT_EQ(model.written, (std::vector<std::string>{"settings", "titles"}));
    // Each click ends text editing one turn later; let that turn pass here, not in the next test.
    QApplication::processEvents();
}

TEST(SideBarComponent, WithoutAHelpAddressTheHelpEntryIsDisabledAndSaysWhy) {
    SideBarModel model;
    SideBarComponent bar;
    bar.setProps(model.props(std::nullopt, false));
    // The button is looked up once and read again after the second setProps, so an update has to
    // change the existing button and not replace it.
    QAbstractButton* help = entry(bar, "sideBar_buttonForHelp");
    EXPECT_FALSE(help->isEnabled());
    EXPECT_FALSE(help->toolTip().isEmpty());
    bar.setProps(model.props(std::nullopt, true));
    EXPECT_TRUE(help->isEnabled());
    EXPECT_TRUE(help->toolTip().isEmpty());
}

TEST(SideBarComponent, AClickEndsTextEditingOneTurnLater) {
    SideBarModel model;
    QWidget window;
    // The layout belongs to the window, and adding widgets to it makes them the window's children,
    // which frees them with the window.
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    auto* bar = new SideBarComponent;
    layout->addWidget(field);
    layout->addWidget(bar);
    bar->setProps(model.props(std::nullopt));
    window.resize(300, 500);
    window.show();
    // A widget has keyboard focus only inside the active window, so the window is activated before
    // the field asks for focus.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    QTest::mouseClick(entry(*bar, "sideBar_buttonForEffects"), Qt::LeftButton);
    // The route is already written when the click returns; only the end of editing waits for the
    // next turn of the event loop.
    EXPECT_EQ(model.written, (std::vector<std::string>{"effects"}));
    QApplication::processEvents();
    EXPECT_FALSE(field->hasFocus());
}

// Looks up both pictures of each item, plain and filled, and prints the missing name on failure.
TEST(SideBarMenuIcons, EveryIconIsInTheAssetCatalog) {
    for (const auto& item : sideBarMenuItems()) {
        EXPECT_TRUE(AssetCatalog::contains(item.image)) << item.image;
        EXPECT_TRUE(AssetCatalog::contains(item.imageFilled)) << item.imageFilled;
    }
}

TEST(SideBarContainer, WritesTheSelectionAndFollowsOtherScreensWrites) {
    roottest::FakeServices services;
    const auto main = unaflow::QtMainExecutor::create();
    const auto pool = std::make_shared<unaflow::ThreadPool>(2);
    auto store = unaflow::EnvironmentStore<AppState>::create(AppState(services.services()), {}, unaflow::StoreRuntime{main, pool, nullptr});
    SideBarContainer container(store);
    container.resize(SideBarComponent::width, 420);
    container.show();
    // Reads the state anew at each call and gives an empty text while nothing is selected, so it
    // can be polled without testing the optional first.
    const auto selected = [&] {
        const auto item = store->state()->rootForm.selectedMenuItem;
        return item ? item->value.id() : std::string();
    };
    QAbstractButton* titles = nullptr;
    // The condition also assigns `titles`, so the pointer is set once the wait succeeds. The
    // assert keeps the click below from using a null button.
    ASSERT_TRUE(testsupport::pumpUntil(main.get(), [&] { return (titles = entry(container, "sideBar_buttonForTitles")) != nullptr; }));
    QTest::mouseClick(titles, Qt::LeftButton);
    ASSERT_TRUE(testsupport::pumpUntil(main.get(), [&] { return selected() == "titles"; }));
    EXPECT_EQ(store->state()->rootForm.reservedMenuItem->value.id(), "titles");
    // Another screen (the catalog choosing a plugin type) writes the selection.
    store->binding(&AppState::rootForm, RootFormFields::selectedMenuItem()).set(MenuItem::Id{Route::effects()});
    // The write reaches the widget through the store's update, not within the call, so the drawn
    // result is polled while the main executor is pumped.
    ASSERT_TRUE(testsupport::pumpUntil(main.get(), [&] { return drawnSelected(*container.component()) ==
                                                               std::vector<std::string>{"sideBar_buttonForEffects"}; }));
}

}  // namespace
}  // namespace tessaloom
