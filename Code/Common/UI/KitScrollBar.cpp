/*
 * Fills a style sheet template with the inset and handle colour and sets it on both scroll bars of
 * an area.
 */
#include "Code/Common/UI/KitScrollBar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {

void applyKitScrollBar(QAbstractScrollArea* area, int cornerInset) {
    const QString handle = qColor(NamedColors::grey50()).name();
    // Each arg call replaces the lowest numbered marker left, everywhere it occurs, so the inset
    // must be passed before the colour.
    const QString sheet = QStringLiteral(
                              "QScrollBar:vertical { background: transparent; width: 8px; margin: %1px 2px %1px 0px; }"
                              "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 24px; }"
                              "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0px %1px 2px %1px; }"
                              "QScrollBar::handle:horizontal { background: %2; border-radius: 3px; min-width: 24px; }"
                              "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }"
                              "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                              .arg(cornerInset)
                              .arg(handle);
    // The sheet goes on the bars and not on the area, because a style sheet also applies to a
    // widget's children and would reach the area's content.
    area->verticalScrollBar()->setStyleSheet(sheet);
    area->horizontalScrollBar()->setStyleSheet(sheet);
}

}  // namespace tessaloom
