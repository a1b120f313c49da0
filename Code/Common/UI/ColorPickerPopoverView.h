#pragma once

#include "ColorPickerPopover/ColorPickerPopoverView.h"

namespace tessaloom {

// The kit's colour well over a colour binding is the one of the colour pop-over library: a picked
// colour reaches the binding one main-loop turn later, and updateFromBinding() shows a colour set from
// outside.
using ColorPickerPopoverView = basekit::ColorPickerPopoverView;

}  // namespace tessaloom
