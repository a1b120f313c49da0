// The two progress bars: where the fill ends, what the size row prints, and PNGs of both under
// <build>/tests/Code/Common/CustomViewsWidgets/progress/ for a person to look at.
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include "Code/Common/CustomViews/UI/DownloadProgressView.h"
#include "Code/Common/CustomViews/UI/GradientProgressView.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"

namespace tessaloom {
namespace {

// Paints bars into images and judges them by their pixels: one helper renders a bar at this width,
// another counts the fill-coloured columns, and the tests compare counts or single colours with
// what a progress value should give. At 200 columns, one percent of progress is two columns. The
// download view is checked through its labels, found by object name, and through the bar inside
// it. The last test puts both views on one board and saves the picture.
constexpr int probeWidth = 200;

QImage renderBar(double progress) {
    GradientProgressView bar(progress);
    bar.resize(probeWidth, GradientProgressView::barHeight);
    // On a transparent image, so the track's own opacity can be read back.
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which the default flags would paint
    // over the transparent image and so hide the track's own opacity. The bar need not be shown to
    // be rendered.
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The fill is violet to magenta: strong red and blue, little green; the track is a faint grey.
bool isFill(QColor c) { return c.blue() > 180 && c.red() > 100 && c.green() < 90 && c.alpha() > 200; }

// Samples the middle row, where rounded corners take away least. It counts matching columns
// wherever they are, so it also works for a fill that does not start at the left.
int filledColumns(const QImage& image) {
    int filled = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (isFill(image.pixelColor(x, image.height() / 2))) ++filled;
    }
    return filled;
}

TEST(GradientProgressViewTest, TheFillCoversTheClampedShareOfTheWidth) {
    // Values outside 0 to 1 are expected at the nearer end. NaN is neither below 0 nor above 1, so
    // range comparisons alone do not catch it; it must draw as empty.
    const struct {
        double progress;
        int filled;
    } cases[] = {{0.0, 0}, {0.5, probeWidth / 2}, {1.0, probeWidth},
                 {-0.4, 0}, {1.8, probeWidth}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        // Rounded ends blend a column or two with the track.
        EXPECT_NEAR(filledColumns(renderBar(c.progress)), c.filled, 3) << c.progress;
    }
}

TEST(GradientProgressViewTest, TheFillRunsFromVioletAtTheLeadingEdgeToMagentaAtTheTrailingEdge) {
    const QImage image = renderBar(1.0);
    // Both samples sit four columns in from their end, at 4 and 195 of 0 to 199, clear of the
    // rounded corners. The gradient has moved about 2% there, which the tolerance of 8 covers.
    const QColor leading = image.pixelColor(4, 2);
    const QColor trailing = image.pixelColor(probeWidth - 5, 2);
    EXPECT_NEAR(leading.red(), 0x81, 8);
    EXPECT_NEAR(trailing.red(), 0xC5, 8);
    EXPECT_GT(leading.blue(), 0xF0);
    EXPECT_GT(trailing.blue(), 0xF0);
}

TEST(GradientProgressViewTest, TheEmptyTrackIsFaintGrey) {
    const QColor track = renderBar(0).pixelColor(probeWidth / 2, 2);
    EXPECT_NEAR(track.alphaF(), 0.3, 0.02);
    // ARGB32 stores colour without multiplying it by alpha, so the grey reads back at full
    // strength although the track is only 0.3 opaque.
    EXPECT_NEAR(track.red(), 0x8E, 4) << "the palette's grey, 8E8E93";
    EXPECT_NEAR(track.blue(), 0x93, 4);
}

// Gives null for an unknown name, and the callers use the result directly, so the names must match
// the view's object names.
const QLabel* label(const QWidget& view, const char* name) {
    return view.findChild<QLabel*>(QString::fromLatin1(name));
}

TEST(DownloadProgressViewTest, PrintsDownloadedAndTotalAndGoesIndeterminateWithoutATotal) {
    // The fields are the fraction, the megabytes downloaded and the total. From 1024 MB the text
    // changes unit, so that total prints as 1.0 GB.
    DownloadProgressView view(DownloadProgress{0.25, 256, 1024});
    EXPECT_EQ(label(view, "downloadProgressDownloaded")->text(), "256.0 MB");
    EXPECT_EQ(label(view, "downloadProgressTotal")->text(), "1.0 GB");
    EXPECT_FALSE(view.bar()->isIndeterminate());
    EXPECT_DOUBLE_EQ(view.bar()->progress(), 0.25);
    EXPECT_EQ(view.bar()->width(), DownloadProgressView::barWidth);

    // A total of 0 means the size is unknown: the bar ignores the fraction and the total's label
    // is hidden.
    view.setProgress(DownloadProgress{0, 37.5, 0});
    EXPECT_TRUE(view.bar()->isIndeterminate());
    const int running = filledColumns(view.bar()->grab().toImage());
    EXPECT_GT(running, 0) << "an indeterminate bar still shows something moving";
    EXPECT_LT(running, DownloadProgressView::barWidth / 2);
    EXPECT_EQ(label(view, "downloadProgressDownloaded")->text(), "37.5 MB");
    // The view is never shown, so isVisible() would be false for every label; isHidden() tells
    // whether this one was hidden explicitly.
    EXPECT_TRUE(label(view, "downloadProgressTotal")->isHidden());

    // The same view gets a total again, which must undo both the indeterminate bar and the hidden
    // label.
    view.setProgress(DownloadProgress{0.5, 70, 140});
    EXPECT_FALSE(view.bar()->isIndeterminate());
    EXPECT_FALSE(label(view, "downloadProgressTotal")->isHidden());
    EXPECT_EQ(label(view, "downloadProgressTotal")->text(), "140.0 MB");
}

TEST(ProgressViewsPictures, RenderEveryStateOnTheDarkBackground) {
    QWidget board;
    board.setAutoFillBackground(true);
    QPalette palette = board.palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    palette.setColor(QPalette::WindowText, qColor("grey70"));
    board.setPalette(palette);
    auto* column = new QVBoxLayout(&board);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    auto caption = [&](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), &board);
        label->setFont(Font::caption1());
        column->addWidget(label);
    };
    for (double progress : {0.0, 0.05, 0.5, 1.0, -1.0, std::nan("")}) {
        // The temporary byte array lives until the call ends, and caption copies the text into a
        // QString before that.
        caption(QString::asprintf("gradient %.2f", progress).toLatin1().constData());
        auto* bar = new GradientProgressView(progress, &board);
        // This fixed width is what the check on the saved image's width rests on.
        bar->setFixedWidth(300);
        column->addWidget(bar);
    }
    caption("download 512.5 of 1536 MB");
    column->addWidget(new DownloadProgressView(DownloadProgress{512.5 / 1536, 512.5, 1536}, &board));
    caption("download 0.4 of 75 MB");
    // 0.4 of 75 MB is about half a percent, a fill close to nothing.
    column->addWidget(new DownloadProgressView(DownloadProgress{0.4 / 75, 0.4, 75}, &board));
    caption("download of unknown size, 37.5 MB so far");
    column->addWidget(new DownloadProgressView(DownloadProgress{0, 37.5, 0}, &board));

    board.adjustSize();
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/progress");
    QDir().mkpath(folder);
    const QImage image = board.grab().toImage();
    ASSERT_TRUE(image.save(folder + QStringLiteral("/progress_views.png")));
    EXPECT_GE(image.width(), 300);
}

}  // namespace
}  // namespace tessaloom
