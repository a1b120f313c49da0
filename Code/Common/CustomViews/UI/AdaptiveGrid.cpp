#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"

#include <algorithm>

#include <QMouseEvent>
#include <QScrollBar>

namespace tessaloom {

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
    setWidgetResizable(false);
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

void AdaptiveGrid::setCount(int count) {
    count_ = std::max(0, count);
    for (Slot& slot : slots_) {
        slot.index = -1;  // bound again below: an index may now show another item
    }
    lastCellVisible_ = false;
    layoutNow();
}

int AdaptiveGrid::columns() const { return metrics_.columns(viewport()->width()); }

std::vector<std::pair<int, QWidget*>> AdaptiveGrid::liveCells() const {
    std::vector<std::pair<int, QWidget*>> cells;
    for (const Slot& slot : slots_) {
        if (slot.index >= 0) cells.emplace_back(slot.index, slot.widget);
    }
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
    layoutNow();
}

void AdaptiveGrid::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    layoutNow();
}

bool AdaptiveGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (const Slot& slot : slots_) {
            if (slot.widget == watched && slot.index >= 0) {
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
    const int contentHeight = rowCount == 0 ? 0 : rowCount * stride - rowSpacing_;
    widget()->resize(std::max(0, width), contentHeight);

    // Nothing is built for a grid no one sees.
    int first = 0;
    int last = -1;
    if (isVisible() && count_ > 0 && width > 0 && viewport()->height() > 0) {
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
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
                slots_.push_back({cell, -1});
                live = std::prev(slots_.end());
            }
            live->index = index;
            bind_(live->widget, index);
        }
        const int row = index / perRow;
        const int column = index % perRow;
        live->widget->setGeometry(column * (cellWidth + std::max(0, metrics_.spacing)), row * stride, cellWidth, rowHeight_);
        live->widget->show();
    }
    largestLive_ = std::max(largestLive_, liveCellCount());

    const bool lastVisible = last >= 0 && last == count_ - 1;
    if (lastVisible && !lastCellVisible_) {
        lastCellVisible_ = true;
        if (lastCellShown_) lastCellShown_();
    } else if (!lastVisible) {
        lastCellVisible_ = false;
    }
}

}  // namespace tessaloom
