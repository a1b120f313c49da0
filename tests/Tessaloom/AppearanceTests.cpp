/*
 * Checks the look applyDarkAppearance gives the whole QApplication: style, palette, font, focus
 * ring, menus and scroll bars. Some tests read colours, fonts and metrics straight from Qt; others
 * show real widgets, grab them into images and count pixels of one exact colour, saving the grabs
 * as PNGs under TESSALOOM_BINARY_DIR. Style, palette and font are application-wide, so a test that
 * needs the dark look applies it itself rather than relying on an earlier one. Two small helpers
 * convert colours between the kit's form and QColor.
 */
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

#include <gtest/gtest.h>

#include "BaseKit/S3MediaResource.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitStyle.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Code/Common/UIKit/Contrast.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Tessaloom/ScreenScale.h"

namespace tessaloom {
namespace {

// Channels are fractions from 0 to 1, not 0 to 255: a red of 0.5 reads back from QColor::red() as
// 128.
QColor qt(const captions::Color& color) {
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

TEST(DarkAppearance, IsFusionWithTheKitsColours) {
    // Copied before the dark look replaces it, so that the last line can put it back.
    const QPalette saved = QApplication::palette();
    applyDarkAppearance();
    // Fusion underneath, with the kit's focus frames over it.
    auto* kitStyle = qobject_cast<QProxyStyle*>(QApplication::style());
    // The cast gives null when the application's style is no proxy style; stopping here keeps the
    // next line from dereferencing it.
    ASSERT_NE(kitStyle, nullptr);
    EXPECT_EQ(kitStyle->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), qt(NamedColors::tlBackground()));
    EXPECT_EQ(palette.color(QPalette::WindowText), qt(NamedColors::white()));
    EXPECT_EQ(palette.color(QPalette::Highlight), qt(NamedColors::tlPrimary()));
    // The calls above name no colour group and read the palette's current one; the disabled colour
    // has to be asked for by its group.
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), qt(NamedColors::grey50()));
    // Dark means light text on a dark window.
    EXPECT_LT(palette.color(QPalette::Window).lightness(), 64);
    // Lightness runs from 0 to 255, so the window must lie in the darkest quarter and the text in
    // the lightest.
    EXPECT_GT(palette.color(QPalette::Text).lightness(), 192);
    // Message boxes are raised above the window's background.
    QMessageBox box;
    // Qt polishes a widget when it is first shown. Forcing it here lets the box take its final
    // palette without appearing on screen.
    box.ensurePolished();
    EXPECT_EQ(box.palette().color(QPalette::Window), qt(NamedColors::grey5()));
    QApplication::setPalette(saved);
}

// The reverse of qt(), for handing palette colours to contrastRatio.
captions::Color kit(const QColor& color) { return {color.redF(), color.greenF(), color.blueF(), color.alphaF()}; }

TEST(DarkAppearance, EveryTextRoleReadsOnItsBackground) {
    struct Row {
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    };
    // Each text role is paired with the background it is drawn on; Text appears twice because
    // alternate rows have a background of their own.
    const Row rows[] = {
        {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase}, {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::Link, QPalette::Base}, {QPalette::PlaceholderText, QPalette::Base},
    };
    // Both palettes are read directly, so nothing needs applying first: 2 palettes, 8 pairs and 2
    // groups make 32 checks.
    for (const QPalette& palette : {darkPalette(), dialogPalette()}) {
        for (const auto& row : rows) {
            const auto background = kit(palette.color(QPalette::Active, row.background));
            EXPECT_GE(contrastRatio(kit(palette.color(QPalette::Active, row.text)), background), textContrast)
                << row.text << " on " << row.background;
            // Disabled text is measured against the disabled background and held to shapeContrast
            // instead of textContrast.
            EXPECT_GE(contrastRatio(kit(palette.color(QPalette::Disabled, row.text)),
                                    kit(palette.color(QPalette::Disabled, row.background))),
                      shapeContrast)
                << "disabled " << row.text << " on " << row.background;
        }
    }
}

TEST(DarkAppearance, TheApplicationFontIsTheKitsBodyFace) {
    const QFont saved = QApplication::font();
    applyDarkAppearance();
    const QFont font = QApplication::font();
    EXPECT_EQ(font.family(), Font::body().family());
    // At 96 pixels and 72 points to the inch, a pixel is 0.75 points: 16 pixels become 12 points.
    // A font sized in pixels reports a point size of -1, so this also proves the application font
    // was set in points.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), Font::body().pixelSize() * 0.75) << "stock widgets scale it by its point size";
    // QFont::family() is only the name asked for, while QFontInfo tells which face was matched.
    // That can be the kit's only if its fonts were registered.
    if (kitFontsRegistered()) {
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Source Sans Pro"));
    }
    QApplication::setFont(saved);
}

TEST(ScreenScale, TheMediaResourcesAskThePrimaryScreen) {
    installScreenScaleProvider();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(primaryScreenScale(), screen->devicePixelRatio());
    EXPECT_DOUBLE_EQ(basekit::S3MediaResource::screenScale(), screen->devicePixelRatio());
    // The provider is static and outlives the test, so an empty one replaces it.
    basekit::S3MediaResource::setScreenScaleProvider({});
}

// How many pixels of `image` are the focus accent.
int focusPixels(const QImage& image) {
    // rgb() gives an opaque value and the comparison is exact, so pixels blended with the
    // background at antialiased edges are not counted.
    const QRgb accent = qt(NamedColors::tetriary()).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == accent ? 1 : 0;
    }
    return count;
}

