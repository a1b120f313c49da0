/*
 * Exercises small helpers that wrap widgets, pick between builders or turn HTML into a text
 * document. The widget tests build real widgets and judge them by returned pointers, geometry,
 * synthetic clicks and rendered pixels, so a QApplication must exist before they run. Where a
 * helper creates a wrapper, the test holds it in a unique_ptr and hands over the content as a bare
 * pointer. The builder tests count calls to show which callbacks ran and how often.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "ViewKit/ConvertHtml.h"
#include "ViewKit/EdgeInsets.h"
#include "ViewKit/IfLetView.h"
#include "ViewKit/IfLetViewPlaceholder.h"
#include "ViewKit/ViewComposition.h"

namespace {

TEST(ViewCompositionTest, ConditionalHelpersCallOnlyTheBranchTaken) {
    QLabel label;
    QLabel wrapped;
    int transforms = 0;
    int conditions = 0;
    auto transform = [&](QWidget*) -> QWidget* {
        ++transforms;
        return &wrapped;
    };
    // A condition that is false, or an empty optional, must hand back the very same pointer, so
    // comparing addresses shows which branch ran. Only the second call takes the transform, hence
    // the final count of 1.
    EXPECT_EQ(basekit::if_(&label, false, transform), &label);
    EXPECT_EQ(basekit::if_(&label, [&] { return ++conditions > 0; }, transform), &wrapped);
    EXPECT_EQ(conditions, 1);
    EXPECT_EQ(basekit::if_(&label, false, transform, [](QWidget* view) { return view; }), &label);
    EXPECT_EQ(basekit::ifLet(&label, std::optional<int>(), [&](QWidget*, int) -> QWidget* { return transform(nullptr); }), &label);
    EXPECT_EQ(transforms, 1);
}

TEST(ViewCompositionTest, AClickInAnEmptyCornerOfAPlainButtonRunsItsAction) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel("Row"), 0, Qt::AlignCenter);
    int clicks = 0;
    std::unique_ptr<basekit::PlainButton> button(basekit::embedInPlainButton(content, [&] { ++clicks; }));
    button->resize(300, 80);
    button->show();
    // The label is centred in a 300 x 80 button, so (2, 2) hits the empty space around it.
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(2, 2));
    // mouseClick sends the event straight to the widget it is given, so the child under the centre
    // is looked up first to check that a click on the content also reaches the button. childAt
    // passes over children that are transparent for mouse events, and then the button itself is
    // clicked.
    QTest::mouseClick(button->childAt(QPoint(150, 40)) ? button->childAt(QPoint(150, 40)) : button.get(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST(ViewCompositionTest, ClearBackgroundDrawsNothingButTakesTheClick) {
    QWidget parent;
    parent.resize(100, 100);
    auto* row = basekit::clickableClearBackground(new QWidget(&parent));
    row->setGeometry(0, 0, 100, 100);
    parent.show();
    QImage image(100, 100, QImage::Format_ARGB32);
    // The image starts black and only the widget's own background is rendered onto it. Any fill
    // the row painted would change the pixel at the centre.
    image.fill(Qt::black);
    QPainter painter(&image);
    row->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::black));
    // The hit test works on shown windows, which is why the parent is shown first. The row has to
    // be found although it paints nothing.
    EXPECT_EQ(QApplication::widgetAt(parent.mapToGlobal(QPoint(50, 50))), row);
}

TEST(ViewCompositionTest, ShortScrollContentFillsTheViewportWithoutIndicators) {
    auto* label = new QLabel("short");
    std::unique_ptr<basekit::ScrollEmbed> scroll(basekit::embedInScroll(label, Qt::AlignBottom));
    scroll->resize(200, 300);
    scroll->show();
    // Lets the pending layout and resize events run. Before that the sizes and positions read
    // below would not be settled.
    QApplication::processEvents();
    EXPECT_GE(scroll->widget()->height(), scroll->viewport()->height());
    EXPECT_GT(label->y(), scroll->viewport()->height() / 2) << "placed by the bottom alignment";
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

    auto* tall = new QWidget;
    tall->setMinimumHeight(1000);
    std::unique_ptr<basekit::ScrollEmbed> scrolling(basekit::embedInScroll(tall));
    scrolling->resize(200, 300);
    scrolling->show();
    QApplication::processEvents();
    // With content 1000 high in a view of 300, the range comes to roughly 700. The hidden bar
    // still holds that range, so hiding it must not switch scrolling off.
    EXPECT_GT(scrolling->verticalScrollBar()->maximum(), 0) << "taller content scrolls";
    EXPECT_FALSE(scrolling->verticalScrollBar()->isVisible());
}

TEST(ViewCompositionTest, APlaceholderIsAlwaysBuiltAndShownByOpacity) {
    int built = 0;
    // The flag is false here, yet the builder must run once during construction and not wait until
    // the placeholder is needed.
    std::unique_ptr<basekit::PlaceholderStack> stack(basekit::placeholder(new QLabel("content"), false, Qt::AlignCenter, [&] {
        ++built;
        return new QLabel("loading");
    }));
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(stack->showsPlaceholder());
    // isVisible is true only when the ancestors are shown too, so the stack has to be shown before
    // the placeholder is asked.
    stack->show();
    EXPECT_TRUE(stack->placeholderView()->isVisible()) << "laid out, only transparent";
    stack->setShowsPlaceholder(true);
    EXPECT_TRUE(stack->showsPlaceholder());
}

TEST(ViewCompositionTest, InsetsFramesAndImageFit) {
    // The four values run top, side, bottom, side: vertical fills the first and third, horizontal
    // the second and fourth.
    EXPECT_EQ(basekit::EdgeInsets::vertical(5), (basekit::EdgeInsets{5, 0, 5, 0}));
    EXPECT_EQ(basekit::EdgeInsets::horizontal(5), (basekit::EdgeInsets{0, 5, 0, 5}));
    EXPECT_EQ(basekit::EdgeInsets::topOnly(5), (basekit::EdgeInsets{5, 0, 0, 0}));
    EXPECT_EQ(basekit::EdgeInsets::zero(), basekit::EdgeInsets{});

    std::unique_ptr<QWidget> box(basekit::frame(new QLabel("x"), 40));
    // One length serves for both directions, and equal minimum and maximum sizes keep a layout
    // from stretching or shrinking the box.
    EXPECT_EQ(box->minimumSize(), QSize(40, 40));
    EXPECT_EQ(box->maximumSize(), QSize(40, 40));

    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    basekit::ImageView image(wide);
    // Fitting takes the smaller ratio, 100/200 = 0.5, which gives 100 x 50 and a top offset of
    // (100 - 50) / 2 = 25. Filling takes the larger, 100/100 = 1, so the image stays 200 x 100 and
    // starts at (100 - 200) / 2 = -50, running over by 50 on the left and right.
    EXPECT_EQ(image.aspectFit()->targetRect(QRectF(0, 0, 100, 100)), QRectF(0, 25, 100, 50));
    EXPECT_EQ(image.aspectFill()->targetRect(QRectF(0, 0, 100, 100)), QRectF(-50, 0, 200, 100));

    // Goes back to fitting, since the call above left the view filling. The image then covers rows
    // 25 to 75, so the centre pixel lies on it, and blue there means the tint replaced the red
    // source.
    image.aspectFit()->tinted(Qt::blue);
    image.resize(100, 100);
    const QImage drawn = image.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(50, 50), QColor(Qt::blue)) << "the template rendering takes the tint";
}

TEST(ViewCompositionTest, ImageButtonKeepsTheImagesColoursWhenDisabled) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    int pressed = 0;
    std::unique_ptr<QToolButton> button(basekit::imageButton(image, [&] { ++pressed; }));
    button->click();
    EXPECT_EQ(pressed, 1);
    // Qt greys an icon for the disabled state unless it is given a pixmap for that state, so the
    // exact source colour has to be asked for in this mode.
    const QImage disabled = button->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.pixelColor(8, 8), QColor(200, 30, 30));
}

TEST(IfLetViewTest, BuildersRunAfreshOnlyForTheirBranch) {
    int contents = 0;
    int placeholders = 0;
    basekit::IfLetView<int, std::string> absent{std::nullopt, [&](const int&) {
                                                    ++contents;
                                                    return std::string("content");
                                                }};
    EXPECT_EQ(absent.body(), "");
    EXPECT_EQ(contents, 0);

    basekit::IfLetViewPlaceholder<int, std::string> view{
        5, [&](const int& v) { ++contents; return "content " + std::to_string(v); },
        [&] { ++placeholders; return std::string("placeholder"); }};
    auto body = view.body();
    EXPECT_TRUE(body.isTrueContent());
    EXPECT_EQ(body.trueContent(), "content 5");
    // The body is not kept between calls: the next one uses the builder stored at that moment.
    view.content = [](const int&) { return std::string("replaced"); };
    EXPECT_EQ(view.body().trueContent(), "replaced");
    EXPECT_EQ(placeholders, 0);

    // The copied placeholder builder still refers to the same counter, so building the placeholder
    // here raises it from 0 to 1.
    basekit::IfLetViewPlaceholder<int, std::string> empty{std::nullopt, view.content, view.placeholder};
    EXPECT_EQ(empty.body().falseContent(), "placeholder");
    EXPECT_EQ(placeholders, 1);
}

TEST(ConvertHtmlTest, ReadsStylesAndEntitiesAndLoadsNothing) {
    // The image points at a file in the source tree, so a missing resource later means that the
    // converter did not load it. The text is compared by its start only, which leaves open what
    // the image itself leaves behind.
    auto document = basekit::convertHtml("<p>plain <b>bold</b> &amp; more <img src=\"" TESSALOOM_SOURCE_DIR "/README.md\"></p>");
    ASSERT_NE(document, nullptr);
    const QString text = document->toPlainText();
    EXPECT_TRUE(text.startsWith("plain bold & more")) << text.toStdString();

    // The run "bold" carries the bold weight, "plain" does not.
    const QTextBlock block = document->firstBlock();
    bool sawBold = false;
    // A fragment is a run of text with a single format, so the bold word comes out as a fragment
    // of its own. sawBold stays false both when that fragment is missing and when its weight is
    // wrong.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.text() == "bold") sawBold = fragment.charFormat().fontWeight() == QFont::Bold;
        if (fragment.text().startsWith("plain")) {
            EXPECT_NE(fragment.charFormat().fontWeight(), QFont::Bold);
        }
    }
    EXPECT_TRUE(sawBold);
    EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(TESSALOOM_SOURCE_DIR "/README.md")).isValid());

    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue one, so the input is refused
    // with null. Empty input is valid and gives a document.
    EXPECT_EQ(basekit::convertHtml(std::string_view("\xC3\x28", 2)), nullptr);
    EXPECT_NE(basekit::convertHtml(""), nullptr);
}

}  // namespace
