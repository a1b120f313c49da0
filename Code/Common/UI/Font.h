#pragma once

#include <QFont>

#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {

// The kit's eleven text styles as QFonts at pixel sizes (see KitTextStyle for faces and sizes).
// Before registerFonts() found the faces, or without them, each is DejaVu Sans at the same size
// and weight.
class Font {
public:
    static QFont largeTitle() { return of(KitTextStyle::largeTitle); }
    static QFont title1() { return of(KitTextStyle::title1); }
    static QFont title2() { return of(KitTextStyle::title2); }
    static QFont title3() { return of(KitTextStyle::title3); }
    static QFont headline() { return of(KitTextStyle::headline); }
    static QFont subheadline() { return of(KitTextStyle::subheadline); }
    static QFont body() { return of(KitTextStyle::body); }
    static QFont callout() { return of(KitTextStyle::callout); }
    static QFont callout2() { return of(KitTextStyle::callout2); }
    static QFont footnote() { return of(KitTextStyle::footnote); }
    static QFont caption1() { return of(KitTextStyle::caption1); }

    static QFont of(KitTextStyle style) { return of(fontSpec(style)); }
    // A face at a pixel size, or its DejaVu Sans stand-in when the kit's faces are not registered.
    static QFont of(const FontSpec& spec);

    // The family every style falls back to.
    static constexpr const char* fallbackFamily = "DejaVu Sans";
};

}  // namespace tessaloom
