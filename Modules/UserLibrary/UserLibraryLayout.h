#pragma once

#include "Code/Common/CustomViews/AdaptiveGridMetrics.h"
#include "Code/Common/CustomViews/Row/PluginRowMetrics.h"

namespace tessaloom {

// The numbers of the library screen that decide what the user sees where: the size of a library
// card's preview, the title's size and the grid's columns.
struct UserLibraryLayout {
    // The library card: 200 high, padded 14, 18 between the preview and the texts. Its preview takes
    // 0.4 of the card's width, never less than 172 nor more than 222, and is 172 high; the picture is
    // asked for at 172 × 172.
    static const PluginRowMetrics& rowMetrics();
    static int previewWidth(int cardWidth) { return rowMetrics().previewWidth(cardWidth); }

    // The title: 38 points while its strip is narrower than 550, 50 from there on.
    static constexpr double titleBreakpoint = 550;
    static int titleFontSize(double stripWidth) { return stripWidth < titleBreakpoint ? 38 : 50; }
    static constexpr int titleHeight = 60;
    // The header's spacer keeps at least this much room after the title strip.
    static constexpr int headerSpacerMinimum = 275;

    // Columns of at least 450, 10 apart, as many as fit; rows 20 apart.
    static constexpr AdaptiveGridMetrics gridColumns{450, 0, 10};
    static constexpr int gridRowSpacing = 20;
};

}  // namespace tessaloom
