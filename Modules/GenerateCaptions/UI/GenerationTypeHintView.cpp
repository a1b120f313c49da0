/*
 * Lays out a panel of a centred heading, two cards side by side and a Markdown note in one column.
 * Everything is built once in the constructor from localised texts and owned through Qt's parent
 * links, so nothing is refreshed or freed by hand. The card row has the column's only stretch:
 * heading and note take the height they need, and the cards share what is left.
 */
#include "Modules/GenerateCaptions/UI/GenerationTypeHintView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/MarkdownView.h"
#include "Platform/Localizer.h"

namespace tessaloom {
namespace {

QString hintPanelText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

QLabel* hintPanelLabel(const QString& text, const QFont& font, const char* colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    // Longer texts go onto more lines, since the panel's width is fixed.
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor(colour));
    label->setPalette(palette);
    return label;
}

// A card on a rounded "grey5" fill edged in "grey20": its white and tlSecondary texts read at well
// over 4.5:1 (on "grey" they fell to about 3:1).
class HintPanelCard : public QWidget {
public:
    HintPanelCard(const char* titleKey, const char* descriptionKey, QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 12, 20, 12);
        column->addWidget(hintPanelLabel(hintPanelText(titleKey), Font::subheadline(), "tlSecondary", this));
        auto* description = hintPanelLabel(hintPanelText(descriptionKey), Font::callout2(), "white", this);
        description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The description takes the card's spare height and is aligned to the top, so it starts
        // right under its title however short it is.
        column->addWidget(description, 1);
        // Lets both cards grow to fill the row: 490 less the gap of 12 leaves 478 for the two.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(qColor("grey20"), 1));
        painter.setBrush(qColor("grey5"));
        // The half-pixel inset centres the 1-wide edge on whole pixels: on a 100-wide card the
        // line's centre runs from 0.5 to 99.5 and its stroke from 0 to 100, sharp and not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

}  // namespace

GenerationTypeHintView::GenerationTypeHintView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("generationTypeHintPanel"));
    setFixedSize(panelWidth, panelHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = hintPanelLabel(hintPanelText("generation_type_hint_title"), Font::title3(), "white", this);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    // Created without a parent; addLayout below hands it to the column, which then owns it.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    cards->addWidget(new HintPanelCard("generation_type_hint_local_title", "generation_type_hint_local_description", this));
    cards->addWidget(new HintPanelCard("generation_type_hint_cloud_title", "generation_type_hint_cloud_description", this));
    column->addLayout(cards, 1);
    MarkdownView::Style style;
    style.font = Font::body();
    style.foreground = qColor("white");
    auto* note = new MarkdownView(platform::Localizer::localized("generation_type_hint_description"), style, this);
    note->setObjectName(QStringLiteral("generationTypeHintNote"));
    column->addWidget(note);
}

}  // namespace tessaloom
