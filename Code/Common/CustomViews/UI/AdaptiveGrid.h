#pragma once

#include <functional>
#include <vector>

#include <QScrollArea>

#include "Code/Common/CustomViews/AdaptiveGridMetrics.h"

namespace tessaloom {

// A scrolling grid of `count` equal cells in as many columns as the width allows (AdaptiveGridMetrics),
// left-aligned, `rowSpacing` apart. Cells are built lazily: only the rows inside the viewport have a
// widget, and a widget scrolled out is handed to the next index that comes in (`bind` fills it), so a
// list of thousands keeps about one screen of cells alive.
class AdaptiveGrid : public QScrollArea {
public:
    using MakeCell = std::function<QWidget*(QWidget* parent)>;
    using BindCell = std::function<void(QWidget* cell, int index)>;

    AdaptiveGrid(AdaptiveGridMetrics metrics, int rowHeight, int rowSpacing, MakeCell make, BindCell bind,
                 QWidget* parent = nullptr);

    // The number of cells changed (the model grew or was replaced): every live cell is bound again.
    void setCount(int count);
    int count() const { return count_; }

    // A click anywhere in a cell, with its index; Return, Enter or Space on a cell that has the keyboard
    // (a cell made a stop of Tab) is one too.
    void setClickAction(std::function<void(int index)> action) { clickAction_ = std::move(action); }
    // The last cell came into view: once each time it appears again, never for an empty grid.
    void setLastCellShownAction(std::function<void()> action) { lastCellShown_ = std::move(action); }

    int columns() const;
    // The cells alive now, as (index, widget); for tests and the benchmark.
    std::vector<std::pair<int, QWidget*>> liveCells() const;
    int liveCellCount() const;
    int largestLiveCellCount() const { return largestLive_; }

    // Lays the visible cells out now rather than on the next event-loop turn.
    void layoutNow();

    // Off: the grid does not scroll but takes the height of all its rows (heightForWidth), for a grid
    // inside a scrolling page; cells are still built only for the part the page's viewport shows,
    // followed as the page scrolls or resizes. On by default.
    void setScrollsItself(bool scrolls);
    bool scrollsItself() const { return scrollsItself_; }
    bool hasHeightForWidth() const override { return !scrollsItself_; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int contentHeight(int width) const;
    // The rows of content the viewport shows now, as content coordinates [top, bottom).
    std::pair<int, int> shownSpan() const;
    void watchAncestors(bool watch);

    struct Slot {
        QWidget* widget = nullptr;
        int index = -1;  // -1: parked, free for the next index that comes into view
    };

    AdaptiveGridMetrics metrics_;
    int rowHeight_;
    int rowSpacing_;
    MakeCell make_;
    BindCell bind_;
    int count_ = 0;
    std::vector<Slot> slots_;
    std::function<void(int)> clickAction_;
    std::function<void()> lastCellShown_;
    bool lastCellVisible_ = false;
    int largestLive_ = 0;
    bool scrollsItself_ = true;
    std::vector<QObject*> watchedAncestors_;
    bool layoutPending_ = false;
};

}  // namespace tessaloom
