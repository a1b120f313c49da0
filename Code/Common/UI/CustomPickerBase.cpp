/*
 * Paints the closed box of a drop-down picker and builds, places and removes its open list, a
 * separate child of the window. A click on the box or setPresented() flips presented_, which opens
 * or closes the list; a click on a row goes to the subclass through rowChosen(). The list is built
 * from rows_ and current_ at each opening. While it is open, event filters on the box's ancestors
 * and the box's own move and show events lead to placeList(), which keeps the list under the box.
 */
#include "Code/Common/UI/CustomPickerBase.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QTransform>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitScrollBar.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"

namespace tessaloom {

namespace {

constexpr int rowHeight = static_cast<int>(PickerLayout::rowHeight);
constexpr int boxWidth = static_cast<int>(PickerLayout::width);
constexpr double cornerRadius = 12;
constexpr int leadingPadding = 14;
// Used twice: a list row keeps its tick in this space, and the box's arrow ends this far from the
// right edge.
constexpr int trailingPadding = 18;
constexpr int iconSpacing = 8;
constexpr int slideMilliseconds = 180;
// One switch for all pickers of the process. openList() reads it at each opening, so a slide
// already running goes on.
bool animationsEnabled = true;

// The kit's body face, whatever font the widget inherits.
QFont rowFont() { return Font::body(); }

// Draws one choice: an optional icon, the title (white, left aligned, elided) and the separator line
// at the bottom with the row's opacity. `trailing` leaves room for the box's arrow.
void paintRow(QPainter& painter, const QRectF& area, const CustomPickerBase::Row& row, const QFont& font, qreal ratio,
              int trailing) {
    double x = area.left() + leadingPadding;
    // The bottom point is kept for the separator; icon, title and tick are centred in the height
    // above it, even when no line is drawn.
    const double contentHeight = area.height() - 1;
    if (row.image) {
        const QSize natural = AssetCatalog::naturalSize(row.image->name);
        const QPixmap icon = AssetCatalog::pixmap(*row.image, natural, std::nullopt, ratio);
        painter.drawPixmap(QPointF(x, area.top() + (contentHeight - natural.height()) / 2), icon);
        x += natural.width() + iconSpacing;
    }
    painter.setFont(font);
    painter.setPen(basekit::toQColor(NamedColors::white()));
    // In a list row 246 wide without an icon, the title runs from 14 to 246 - 18 = 228, so it is
    // elided beyond 214 points.
    const QRectF textArea(x, area.top(), area.right() - trailing - x, contentHeight);
    const QString text =
        painter.fontMetrics().elidedText(row.title, Qt::ElideRight, static_cast<int>(textArea.width()));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (row.isCurrent) {
        // The current choice is ticked in the trailing space, as a menu marks its checked item.
        const double side = 10;
        // With trailing 18 and side 10 this is right - 18 + 4 - 4: the tick starts where the
        // title's area ends and stops 8 points short of the edge.
        const double tickX = area.right() - trailing + (trailing - side) / 2.0 - 4;
        const double tickY = area.top() + (contentHeight - side) / 2.0;
        QPainterPath tick;
        tick.moveTo(tickX, tickY + side * 0.55);
        tick.lineTo(tickX + side * 0.38, tickY + side * 0.9);
        tick.lineTo(tickX + side, tickY + side * 0.1);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(basekit::toQColor(NamedColors::tetriary()), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        painter.restore();
    }
    if (row.lineOpacity > 0) {
        QColor line = basekit::toQColor(NamedColors::grey50());
        // Multiplies the colour's own alpha, so a line opacity of 0.5 halves it whatever the
        // palette colour already has.
        line.setAlphaF(static_cast<float>(line.alphaF() * row.lineOpacity));
        painter.fillRect(QRectF(area.left(), area.bottom() - 1, area.width(), 1), line);
    }
}

// One row of the open list; a click anywhere on it (the empty space after the title included) picks it.
class PickerRowView : public QWidget {
public:
    PickerRowView(CustomPickerBase::Row row, std::function<void()> chosen, QWidget* parent)
        : QWidget(parent), row_(std::move(row)), chosen_(std::move(chosen)) {
        // openList() relies on this height when it sizes the frame from the number of rows.
        setFixedHeight(rowHeight);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(row_.title);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRow(painter, rect(), row_, rowFont(), devicePixelRatioF(), trailingPadding);
    }
    // An accepted press stays with the row, which then also receives the release; an ignored one
    // would pass on to the parent widgets.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && chosen_) {
            // The row may be deleted by the choice (the list closes): run a copy.
            const auto chosen = chosen_;
            chosen();
        }
    }

private:
    CustomPickerBase::Row row_;
    std::function<void()> chosen_;
};

// The list's frame: the picker's colour with the bottom corners rounded, clipping its sliding content.
class PickerListFrame : public QWidget {
public:
    explicit PickerListFrame(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const RoundedCornersShape shape{cornerRadius, RectCorner::bottomLeft() | RectCorner::bottomRight()};
        painter.fillPath(shape.path(rect()), basekit::toQColor(NamedColors::grey20()));
    }
};

}  // namespace

