/*
 * Shows the cues as a scrolling list, fades the highlight from the old selected row to the new one
 * and covers everything with a veil while isConvertingSRT is set. setProps feeds the model and
 * then lets followSelection start or skip the fade; on each repaint the row delegate asks
 * rowEmphasis how strongly its row is lit. Taps and arrow keys do not touch the model: they report
 * a place counted from 1 through props_.selectCue, and the highlight moves once new props arrive.
 */
#include "Modules/SubtitlesList/UI/SubtitlesListComponent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>

#include "AccessibilityIds/Captions.h"
#include "Code/Common/CustomViews/SpringCurve.h"
#include "Code/Common/UI/AccessibilityIdentifier.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/SubtitlesList/UI/CueListModel.h"

namespace tessaloom {

// The veil over the list while an export runs: black at 0.3 and a turning arc in the middle.
class CueListVeil final : public QWidget {
public:
    explicit CueListVeil(QWidget* parent) : QWidget(parent) {
        // A step of 12 degrees every 40 ms makes a full turn in 30 steps, about 1.2 seconds.
        timer_.setInterval(40);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            angle_ = (angle_ + 12) % 360;
            update();
        });
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // The timer runs only between show and hide, so a hidden veil causes no wake-ups or
        // repaints.
        timer_.start();
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        timer_.stop();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(0.3 * 255)));
        const int side = 28;
        const QRectF ring(width() / 2.0 - side / 2.0, height() / 2.0 - side / 2.0, side, side);
        QPen track(QColor(255, 255, 255, 60), 3);
        painter.setPen(track);
        painter.drawEllipse(ring);
        QPen arc(Qt::white, 3, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise. The negated start
        // makes the arc turn clockwise as angle_ grows, and its length is 100 degrees.
        painter.drawArc(ring, -angle_ * 16, 100 * 16);
    }

private:
    QTimer timer_;
    int angle_ = 90;
};

