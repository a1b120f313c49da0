#pragma once

class QAbstractScrollArea;

namespace tessaloom {

// The kit's scroll bar on a list or an open picker: a thin rounded handle in grey50 on no track,
// without arrow buttons, kept `cornerInset` pixels away from the ends so it stays inside a rounded
// corner of that radius.
void applyKitScrollBar(QAbstractScrollArea* area, int cornerInset = 0);

}  // namespace tessaloom
