#pragma once

#include <vector>

#include "Modules/Captions/Core/Color.h"

namespace tessaloom {

// A gradient from the leading to the trailing edge of whatever it fills, as a value: the logic layer
// names gradients (plugin types, generation choices) without QtGui, and the widgets turn one into a
// QLinearGradient in object-bounding mode only when they paint it.
struct LinearGradient {
    // The colours from the leading to the trailing edge, spaced evenly.
    std::vector<captions::Color> stops;

    // The gradient that stands for the plugin type "title".
    static LinearGradient titlesGradient();
    // The backdrop of plugin cards, and those of the kinds "effect" and "transition".
    static LinearGradient cardGradient();
    static LinearGradient effectsGradient();
    static LinearGradient transitionsGradient();

    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

}  // namespace tessaloom
