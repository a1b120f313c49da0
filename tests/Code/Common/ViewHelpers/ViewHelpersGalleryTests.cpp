// The alignment icons and Qt's font weights, and pictures of the image host and the icons written to
// PNG files under the build folder (<build>/tests/Code/Common/ViewHelpers/gallery/) for a person to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/ImageHostView.h"
#include "Code/Common/UI/QtFontWeight.h"
#include "Code/Common/UI/TextAlignmentIconImage.h"
#include "Code/Common/UIKit/TextAlignmentIcon.h"

namespace tessaloom {
namespace {

TEST(TextAlignmentIconImage, EveryAlignmentHasARealPictureInTheCatalog) {
    // An unknown name still yields a picture, so a non-null result alone would not prove that an
    // icon exists. The same 24 by 24 size is used below, which makes the two images comparable.
    const QImage fallback = AssetCatalog::pixmap("noSuchAlignmentIcon", QSize(24, 24)).toImage();
    for (const auto alignment : captions::TextStyle::allTextAlignments) {
        const std::string name(icon(alignment));
        EXPECT_TRUE(AssetCatalog::contains(name)) << name;
        const QImage picture = iconImage(alignment, QSize(24, 24)).toImage();
        EXPECT_FALSE(picture.isNull()) << name;
        EXPECT_NE(picture, fallback) << name << " draws the missing-picture square";
    }
}

// Nine names cover the steps from 100 to 900. "Book" and an empty name both come out at the
// regular weight, 400.
TEST(QtFontWeight, StyleNamesGiveQtsWeightsOnTheCssScale) {
    // Pinned by number: Qt's enumerators are named one step off the style names.
    const std::vector<std::pair<std::string, int>> cases{
        {"UltraLight", 100}, {"Thin", 200}, {"Light", 300},    {"Regular", 400}, {"Medium", 500},
        {"SemiBold", 600},   {"Bold", 700}, {"Heavy", 800},    {"Black", 900},   {"Book", 400},
        {"", 400},
    };
    for (const auto& [name, weight] : cases) {
        EXPECT_EQ(static_cast<int>(qtFontWeight(name)), weight) << name;
        QFont font;
        font.setWeight(qtFontWeight(name));
        // Reading the weight back from a font shows that QFont keeps the number as given.
        EXPECT_EQ(static_cast<int>(font.weight()), weight) << name;
    }
    EXPECT_EQ(qtFontWeight("UltraLight"), QFont::Thin);
    EXPECT_EQ(qtFontWeight("Thin"), QFont::ExtraLight);
    EXPECT_EQ(qtFontWeight("Heavy"), QFont::ExtraBold);
}

// The build must define TESSALOOM_BINARY_DIR as a quoted string, since it is joined to the literal
// at compile time. mkpath also creates missing parents and accepts a folder that exists; if it
// fails, the save in saveBoard() fails and reports the path.
QString galleryFolder() {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/gallery");
    QDir().mkpath(folder);
    return folder;
}

// A rendered title frame stand-in: dark blue with a white circle in the middle (it shows any stretching)
// and a bar along the top edge (it shows which way up the frame is drawn).
QImage sampleFrame(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 60, 120));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int radius = std::min(width, height) / 3;
    painter.setPen(QPen(Qt::white, std::max(2, radius / 10)));
    painter.drawEllipse(QPoint(width / 2, height / 2), radius, radius);
    painter.fillRect(0, 0, width, std::max(1, height / 12), QColor(240, 160, 40));
    return image;
}

// A host framed by a grey outline on a dark board, so the empty bands beside the image show.
QWidget* framedHost(QWidget* board, QSize size, std::optional<QImage> image) {
    auto* frame = new QWidget(board);
    // Two pixels more each way leave room for the 1-pixel border: a 300 by 300 host sits at (1, 1)
    // in a frame of 302 by 302.
    frame->setFixedSize(size + QSize(2, 2));
    frame->setStyleSheet(QStringLiteral("background: #2b2b2b; border: 1px solid #777;"));
    auto* host = new ImageHostView(frame);
    host->setGeometry(1, 1, size.width(), size.height());
    host->setImage(std::move(image));
    // The board owns the frame and the frame owns the host, so the caller deletes neither.
    return frame;
}

void saveBoard(QWidget& board, const QString& name) {
    // The board is never shown, so it must be brought to the size its layout asks for before the
    // grab.
    board.adjustSize();
    const QImage picture = board.grab().toImage();
    const QString path = galleryFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
}

// The caller owns the board, and the board owns its grid. Callers rely on the layout being a
// QGridLayout, because they cast it back without a check.
QWidget* makeBoard() {
    auto* board = new QWidget;
    board->setAutoFillBackground(true);
    QPalette palette = board->palette();
    palette.setColor(QPalette::Window, QColor(18, 18, 18));
    // Captions added to the board inherit this palette, which keeps them readable on the dark
    // background.
    palette.setColor(QPalette::WindowText, QColor(200, 200, 200));
    board->setPalette(palette);
    auto* grid = new QGridLayout(board);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(12);
    return board;
}

TEST(ViewHelpersGallery, ImageHostFits) {
    std::unique_ptr<QWidget> board(makeBoard());
    auto* grid = static_cast<QGridLayout*>(board->layout());
    struct Cell {
        QString caption;
        QSize host;
        std::optional<QImage> image;
    };
    const std::vector<Cell> cells{
        {QStringLiteral("1920 x 1080 in 300 x 300"), {300, 300}, sampleFrame(1920, 1080)},
        {QStringLiteral("1080 x 1920 in 400 x 160"), {400, 160}, sampleFrame(1080, 1920)},
        {QStringLiteral("no image in 200 x 120"), {200, 120}, std::nullopt},
        {QStringLiteral("1 x 4000 in 120 x 80"), {120, 80}, QImage(1, 4000, QImage::Format_RGB32)},
    };
    int column = 0;
    for (const auto& cell : cells) {
        std::optional<QImage> image = cell.image;
        // The 1-pixel-wide image was made without being filled, so its pixels are undefined until
        // this line. The cells are const, hence the copy above.
        if (image && image->width() == 1) image->fill(Qt::white);
        // Captions align to the bottom of their row and hosts to the top of the next, so each
        // caption sits right above its picture though the hosts differ in height.
        grid->addWidget(new QLabel(cell.caption), 0, column, Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(framedHost(board.get(), cell.host, image), 1, column, Qt::AlignLeft | Qt::AlignTop);
        ++column;
    }
    saveBoard(*board, QStringLiteral("image-host-fits"));
}

TEST(ViewHelpersGallery, AlignmentIconsInARow) {
    std::unique_ptr<QWidget> board(makeBoard());
    auto* grid = static_cast<QGridLayout*>(board->layout());
    int column = 0;
    for (const auto alignment : captions::TextStyle::allTextAlignments) {
        auto* picture = new QLabel;
        // White is passed in because the icons lie on the dark board.
        picture->setPixmap(iconImage(alignment, QSize(32, 32), QColor(Qt::white), 2));
        picture->setAlignment(Qt::AlignCenter);
        // Built from pointer and length, so the name needs no closing zero. Removing the shared
        // prefix leaves just the part that tells the alignments apart.
        auto* caption = new QLabel(QString::fromUtf8(icon(alignment).data(), qsizetype(icon(alignment).size()))
                                       .remove(QStringLiteral("iconTextAlign")));
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(picture, 0, column);
        grid->addWidget(caption, 1, column);
        ++column;
    }
    saveBoard(*board, QStringLiteral("alignment-icons"));
}

}  // namespace
}  // namespace tessaloom
