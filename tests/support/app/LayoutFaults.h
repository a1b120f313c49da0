#pragma once

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

// What a person sees go wrong with a layout at some window size, found on the live widget tree:
// a control cut off by one of its ancestors, two things drawn over each other, a text field too low
// for its own text.
namespace testsupport {

// A control a person clicks, types into or drags.
inline bool isInteractive(const QWidget* widget) {
    if (qobject_cast<const QScrollBar*>(widget)) return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

// What is drawn: a control or a label showing something.
inline bool isDrawnLeaf(const QWidget* widget) {
    if (isInteractive(widget)) return true;
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && (!label->text().isEmpty() || !label->pixmap().isNull());
}

inline std::string describeWidget(const QWidget* widget) {
    std::string name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) name += " \"" + widget->objectName().toStdString() + "\"";
    if (!widget->accessibleName().isEmpty()) name += " [" + widget->accessibleName().toStdString() + "]";
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (!text.isEmpty()) name += " '" + text.left(40).toStdString() + "'";
    if (const QWidget* parent = widget->parentWidget(); parent && !parent->objectName().isEmpty()) {
        name += " in \"" + parent->objectName().toStdString() + "\"";
    }
    return name;
}

// Whether `widget` and each of its ancestors up to `root` would be shown.
inline bool isShownIn(const QWidget* widget, const QWidget* root) {
    return widget == root || widget->isVisibleTo(root);
}

// The scroll area whose viewport `widget` is, or null. Its content is meant to be cut by the
// viewport (that is scrolling), except across a direction it never scrolls in.
inline const QAbstractScrollArea* scrollAreaOfViewport(const QWidget* widget) {
    const auto* area = widget->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
    return area && area->viewport() == widget ? area : nullptr;
}

// Every fault under `root` (laid out at its present size). `tolerance` pixels of overlap or overhang
// are allowed for anti-aliased edges.
inline std::vector<std::string> layoutFaults(const QWidget& root, int tolerance = 1) {
    std::vector<std::string> faults;
    const QList<QWidget*> all = root.findChildren<QWidget*>();
    for (const QWidget* widget : all) {
        if (!isShownIn(widget, &root) || widget->isWindow()) continue;
        if (widget->width() <= 0 || widget->height() <= 0) continue;

        if (isInteractive(widget)) {
            // Cut by an ancestor: its rectangle in the ancestor's coordinates leaves the ancestor's.
            const QRect own = widget->rect().adjusted(tolerance, tolerance, -tolerance, -tolerance);
            for (const QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
                const QRect placed(widget->mapTo(ancestor, own.topLeft()), own.size());
                if (const QAbstractScrollArea* area = scrollAreaOfViewport(ancestor)) {
                    // A column that never scrolls sideways cuts what is wider than it for good.
                    if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                        (placed.left() < 0 || placed.right() > ancestor->width() - 1)) {
                        faults.push_back("clipped: " + describeWidget(widget) + " by the width of " + describeWidget(area));
                    }
                    break;
                }
                if (!ancestor->rect().contains(placed)) {
                    faults.push_back("clipped: " + describeWidget(widget) + " by " + describeWidget(ancestor));
                    break;
                }
                if (ancestor == &root || ancestor->isWindow()) break;
            }
        }

        // A text field lower than the text it holds.
        const QFontMetrics metrics(widget->font());
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            const QMargins margins = edit->textMargins();
            const int room = edit->contentsRect().height() - margins.top() - margins.bottom();
            if (room < metrics.height() - tolerance) {
                faults.push_back("text field too low: " + describeWidget(widget) + " (" + std::to_string(room) + " < " +
                                 std::to_string(metrics.height()) + ")");
            }
        } else if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) {
            if (widget->height() < metrics.height()) {
                faults.push_back("text field too low: " + describeWidget(widget));
            }
        }

        // Drawn over a sibling.
        if (!isDrawnLeaf(widget) || !widget->parentWidget()) continue;
        const QRect mine = widget->geometry().adjusted(tolerance, tolerance, -tolerance, -tolerance);
        for (const QObject* object : widget->parentWidget()->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(object);
            if (!sibling || sibling == widget || !isDrawnLeaf(sibling) || sibling->isWindow()) continue;
            if (!isShownIn(sibling, &root) || sibling->width() <= 0 || sibling->height() <= 0) continue;
            // Each pair once.
            if (widget->parentWidget()->children().indexOf(const_cast<QWidget*>(sibling)) <
                widget->parentWidget()->children().indexOf(const_cast<QWidget*>(widget))) {
                continue;
            }
            if (mine.intersects(sibling->geometry())) {
                faults.push_back("overlap: " + describeWidget(widget) + " and " + describeWidget(sibling));
            }
        }
    }
    return faults;
}

}  // namespace testsupport