CustomPickerBase::CustomPickerBase(double maxCount, QWidget* parent) : QWidget(parent), maxCount_(maxCount) {
    setObjectName(QStringLiteral("customPickerBox"));
    setFixedSize(boxWidth, rowHeight);
    setCursor(Qt::PointingHandCursor);
}

// The list belongs to the window, not to the box, so it must be deleted here: its rows hold
// callbacks to this picker. If the window has already deleted it, the QPointer is null and the
// delete does nothing.
CustomPickerBase::~CustomPickerBase() {
    watchAncestors(false);
    delete list_.data();
}

void CustomPickerBase::setAnimationsEnabled(bool enabled) {
    animationsEnabled = enabled;
}

PickerLayout CustomPickerBase::currentLayout() const {
    return pickerLayout(rows_.size(), maxCount_, presented_);
}

QSize CustomPickerBase::sizeHint() const {
    return {boxWidth, rowHeight};
}

// An open list shows the old rows and their indexes, so it is replaced. This calls closeList() and
// openList() directly because setPresented(true) returns early while presented_ is already true.
void CustomPickerBase::setRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    if (presented_) {
        closeList();
        openList();
    }
}

void CustomPickerBase::setCurrent(Row current) {
    current_ = std::move(current);
    // The box has no row below it to be separated from, so its separator is switched off whatever
    // the caller passed.
    current_.lineOpacity = 0;
    update();
}

// The early return keeps a repeated open from building a second list over the first. The final
// update() repaints the box, whose corners and arrow direction depend on presented_.
void CustomPickerBase::setPresented(bool presented) {
    if (presented == presented_) {
        return;
    }
    presented_ = presented;
    if (presented_) {
        openList();
    } else {
        closeList();
    }
    update();
}

void CustomPickerBase::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Box and list share one rounded outline: while open the box keeps only its top corners round.
    const RectCorner corners = presented_ ? RectCorner::topLeft() | RectCorner::topRight() : RectCorner::allCorners();
    painter.fillPath(RoundedCornersShape{cornerRadius, corners}.path(rect()), basekit::toQColor(NamedColors::grey20()));

    const QSize arrowSize = AssetCatalog::naturalSize("iconArrowDown");
    QPixmap arrow = AssetCatalog::pixmap("iconArrowDown", arrowSize, basekit::toQColor(NamedColors::white()), devicePixelRatioF());
    if (presented_) {
        arrow = arrow.transformed(QTransform().scale(1, -1));  // turned about the horizontal axis: points up
    }
    const int arrowX = width() - trailingPadding - arrowSize.width();
    // The area already ends at the arrow, so no trailing space is taken off again and a long title
    // is elided right before it.
    paintRow(painter, QRectF(0, 0, arrowX, height()), current_, rowFont(), devicePixelRatioF(), 0);
    painter.drawPixmap(QPointF(arrowX, (height() - 1 - arrowSize.height()) / 2.0), arrow);
}

void CustomPickerBase::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void CustomPickerBase::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press and a left release both inside the box; dragging out before the
    // release cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        setPresented(!presented_);
    }
}

