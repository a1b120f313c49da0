#pragma once

#include <QPixmap>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/KitColor.h"

namespace tessaloom {

// What a catalog card's picture shows until it has loaded, and when it has none: the catalog's
// "placeholder" picture, or a plain fill in a build whose asset catalog lacks it.
inline QPixmap catalogPlaceholder() {
    if (AssetCatalog::contains("placeholder")) return AssetCatalog::pixmap("placeholder");
    QPixmap plain(16, 16);
    plain.fill(qColor("grey20"));
    return plain;
}

}  // namespace tessaloom
