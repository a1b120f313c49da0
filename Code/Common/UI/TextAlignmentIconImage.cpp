/*
 * Resolves a text alignment to its icon, then asks the asset catalog for that icon's pixmap with
 * the caller's arguments unchanged.
 */
#include "Code/Common/UI/TextAlignmentIconImage.h"

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UIKit/TextAlignmentIcon.h"

namespace tessaloom {

QPixmap iconImage(captions::TextStyle::TextAlignment alignment, QSize size, std::optional<QColor> tint,
                  qreal devicePixelRatio) {
    return AssetCatalog::pixmap(icon(alignment), size, tint, devicePixelRatio);
}

}  // namespace tessaloom
