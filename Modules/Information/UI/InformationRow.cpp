/*
 * Draws a clickable title row and runs its action from the mouse or the keyboard, both through
 * click(). The full title stays in title_, while the label holds the version cut to the present
 * width, worked out again at each resize.
 */
#include "Modules/Information/UI/InformationRow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/PlainText.h"

namespace tessaloom {

namespace {

// A widget's palette can be changed just by copying it, altering the copy and setting it back.
void paintWith(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}  // namespace

InformationRow::InformationRow(const QString& title, std::function<void()> action, QWidget* parent)
    : QWidget(parent), title_(title), action_(std::move(action)), label_(new QLabel) {
    setCursor(Qt::PointingHandCursor);
    // Tab can reach the row, which is what lets keyPressEvent() receive keys; clicking it does not
    // take the focus.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(plainToolTip(title_));

    label_->setFont(Font::of(FontSpec{FontFace::sourceSansProBold, 16}));
    paintWith(label_, QPalette::WindowText, qColor("grey90"));
    // With its size hint ignored, the label takes the width the layout has left. Otherwise a long
    // title would push the row wider instead of being cut.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Keeps Qt from detecting rich text, so markup in a name is shown as written.
    label_->setTextFormat(Qt::PlainText);

    auto* arrow = new QLabel;
    arrow->setPixmap(AssetCatalog::pixmap("iconArrowRight", {}, qColor("grey90"), devicePixelRatioF()));

    auto* line = new QWidget;
    line->setFixedHeight(1);
    // A plain child widget does not fill its background by default, so without this the line's
    // colour would not show.
    line->setAutoFillBackground(true);
    paintWith(line, QPalette::Window, qColor("grey20"));

    auto* content = new QHBoxLayout;
    content->setContentsMargins(0, 12, 7, 11);
    content->setSpacing(11);
    content->addWidget(label_, 1);
    content->addWidget(arrow, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(content);
    column->addWidget(line);
    refreshTitle();
}

void InformationRow::click() {
    if (action_) action_();
}

void InformationRow::mouseReleaseEvent(QMouseEvent* event) {
    // The position is checked at release, so a press dragged off the row and let go outside it
    // runs nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void InformationRow::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main Return key and the keypad's Enter as different keys.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InformationRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshTitle();
}

void InformationRow::refreshTitle() {
    const int width = label_->width();
    // The text is cut from title_, not from what the label shows, so a row that grows again gets
    // its lost letters back. A label without a width yet takes the whole title.
    label_->setText(width > 0 ? label_->fontMetrics().elidedText(title_, Qt::ElideRight, width) : title_);
}

}  // namespace tessaloom
