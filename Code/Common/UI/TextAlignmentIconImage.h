#pragma once

#include <optional>

#include <QColor>
#include <QPixmap>
#include <QSize>

#include "Modules/Captions/Core/TextStyle.h"

namespace tessaloom {

// The picture of an alignment's icon (see icon() in Code/Common/UIKit/TextAlignmentIcon.h), looked up
// in the AssetCatalog on every call, so it follows whatever the catalog holds; the parameters are
// the catalog's. Main thread only.
QPixmap iconImage(captions::TextStyle::TextAlignment alignment, QSize size = {},
                  std::optional<QColor> tint = std::nullopt, qreal devicePixelRatio = 1);

}  // namespace tessaloom