namespace {

constexpr int cueListMaximumTextLines = 12;  // a huge cue shows its start, the row stays a row
constexpr double cueListSpringResponse = 0.5;

// A cue's own line breaks as QTextLayout keeps them: it reads a plain newline as a space.
QString cueListLines(QString text) {
    // The pair goes first: a carriage return replaced on its own would leave two breaks where the
    // text has one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Paints a row as a time line with the cue's text below it. It asks the component for the row's
// emphasis instead of using the view's selection, which is how a row can be drawn partly lit
// during a fade.
class CueRowDelegate final : public QStyledItemDelegate {
public:
    CueRowDelegate(const SubtitlesListComponent* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const double emphasis = list_->rowEmphasis(index.row());
        const QRect area = option.rect.adjusted(SubtitlesListComponent::horizontalPadding, 0,
                                                -SubtitlesListComponent::horizontalPadding, 0);
        painter->save();
        // Selected: "tlYellow" and the colour "white"; otherwise plain white, both at half opacity.
        const double opacity = 0.5 + 0.5 * emphasis;
        QColor timeColor = qColor("tlYellow");
        timeColor.setAlphaF(static_cast<float>(timeColor.alphaF() * opacity));
        const QColor named = qColor("white");
        const auto mix = [emphasis](double plain, double asset) { return plain + (asset - plain) * emphasis; };
        const QColor textColor = QColor::fromRgbF(static_cast<float>(mix(1, named.redF())),
                                                  static_cast<float>(mix(1, named.greenF())),
                                                  static_cast<float>(mix(1, named.blueF())),
                                                  static_cast<float>(named.alphaF() * opacity));
        const QFont timeFont = Font::footnote();
        const QFont textFont = Font::callout2();
        const int timeHeight = QFontMetrics(timeFont).height();
        painter->setFont(timeFont);
        painter->setPen(timeColor);
        painter->drawText(QRect(area.left(), area.top(), area.width(), timeHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(CueListModel::timeTextRole).toString());
        painter->setPen(textColor);
        // Laid out line by line and drawn as plain text (never markup); only whole lines that fit the
        // row are drawn, so a huge cue shows its first lines and never a cut one.
        QTextLayout layout(cueListLines(index.data(CueListModel::cueTextRole).toString().left(4000)), textFont);
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        // What is left below the time line; sizeHint reserved it using the same fonts and padding.
        const qreal room = area.height() - timeHeight;
        std::vector<QTextLine> shown;
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            // The half pixel absorbs rounding between the whole-number row height and fractional
            // line heights. The line that does not fit has already been created but is left out of
            // shown.
            if (y + line.height() > room + 0.5) break;
            line.setPosition(QPointF(0, y));
            y += line.height();
            shown.push_back(line);
        }
        // Drawing waits until the layout is closed, and the collected lines refer to the layout,
        // so it must still be alive in the loop below.
        layout.endLayout();
        for (const QTextLine& line : shown) line.draw(painter, QPointF(area.left(), area.top() + timeHeight));
        painter->restore();
    }

    // Computes the height that paint later fills, so the fonts, the padding and the line-break
    // conversion here must stay in step with it; a height that is too small makes paint drop whole
    // lines.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // At least one pixel is kept for wrapping, as a very narrow view would otherwise give a
        // zero or negative width.
        const int width = std::max(1, option.rect.width() - 2 * SubtitlesListComponent::horizontalPadding);
        const QFontMetrics timeMetrics(Font::footnote());
        const QFontMetrics textMetrics(Font::callout2());
        const QString text = cueListLines(index.data(CueListModel::cueTextRole).toString());
        const int maximum = textMetrics.lineSpacing() * cueListMaximumTextLines;
        // Only a bounded prefix is measured: a row never grows past its maximum anyway.
        const QRect bounds = textMetrics.boundingRect(QRect(0, 0, width, maximum),
                                                      Qt::AlignLeft | Qt::TextWordWrap | Qt::TextWrapAnywhere, text.left(2000));
        // An empty cue still gets one line of height, and a long one stops at twelve.
        const int textHeight = std::clamp(bounds.height(), textMetrics.height(), maximum);
        return {option.rect.width(), timeMetrics.height() + textHeight};
    }

private:
    const SubtitlesListComponent* list_;
};

}  // namespace

SubtitlesListComponent::SubtitlesListComponent(QWidget* parent)
    : QWidget(parent),
      list_(new QListView(this)),
      model_(new CueListModel(this)),
      veil_(new CueListVeil(this)),
      emphasisFade_(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qColor("grey20"));
    palette.setColor(QPalette::Base, qColor("grey20"));
    setPalette(palette);
    list_->setModel(model_);
    // The view does not take ownership of its delegate; making the list its parent is what deletes
    // it.
    list_->setItemDelegate(new CueRowDelegate(this, list_));
    list_->setSpacing(rowSpacing / 2);
    list_->setFrameShape(QFrame::NoFrame);
    // The view's own selection stays off because the highlight comes from the model and the fade.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    // The component, not the view, has the keyboard: the view would move a current row of its own.
    setFocusPolicy(Qt::StrongFocus);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Row heights depend on the width through wrapping, so the rows are laid out again whenever
    // the view is resized.
    list_->setResizeMode(QListView::Adjust);
    list_->setMouseTracking(false);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setAccessibilityIdentifier(list_, AccessibilityIds::Captions::subtitlesList);
    setAccessibilityIdentifier(veil_, AccessibilityIds::Captions::subtitlesListVeil);
    QObject::connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && props_.selectCue) props_.selectCue(static_cast<std::int64_t>(index.row()) + 1);
    });
    veil_->hide();
    emphasisFade_->setStartValue(0.0);
    emphasisFade_->setEndValue(1.0);
    // The animation itself runs evenly from 0 to 1 and only its length comes from the spring.
    // rowEmphasis applies the spring's shape, so an easing curve set here would bend the motion
    // twice.
    emphasisFade_->setDuration(static_cast<int>(std::lround(SpringCurve{cueListSpringResponse}.duration() * 1000)));
    QObject::connect(emphasisFade_, &QVariantAnimation::valueChanged, this, [this] { list_->viewport()->update(); });
    QObject::connect(emphasisFade_, &QVariantAnimation::finished, this, [this] {
        // From here on the new row alone is lit, and the repaint replaces the last frame of the
        // fade.
        fallingRow_ = -1;
        list_->viewport()->update();
    });
}

