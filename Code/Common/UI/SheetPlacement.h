#pragma once

class QWidget;

namespace tessaloom {

// Keeps a sheet (a window-modal dialog of a window) over the window that opened it: whenever it is
// shown or changes size it is centred over that window, at most as large as the window and the
// screen's available area allow, and moved back inside the available area, so no part of it lies off
// the screen or past the window. A sheet without a parent window is only kept inside the screen.
void keepSheetOverWindow(QWidget* sheet);

}  // namespace tessaloom