TEST(DarkAppearance, KeyboardFocusIsOneRingInTheFocusAccent) {
    applyDarkAppearance();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(QStringLiteral("text"));
    auto* kitButton = new StyledButton(MainButtonStyle{}, QStringLiteral("Continue"));
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("Selected"), QStringLiteral("Other")});
    // Adding the widgets to the window's layout makes them the window's children, which it deletes
    // when it goes out of scope.
    for (QWidget* widget : std::initializer_list<QWidget*>{field, kitButton, list}) layout->addWidget(widget);
    window.resize(300, 260);
    window.show();
    // A widget holds keyboard focus only while its window is active, so being visible would not be
    // enough.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto ringOf = [](QWidget* widget) {
        // Moving the focus here also takes it from the widget measured before. Events are then
        // processed so that the change has arrived when the widget is grabbed.
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage image = widget->grab().toImage();
        image.save(QStringLiteral(TESSALOOM_BINARY_DIR "/focus-") + widget->metaObject()->className() + QStringLiteral(".png"));
        return focusPixels(image);
    };
    // Activating a window can focus its first field, so focus is cleared to get a baseline without
    // a ring.
    field->clearFocus();
    EXPECT_EQ(focusPixels(field->grab().toImage()), 0) << "no ring without focus";
    EXPECT_GT(ringOf(field), 40) << "a focused field has the ring";
    EXPECT_GT(ringOf(kitButton), 40) << "a focused kit button has the ring";

    // A list whose current row is also selected: the selection marks it, no second frame.
    list->setCurrentRow(0);
    // The limit is the one the focused field and button must exceed, so a few stray accent pixels
    // do not fail the list.
    EXPECT_LT(ringOf(list), 40);
    window.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/focus-frames.png"));
}

TEST(DarkAppearance, DisabledMenuTextIsDrawnOnce) {
    applyDarkAppearance();
    QMenu menu;
    menu.addAction(QStringLiteral("Enabled item"));
    menu.addAction(QStringLiteral("Disabled item"))->setEnabled(false);
    // popup() returns at once, where exec() would block the test until the menu closed.
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage image = menu.grab().toImage();
    image.save(QStringLiteral(TESSALOOM_BINARY_DIR "/menu-disabled.png"));
    // Fusion etches disabled text with the palette's Light colour one pixel off: none of it here.
    const QColor light = QApplication::palette().color(QPalette::Disabled, QPalette::Light);
    EXPECT_EQ(light.alpha(), 0);
    // A fully transparent colour leaves no pixels to look for, so the search uses the Active
    // group's Light.
    const QRgb active = QApplication::palette().color(QPalette::Active, QPalette::Light).rgb();
    const QRect lower = menu.actionGeometry(menu.actions().at(1));
    int etched = 0;
    // QRect's bottom and right are still inside it, hence <=: a top of 30 and a height of 20 give
    // a bottom of 49.
    for (int y = lower.top(); y <= lower.bottom(); ++y) {
        for (int x = lower.left(); x <= lower.right(); ++x) etched += image.pixel(x, y) == active ? 1 : 0;
    }
    EXPECT_LT(etched, 5) << "an etched copy of the text would be dozens of pixels; a stray antialiased one is not";
    menu.close();
}

TEST(DarkAppearance, ListsScrollWithTheKitsThinBarWithoutArrows) {
    applyDarkAppearance();
    QListWidget list;
    // Sixty rows are far more than 200 pixels of height can show, which brings up the vertical
    // bar.
    for (int row = 0; row < 60; ++row) list.addItem(QStringLiteral("Row %1").arg(row));
    list.resize(240, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QScrollBar* bar = list.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), KitStyle::scrollBarExtent);
    // QScrollBar's own initStyleOption is protected, so the option is filled by hand. The style
    // works out the handle's place and length from the range, page step and position.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    const auto rect = [&](QStyle::SubControl part) { return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar); };
    EXPECT_TRUE(rect(QStyle::SC_ScrollBarAddLine).isEmpty());
    EXPECT_TRUE(rect(QStyle::SC_ScrollBarSubLine).isEmpty());
    EXPECT_EQ(rect(QStyle::SC_ScrollBarSlider).top(), 0) << "at the top, the handle starts at the bar's end";
    // A click below the handle pages down, as with any scroll bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
    // The list started at value 0 with its handle at the top, so a click 4 pixels above the bar's
    // lower end lands below the handle.
    EXPECT_GT(bar->value(), 0);
    list.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/list-scrollbar.png"));
}

TEST(DarkAppearance, TheExtensionArrowsAreFusionsOnceAsked) {
    // The kit's style reads these images only when they are first drawn; they are Fusion's then.
    KitStyle kit;
    // The factory hands ownership to the caller, so the unique_ptr deletes the style.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon deferred = kit.standardIcon(which);
        const QIcon expected = fusion->standardIcon(which);
        ASSERT_FALSE(deferred.isNull()) << which;
        EXPECT_EQ(deferred.availableSizes(), expected.availableSizes()) << which;
        // Asking for a pixmap makes the icon draw itself; the sizes above were compared before
        // that.
        const QImage drawn = deferred.pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(drawn.isNull()) << which;
        EXPECT_EQ(drawn, expected.pixmap(QSize(16, 16)).toImage()) << which;
    }
    // Right to left, the horizontal arrow is Fusion's mirrored one.
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    EXPECT_EQ(kit.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft).pixmap(QSize(16, 16)).toImage(),
              fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft).pixmap(QSize(16, 16)).toImage());
}

}  // namespace
}  // namespace tessaloom
