#pragma once

#include <string_view>

#include <QColor>
#include <QLinearGradient>

#include "Code/Common/UIKit/LinearGradient.h"
#include "Modules/Captions/Core/Color.h"

namespace tessaloom {

// The palette's values become QColor only here, when painted.
QColor qColor(const captions::Color& color);
// A named colour of the palette; a visible magenta for a name the palette lacks.
QColor qColor(std::string_view name);
// The gradient in object-bounding mode, leading edge to trailing edge, stops evenly spaced.
QLinearGradient qGradient(const LinearGradient& gradient);

}  // namespace tessaloom
