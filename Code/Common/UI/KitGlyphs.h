#pragma once

#include <optional>
#include <string_view>

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace tessaloom {

// The few pictures the kit's own controls draw (iconArrowBack, iconCross, iconEyeDefault,
// iconEyeHidden, iconInfo), painted as vectors at any size, in their own colours or tinted as
// templates. Any other name comes from the application's asset catalog; a name neither knows draws
// a visible fallback (a crossed magenta box) and logs once.
QPixmap kitGlyph(std::string_view name, QSize size, std::optional<QColor> tint = std::nullopt);

}  // namespace tessaloom
