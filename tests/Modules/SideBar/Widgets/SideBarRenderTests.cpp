/*
 * Draws the side bar once per row, at a fixed size, and saves each picture as a PNG in the binary
 * directory. The one expectation is that the save succeeds, so a changed look doesn't fail the
 * test.
 */
#include <optional>
#include <string>
#include <vector>

#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Modules/SideBar/SideBarMenu.h"
#include "Modules/SideBar/UI/SideBarComponent.h"

namespace tessaloom {
namespace {

using Route = RootRouting::Route;

// The side bar with no selection and with each kind of selection, to sidebar-<state>.png.
TEST(SideBarRender, SavesEverySelectionAsAPicture) {
    registerFonts();
    applyDarkAppearance();
    struct Row {
        const char* name;
        std::optional<Route> selected;
        bool helpAvailable;
    };
    const std::vector<Row> rows = {
        {"none", std::nullopt, true},
        {"main-catalog", Route::mainCatalog(), true},
        {"titles", Route::titles(), true},
        {"information", Route::settings(), true},
        {"search", Route::search("abc"), true},
        {"no-help-page", Route::myLibrary(), false},
    };
    for (const auto& row : rows) {
        SideBarComponent::Props props;
        props.items = sideBarMenuItems();
        // The row without a route skips this line and leaves the property as a new Props has it.
        if (row.selected) props.selectedMenuItem = MenuItem::Id{*row.selected};
        props.selectMenuItem = [](const MenuItem::Id&) {};
        props.isHelpAvailable = row.helpAvailable;
        SideBarComponent bar;
        bar.setProps(props);
        bar.resize(SideBarComponent::width, 420);
        bar.show();
        // Runs the event loop for 50 ms so that pending show, layout and paint events are handled
        // before the grab.
        QTest::qWait(50);
        const QImage image = bar.grab().toImage();
        // The row's name goes into the file name, so two rows with one name would overwrite each
        // other's picture.
        const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/sidebar-%1.png").arg(QString::fromLatin1(row.name));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}

}  // namespace
}  // namespace tessaloom
