/*
 * Shows a long list as a grid while keeping widgets only for the rows in view. Showing, resizing,
 * scrolling, a new count and moves of the ancestors all end in layoutNow(), which asks shownSpan()
 * for the visible part, turns it into a range of indexes, parks the cells outside it and binds
 * parked or new cells to the rest. The slots are the shared state: an index of -1 marks a widget
 * free for reuse. The grid is also the event filter of its cells, for clicks and keys, and of its
 * ancestors when the page scrolls in its place.
 */
#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace tessaloom {

// A row height of at least 1 and a spacing of at least 0 keep the row stride positive, and
// layoutNow() divides by it.
AdaptiveGrid::AdaptiveGrid(AdaptiveGridMetrics metrics, int rowHeight, int rowSpacing, MakeCell make, BindCell bind,
                           QWidget* parent)
    : QScrollArea(parent),
      metrics_(metrics),
      rowHeight_(std::max(1, rowHeight)),
      rowSpacing_(std::max(0, rowSpacing)),
      make_(std::move(make)),
      bind_(std::move(bind)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutNow() sizes the content widget itself, from the row count.
    setWidgetResizable(false);
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    // The grid lies on its page's background: nothing of the scroll area is painted between the cells.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Window, Qt::transparent);
    setPalette(colours);
    setAutoFillBackground(false);
}

void AdaptiveGrid::setCount(int count) {
    count_ = std::max(0, count);
    for (Slot& slot : slots_) {
        slot.index = -1;  // bound again below: an index may now show another item
    }
    // Rearms the last-cell action, so it runs again when the last cell of the new count is in
    // view, even if the user has not scrolled.
    lastCellVisible_ = false;
    layoutNow();
}

int AdaptiveGrid::columns() const { return metrics_.columns(viewport()->width()); }

std::vector<std::pair<int, QWidget*>> AdaptiveGrid::liveCells() const {
    std::vector<std::pair<int, QWidget*>> cells;
    for (const Slot& slot : slots_) {
        if (slot.index >= 0) cells.emplace_back(slot.index, slot.widget);
    }
    // Slots stand in the order they were created, and reuse mixes their indexes.
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return cells;
}

int AdaptiveGrid::liveCellCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.index >= 0; }));
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    layoutNow();
}

void AdaptiveGrid::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // The ancestors are followed only while the grid is shown, and the chain is read afresh at
    // each show, so a grid moved to another parent follows the right widgets.
    watchAncestors(!scrollsItself_);
    layoutNow();
}

void AdaptiveGrid::hideEvent(QHideEvent* event) {
    QScrollArea::hideEvent(event);
    watchAncestors(false);
}

void AdaptiveGrid::setScrollsItself(bool scrolls) {
    if (scrollsItself_ == scrolls) return;
    scrollsItself_ = scrolls;
    setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(!scrolls);
    policy.setVerticalPolicy(scrolls ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    setSizePolicy(policy);
    if (isVisible()) watchAncestors(!scrolls);
    updateGeometry();
    layoutNow();
}

// The spacing lies between rows only: 3 rows of 100 with a spacing of 10 give 3 * 110 - 10 = 320.
// An empty grid is 0 high, not -10.
int AdaptiveGrid::contentHeight(int width) const {
    const int rowCount = metrics_.rows(count_, width);
    return rowCount == 0 ? 0 : rowCount * (rowHeight_ + rowSpacing_) - rowSpacing_;
}

int AdaptiveGrid::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return contentHeight(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

QSize AdaptiveGrid::sizeHint() const {
    if (scrollsItself_) return QScrollArea::sizeHint();
    // The height depends on the width, so the hint uses the current one, but no less than the
    // metrics' minimum.
    const int width = std::max(metrics_.minimum, this->width());
    return {metrics_.minimum, heightForWidth(width)};
}

// A grid that does not scroll learns that the page moved it only through its ancestors' events.
void AdaptiveGrid::watchAncestors(bool watch) {
    // Old filters go first, so repeated calls leave one filter on each ancestor.
    for (QObject* ancestor : watchedAncestors_) ancestor->removeEventFilter(this);
    watchedAncestors_.clear();
    if (!watch) return;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        watchedAncestors_.push_back(ancestor);
        // A destroyed ancestor leaves the list, or the next call would use a dangling pointer.
        connect(ancestor, &QObject::destroyed, this, [this](QObject* gone) {
            std::erase(watchedAncestors_, gone);
        });
    }
}

std::pair<int, int> AdaptiveGrid::shownSpan() const {
    if (scrollsItself_) {
        const int top = verticalScrollBar()->value();
        return {top, top + viewport()->height()};
    }
    // The part of the grid its ancestors (the page's viewport among them) do not clip away.
    QRect shown = viewport()->rect();
    // Example: a viewport 2000 high sits at y = -300 in an ancestor 500 high. The offset is -300,
    // the ancestor's rectangle moved by +300 covers 300 to 799 in the grid's coordinates, and the
    // span becomes [300, 800).
    QPoint offset;  // the viewport's position in the ancestor's coordinates
    const QWidget* child = viewport();
    for (const QWidget* ancestor = child->parentWidget(); ancestor && !shown.isEmpty();
         child = ancestor, ancestor = ancestor->parentWidget()) {
        offset += child->pos();
        shown &= ancestor->rect().translated(-offset);
        // A window's position is relative to the screen, so the walk ends here.
        if (ancestor->isWindow()) break;
    }
    if (shown.isEmpty()) return {0, 0};
    // QRect::bottom() is the last row of pixels inside, hence the 1 added for an exclusive end.
    return {shown.top(), shown.bottom() + 1};
}

void AdaptiveGrid::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    layoutNow();
}

