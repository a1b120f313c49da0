#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "Code/Common/UIKit/ImageResource.h"
#include "Code/Common/UIKit/PickerLayout.h"

class QScrollArea;
class QVariantAnimation;

namespace tessaloom {

// The drop-down picker without its item type (widgets cannot be templates of the meta-object system):
// a box 246 points wide showing the current choice with an arrow, and, while open, the list of every
// choice laid over the views below the box. The list is a child of the window, so opening it never
// moves the layout; it scrolls when it has more rows than maxCount truncated, and only a click on the
// box or on a row closes it (a click elsewhere, focus or keys leave it open). The row of the current
// choice is ticked (and its accessible description is "selected").
//
// Object names (tests find the parts by them): the box is the picker itself ("customPickerBox"), the list
// "customPickerList", its rows "customPickerRow_<index>", the scroll view (when there is one) "customPickerScroll".
class CustomPickerBase : public QWidget {
public:
    struct Row {
        QString title;
        std::optional<ImageResource> image;
        double lineOpacity = 0;
        bool isCurrent = false;  // set by the list itself on the row of the shown choice: ticked
    };

    explicit CustomPickerBase(double maxCount, QWidget* parent = nullptr);
    ~CustomPickerBase() override;

    bool isPresented() const { return presented_; }
    // Opens or closes the list (animated), as a click on the box does.
    void setPresented(bool presented);
    double maxCount() const { return maxCount_; }
    // The open list, or none while closed.
    QWidget* list() const { return list_; }
    PickerLayout currentLayout() const;

    QSize sizeHint() const override;

    // Whether the list slides in; tests and rendered pictures switch the slide off.
    static void setAnimationsEnabled(bool enabled);

protected:
    void setRows(std::vector<Row> rows);
    void setCurrent(Row current);
    // A click on row `index` of the list.
    virtual void rowChosen(int index) = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void openList();
    void closeList();
    void placeList();
    void watchAncestors(bool watch);

    double maxCount_;
    bool presented_ = false;
    bool pressed_ = false;
    std::vector<Row> rows_;
    Row current_;
    QPointer<QWidget> list_;
    QPointer<QVariantAnimation> slide_;
    std::vector<QPointer<QWidget>> watched_;
};

}  // namespace tessaloom