void CustomPickerBase::openList() {
    QWidget* host = window();
    if (host == this) {
        return;  // a picker that is its own window has nowhere to lay the list
    }
    const PickerLayout layout = pickerLayout(rows_.size(), maxCount_, true);

    auto* frame = new PickerListFrame(host);
    frame->setObjectName(QStringLiteral("customPickerList"));
    auto* content = new QWidget(frame);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* topLine = new QWidget(content);
    topLine->setFixedHeight(1);
    topLine->setAutoFillBackground(true);
    QPalette linePalette = topLine->palette();
    linePalette.setColor(QPalette::Window, basekit::toQColor(NamedColors::grey50()));
    topLine->setPalette(linePalette);
    column->addWidget(topLine);

    // Created without a parent: the scroll area or the content widget takes it over below,
    // depending on the layout.
    auto* rowsHost = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rowsHost);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const int index = static_cast<int>(i);
        Row shown = rows_[i];
        // Rows are matched to the shown choice by title, so entries with equal titles are all
        // ticked.
        shown.isCurrent = shown.title == current_.title;
        auto* row = new PickerRowView(
            shown, [this, index] { rowChosen(index); }, rowsHost);
        row->setObjectName(QStringLiteral("customPickerRow_%1").arg(index));
        if (shown.isCurrent) row->setAccessibleDescription(QStringLiteral("selected"));
        rowsColumn->addWidget(row);
    }
    // The 1 is the line on top: three rows need 3 * rowHeight + 1. The scrolling branch replaces
    // this with the limited height plus the same 1.
    int contentHeight = 1 + static_cast<int>(rows_.size()) * rowHeight;
    if (layout.scrolls) {
        auto* scroll = new QScrollArea(content);
        scroll->setObjectName(QStringLiteral("customPickerScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(rowsHost);
        // Thin, without arrows, and clear of the list's rounded bottom corners.
        applyKitScrollBar(scroll, int(cornerRadius));
        rowsHost->setAutoFillBackground(false);  // after setWidget, which turns it on: the frame's grey shows
        const int frameHeight = static_cast<int>(std::lround(layout.listHeight));
        scroll->setFixedHeight(frameHeight);
        column->addWidget(scroll);
        contentHeight = 1 + frameHeight;
    } else {
        rowsHost->setParent(content);
        column->addWidget(rowsHost);
    }
    frame->resize(boxWidth, contentHeight);
    const RoundedCornersShape outline{cornerRadius, RectCorner::bottomLeft() | RectCorner::bottomRight()};
    // The frame's rounded painting does not clip its child widgets; the mask does, so the last row
    // cannot cover the rounded corners.
    frame->setMask(QRegion(outline.path(frame->rect()).toFillPolygon().toPolygon()));
    // The content is placed by hand, not by a layout of the frame, which leaves the slide free to
    // move it.
    content->setGeometry(0, 0, boxWidth, contentHeight);
    // Must come before placeList(), which does nothing while list_ is null.
    list_ = frame;
    placeList();
    frame->show();
    frame->raise();
    watchAncestors(true);

    if (!animationsEnabled) {
        return;
    }
    // The list slides down from under the box.
    auto* slide = new QVariantAnimation(frame);
    slide->setDuration(slideMilliseconds);
    // The content starts a full height above its place, where the frame clips it away, and moves
    // down to 0. The animation is a child of the frame, so closing the list midway ends it too.
    slide->setStartValue(-contentHeight);
    slide->setEndValue(0);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(slide, &QVariantAnimation::valueChanged, content,
                     [content](const QVariant& y) { content->move(0, y.toInt()); });
    slide_ = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Often runs inside a row's own mouse release, by way of rowChosen(), so the list is hidden at
// once but deleted later, when that handler has returned. Clearing list_ lets openList() follow
// immediately, as in setRows().
void CustomPickerBase::closeList() {
    watchAncestors(false);
    if (list_) {
        list_->hide();
        list_->deleteLater();
    }
    list_ = nullptr;
}

void CustomPickerBase::placeList() {
    if (!list_) {
        return;
    }
    // The box's bottom left corner in window coordinates, since the list is a child of the window.
    list_->move(mapTo(window(), QPoint(0, height())));
    list_->setVisible(isVisible());
    list_->raise();
}

// Old filters are removed first, so a repeated call does not pile up watched widgets. The pointers
// are guarded because an ancestor may be deleted while the list is open.
void CustomPickerBase::watchAncestors(bool watch) {
    for (const auto& widget : watched_) {
        if (widget) {
            widget->removeEventFilter(this);
        }
    }
    watched_.clear();
    if (!watch) {
        return;
    }
    // When a container moves, the box inside it gets no move event of its own, hence the filters.
    // The window itself is left out, because the list moves along with it.
    for (QWidget* ancestor = parentWidget(); ancestor != nullptr && ancestor != window();
         ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        watched_.emplace_back(ancestor);
    }
}

bool CustomPickerBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show ||
        event->type() == QEvent::Hide) {
        placeList();
    }
    // The events are only observed; the ancestors still receive them.
    return QWidget::eventFilter(watched, event);
}

void CustomPickerBase::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeList();
}

// The list would stay visible without its box, as it is no child of it. presented_ is kept, so
// showEvent() brings the list back through placeList().
void CustomPickerBase::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (list_) {
        list_->hide();
    }
}

void CustomPickerBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeList();
}

}  // namespace tessaloom
