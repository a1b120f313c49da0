// The text details sheet: the text is shown verbatim, the sheet keeps its bounds, a long text scrolls,
// and PNGs of a short and a very long text under <build>/tests/Code/Common/CustomViewsWidgets/plugin/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "Code/Common/CustomViews/UI/TextDetailsView.h"
#include "Code/Common/UI/CloseButton.h"

namespace tessaloom {
namespace {

// The sample holds both Markdown and HTML marks, so a label that guessed its format would render
// or drop some of them. Comparing text() alone would miss that, which is why the PlainText format
// is checked as well.
TEST(TextDetailsViewTest, ShowsTheTextVerbatimOnlyOnceShown) {
    const QString text = QStringLiteral("**bold**\n<b>x</b>");
    TextDetailsView view(text, [] {});
    // isVisible() is false for a child of any window not yet shown, so it would prove nothing
    // here. isVisibleTo() asks whether the label would appear if the view were shown, and so
    // catches a label that is not hidden on its own account.
    EXPECT_FALSE(view.textLabel()->isVisibleTo(&view)) << "nothing but the header before the first appearance";
    view.show();
    ASSERT_TRUE(view.textLabel()->isVisible());
    EXPECT_EQ(view.textLabel()->text(), text);
    EXPECT_EQ(view.textLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(view.textLabel()->openExternalLinks());
}

TEST(TextDetailsViewTest, SheetBoundsAndTheCloseButton) {
    const struct {
        QString text;
        bool textShown;
    } cases[] = {
        {QStringLiteral("Short."), true},
        {QString(), false},  // only the close button
        {QStringLiteral("A long line that wraps. ").repeated(2000), true},
    };
    for (const auto& c : cases) {
        int dismissed = 0;
        // The callback holds a reference to dismissed, so the counter is declared before the view
        // and outlives it. It counts instead of setting a flag, so a click that dismissed twice
        // would fail too.
        TextDetailsView view(c.text, [&] { ++dismissed; });
        view.show();
        view.adjustSize();
        // The size change leaves layout work pending; the positions and sizes measured below are
        // right only once it has run.
        QApplication::processEvents();
        EXPECT_GE(view.width(), TextDetailsView::minimumSheetWidth);
        EXPECT_LE(view.height(), TextDetailsView::maximumSheetHeight);
        EXPECT_EQ(view.textLabel()->isVisible(), c.textShown);
        // mapTo() gives the button's corner in sheet coordinates however deeply it is nested. Both
        // values under 40 pin it to the top left.
        const QPoint closeAt = view.closeButton()->mapTo(&view, QPoint(0, 0));
        EXPECT_LT(closeAt.x(), 40);
        EXPECT_LT(closeAt.y(), 40);
        QTest::mouseClick(view.closeButton(), Qt::LeftButton, {}, view.closeButton()->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(dismissed, 1);
    }
}

TEST(TextDetailsViewTest, ALongTextScrollsToItsLastLine) {
    const QString text = QStringLiteral("A line of a long description.\n").repeated(300).append(QStringLiteral("The end."));
    TextDetailsView view(text, [] {});
    view.show();
    // The size hint is applied directly because adjustSize() also limits a window by the screen,
    // which could hide whether the hint itself stops at the maximum height.
    view.resize(view.sizeHint());
    QApplication::processEvents();
    EXPECT_EQ(view.height(), TextDetailsView::maximumSheetHeight);
    QScrollBar* bar = view.textScroller()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the text is taller than the sheet, so it scrolls";
    QWidget* viewport = view.textScroller()->viewport();
    // A lambda, because the label moves inside the viewport as the bar moves: the same measurement
    // is taken before and after scrolling.
    const auto bottomOfText = [&] { return view.textLabel()->mapTo(viewport, QPoint(0, view.textLabel()->height())).y(); };
    EXPECT_GT(bottomOfText(), viewport->height()) << "at first the end is below the sheet";
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_LE(bottomOfText(), viewport->height()) << "scrolled down, the last line is in view";
    EXPECT_GE(view.closeButton()->mapTo(&view, QPoint(0, 0)).y(), 0) << "the header stays";

    // A short text needs no scrolling and gets a sheet of its own height.
    TextDetailsView shortView(QStringLiteral("Short."), [] {});
    shortView.show();
    shortView.resize(shortView.sizeHint());
    QApplication::processEvents();
    // A scroll range of 0 means that the whole text fits.
    EXPECT_EQ(shortView.textScroller()->verticalScrollBar()->maximum(), 0);
    EXPECT_LT(shortView.height(), 300);
}

TEST(TextDetailsViewPictureTest, RendersShortAndVeryLongTexts) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/plugin");
    QDir().mkpath(folder);
    // The long text is 12 sentences and a blank line, repeated 12 times: 144 sentences in 12
    // paragraphs.
    const struct {
        const char* file;
        QString text;
    } sheets[] = {
        {"text_details_short.png", QStringLiteral("**bold**\n<b>x</b>\nA plugin that adds titles.")},
        {"text_details_long.png",
         QStringLiteral("Paragraph of a very long description that keeps going and going. ").repeated(12)
             .append(QStringLiteral("\n\n")).repeated(12)},
    };
    for (const auto& sheet : sheets) {
        TextDetailsView view(sheet.text, [] {});
        view.show();
        // The view is asked for 800 pixels of height whatever its limit is; the check on the saved
        // image then shows that the limit held.
        view.resize(640, 800);
        QTest::qWait(50);
        QApplication::processEvents();
        const QImage image = view.grab().toImage();
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(sheet.file)));
        EXPECT_LE(image.height(), TextDetailsView::maximumSheetHeight);
    }
}

}  // namespace
}  // namespace tessaloom