bool AdaptiveGrid::eventFilter(QObject* watched, QEvent* event) {
    if (!watchedAncestors_.empty() && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        std::find(watchedAncestors_.begin(), watchedAncestors_.end(), watched) != watchedAncestors_.end()) {
        // One layout per event-loop turn, however many ancestors moved.
        if (!layoutPending_) {
            // Set until the timer fires; moves that arrive meanwhile share that one layout, which
            // then reads the final positions.
            layoutPending_ = true;
            QTimer::singleShot(0, this, [this] {
                layoutPending_ = false;
                layoutNow();
            });
        }
    }
    if (event->type() == QEvent::KeyPress && clickAction_) {
        // A cell that takes the keyboard opens on Return, Enter or Space, as a click opens it.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (opens) {
            for (const Slot& slot : slots_) {
                if (slot.widget == watched && slot.index >= 0) {
                    // A held key opens the cell once; its repeats are consumed without another
                    // action.
                    if (!key->isAutoRepeat()) clickAction_(slot.index);
                    return true;
                }
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (const Slot& slot : slots_) {
            if (slot.widget == watched && slot.index >= 0) {
                // Qt sends the release to the cell that was pressed, so a pointer dragged off the
                // cell before letting go does not count as a click.
                if (slot.widget->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()) && clickAction_) {
                    clickAction_(slot.index);
                }
                break;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void AdaptiveGrid::layoutNow() {
    const int width = viewport()->width();
    const int perRow = metrics_.columns(width);
    const int cellWidth = metrics_.cellWidth(width);
    const int rowCount = metrics_.rows(count_, width);
    const int stride = rowHeight_ + rowSpacing_;
    const int height = contentHeight(width);
    // When the page does the scrolling, the parent layout must ask for the height again, since
    // rows were added or removed or the column count changed.
    if (widget()->height() != height && !scrollsItself_) updateGeometry();
    widget()->resize(std::max(0, width), height);

    // Nothing is built for a grid no one sees.
    int first = 0;
    // This starting range is empty: if the condition below fails, every live cell is parked and
    // none is built.
    int last = -1;
    const auto [top, bottom] = shownSpan();
    if (isVisible() && count_ > 0 && width > 0 && bottom > top) {
        // With a stride of 110, 3 columns and the span [250, 600), the rows are 250 / 110 = 2 to
        // 599 / 110 = 5, so the indexes run from 6 to 17, or to the last item if that comes
        // sooner. The clamps keep a span beyond the rows on an existing row.
        const int firstRow = std::clamp(top / stride, 0, rowCount - 1);
        const int lastRow = std::clamp((bottom - 1) / stride, 0, rowCount - 1);
        first = firstRow * perRow;
        last = std::min(count_ - 1, (lastRow + 1) * perRow - 1);
    }

    // Cells that left the range are parked; the ones that stayed keep their widget and binding.
    for (Slot& slot : slots_) {
        if (slot.index >= 0 && (slot.index < first || slot.index > last)) {
            slot.index = -1;
            slot.widget->hide();
        }
    }
    for (int index = first; index <= last; ++index) {
        auto live = std::find_if(slots_.begin(), slots_.end(), [index](const Slot& s) { return s.index == index; });
        if (live == slots_.end()) {
            live = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.index < 0; });
            if (live == slots_.end()) {
                QWidget* cell = make_(widget());
                cell->installEventFilter(this);
                // Adding to the vector can invalidate its iterators, so `live` is taken again
                // afterwards.
                slots_.push_back({cell, -1});
                live = std::prev(slots_.end());
            }
            live->index = index;
            // Binding happens only when a slot gets a new index. Changed data behind an unchanged
            // index shows after setCount(), which frees every slot.
            bind_(live->widget, index);
        }
        const int row = index / perRow;
        const int column = index % perRow;
        live->widget->setGeometry(column * (cellWidth + std::max(0, metrics_.spacing)), row * stride, cellWidth, rowHeight_);
        live->widget->show();
    }
    // A parked cell shows nothing: setCount() parks every cell, and one that no index took keeps its
    // old item (a loading placeholder, say) on screen and clickable unless it is hidden here.
    for (const Slot& slot : slots_) {
        if (slot.index < 0 && !slot.widget->isHidden()) slot.widget->hide();
    }
    largestLive_ = std::max(largestLive_, liveCellCount());

    // In an empty grid both sides of the comparison are -1, so the first test is what keeps the
    // action from running.
    const bool lastVisible = last >= 0 && last == count_ - 1;
    if (lastVisible && !lastCellVisible_) {
        // Set before the action runs, so a layout that the action causes does not report the same
        // cell again unless setCount() has rearmed it.
        lastCellVisible_ = true;
        if (lastCellShown_) lastCellShown_();
    } else if (!lastVisible) {
        lastCellVisible_ = false;
    }
}

}  // namespace tessaloom
