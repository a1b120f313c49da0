#pragma once

#include <QRect>

class QWidget;

namespace tessaloom {

// Keeps a sheet (a window-modal dialog of a window) over the window that opened it: whenever it is
// shown or changes size it is centred over that window, at most as large as the window and the
// screen's available area allow, and moved back inside the available area, so no part of it lies off
// the screen or past the window. A sheet without a parent window is only kept inside the screen.
void keepSheetOverWindow(QWidget* sheet);

// The area, in screen coordinates, that a sheet of `owner`'s window is kept in: the window with its
// frame, within the screen's available area (the whole available area without an owner).
QRect sheetBounds(const QWidget* owner);

// Where a pop-over of `size` opened from `anchor` goes, in screen coordinates: just below the anchor
// and centred on it, or just above it when the room below ends first; in either case moved inside
// the anchor's window and the screen's available area, as a sheet is kept.
QRect popoverPlacement(QSize size, const QWidget* anchor);

}  // namespace tessaloom