QWidget* SubtitlesListComponent::veil() const { return veil_; }

void SubtitlesListComponent::setProps(const Props& props) {
    props_ = props;
    // This has to be read before the update, which overwrites the selection that the fade starts
    // from.
    const std::optional<int> before = model_->selectedRow();
    const bool startedOver = model_->update(props.subtitles, props.selectedCuePosition);
    followSelection(startedOver, before, model_->selectedRow());
    veil_->setVisible(props.isConvertingSRT);
    // Raised above the list, the veil also receives the clicks, so no row can be tapped meanwhile;
    // keyPressEvent makes its own check for the arrow keys.
    if (props.isConvertingSRT) veil_->raise();
}

// Returns 0 for a plain row and 1 for the selected one at rest. During a fade the rising row goes
// from risingFrom_ up to 1 while the falling row goes from fallingFrom_ down to 0. At progress
// 0.25, a row rising from 0.6 is at 0.7 and one falling from 0.4 is at 0.3.
double SubtitlesListComponent::rowEmphasis(int row) const {
    const bool fading = emphasisFade_->state() == QAbstractAnimation::Running;
    const double progress = fading ? SpringCurve{cueListSpringResponse}.value(emphasisFade_->currentValue().toDouble()) : 1.0;
    if (row == risingRow_) return risingFrom_ + (1 - risingFrom_) * progress;
    if (row == fallingRow_ && fading) return fallingFrom_ * (1 - progress);
    return 0;
}

void SubtitlesListComponent::followSelection(bool rowsStartedOver, std::optional<int> before, std::optional<int> after) {
    if (!rowsStartedOver && before == after) return;
    // New rows, no row before or after, or nobody watching: the selection shows at once.
    if (rowsStartedOver || !before || !after || !isVisible()) {
        emphasisFade_->stop();
        risingRow_ = after.value_or(-1);
        risingFrom_ = 1;
        fallingRow_ = -1;
        list_->viewport()->update();
        return;
    }
    // Both strengths are taken while the old fade still runs and its fields are intact, because
    // rowEmphasis reads them. If the selection turns back when the new row has reached 0.4, the
    // old one resumes from 0.6 instead of jumping.
    const double risingFrom = rowEmphasis(*after);
    const double fallingFrom = rowEmphasis(*before);
    emphasisFade_->stop();
    risingRow_ = *after;
    risingFrom_ = risingFrom;
    fallingRow_ = *before;
    fallingFrom_ = fallingFrom;
    emphasisFade_->start();
}

void SubtitlesListComponent::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
    if (step == 0 || !props_.subtitles || props_.isConvertingSRT) {
        QWidget::keyPressEvent(event);
        return;
    }
    const auto count = static_cast<std::int64_t>(props_.subtitles->cues.size());
    // The upper bound is at least 1 so that std::clamp keeps ordered bounds for an empty set; the
    // count check below then prevents any report.
    const std::int64_t place = std::clamp<std::int64_t>(props_.selectedCuePosition + step, 1, std::max<std::int64_t>(count, 1));
    if (count > 0 && place != props_.selectedCuePosition && props_.selectCue) {
        props_.selectCue(place);
        list_->scrollTo(model_->index(static_cast<int>(place - 1)));
    }
    // The arrow counts as handled even at either end of the list, so it does not pass on to a
    // parent widget.
    event->accept();
}

void SubtitlesListComponent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the two children, so each is stretched over the whole component by hand.
    list_->setGeometry(rect());
    veil_->setGeometry(rect());
}

}  // namespace tessaloom
