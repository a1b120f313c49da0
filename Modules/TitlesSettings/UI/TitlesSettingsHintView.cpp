/*
 * Lays out the hint page from top to bottom: title, word limit, timing beside a picture, remaining
 * words, then a footnote above a second picture. The page has a fixed size, so the texts and the
 * first picture take the height they need and the last picture absorbs the rest. The first picture
 * is scaled once when it is made, the last one at each paint.
 */
#include "Modules/TitlesSettings/UI/TitlesSettingsHintView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/MarkdownView.h"
#include "Platform/Localizer.h"

namespace tessaloom {
namespace {

constexpr int hintWidth = 490;
constexpr int hintHeight = 505;
constexpr int hintSpacing = 12;
// Its width also decides how wide the timing text beside the picture may be.
constexpr QSize boxHintFrame(247, 180);

MarkdownView* hintParagraph(const char* key, int size, int width, QWidget* parent) {
    return new MarkdownView(platform::Localizer::localized(key),
                            MarkdownView::Style{hintMarkdownTextStyle(size), Qt::white, Qt::AlignLeft, width}, parent);
}

// A picture scaled to fit `frame`, keeping its proportions.
QLabel* hintPicture(const char* name, QSize frame, QWidget* parent) {
    auto* label = new QLabel(parent);
    // An asset without a natural size gets the whole frame. Otherwise the picture fits inside it:
    // 494 by 180 becomes 247 by 90, and the label shrinks to that size too.
    const QSize natural = AssetCatalog::naturalSize(name);
    const QSize fitted = natural.isEmpty() ? frame : natural.scaled(frame, Qt::KeepAspectRatio);
    label->setPixmap(AssetCatalog::pixmap(name, fitted));
    label->setFixedSize(fitted);
    return label;
}

// A picture that takes the space its layout leaves and draws itself scaled to fit it, at the
// leading edge: the last picture of the page gets whatever height the texts leave over.
class TitlesSettingsFittedPicture final : public QWidget {
public:
    // Keeps the pointer and not a copy of the text, so `name` must outlive the widget, as a string
    // literal does.
    TitlesSettingsFittedPicture(const char* name, QWidget* parent) : QWidget(parent), name_(name) {
        // Expanding with no minimum lets the layout give this widget any height, down to none,
        // without squeezing the texts.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QSize natural = AssetCatalog::naturalSize(name_);
        if (natural.isEmpty() || width() <= 0 || height() <= 0) return;
        const QSize fitted = natural.scaled(size(), Qt::KeepAspectRatio);
        QPainter painter(this);
        // Centred vertically, flush left. A 245 by 50 picture in a 490 by 200 widget is drawn at
        // 490 by 100, starting at y = 50.
        painter.drawPixmap(QPoint(0, (height() - fitted.height()) / 2), AssetCatalog::pixmap(name_, fitted));
    }

private:
    const char* name_;
};

}  // namespace

TitlesSettingsHintView::TitlesSettingsHintView(QWidget* parent) : QWidget(parent) {
    setFixedSize(hintWidth, hintHeight);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(hintSpacing);

    auto* title = new QLabel(QString::fromStdString(platform::Localizer::localized("titles_settings_hint_title")), this);
    title->setFont(Font::of(FontSpec{FontFace::sourceSansProSemiBold, 20}));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
    stack->addWidget(title, 0, Qt::AlignHCenter);

    stack->addWidget(hintParagraph("titles_settings_hint_max_words_in_line", 16, hintWidth, this));

    auto* timingRow = new QHBoxLayout;
    timingRow->setSpacing(hintSpacing);
    // The text gets what the picture and the gap leave: 490 - 12 - 247 = 231.
    timingRow->addWidget(hintParagraph("titles_settings_hint_correct_timing", 16,
                                       hintWidth - hintSpacing - boxHintFrame.width(), this),
                         0, Qt::AlignVCenter);
    timingRow->addWidget(hintPicture("titleSettingsBoxHint", boxHintFrame, this), 0, Qt::AlignVCenter);
    stack->addLayout(timingRow);

    stack->addWidget(hintParagraph("titles_settings_hint_remaining_words", 16, hintWidth, this));

    auto* footnote = new QVBoxLayout;
    footnote->setSpacing(6);
    footnote->addWidget(hintParagraph("titles_settings_hint_footnote", 12, hintWidth, this), 0, Qt::AlignLeft);
    // The stretch here and the one on the footnote layout below work together: the outer one
    // brings the spare height to the footnote, the inner one hands it to the picture.
    footnote->addWidget(new TitlesSettingsFittedPicture("titleSettingsHint", this), 1);
    stack->addLayout(footnote, 1);
}

}  // namespace tessaloom
