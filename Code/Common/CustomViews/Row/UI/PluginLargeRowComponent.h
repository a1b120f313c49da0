#pragma once

#include "Code/Common/CustomViews/Row/UI/PluginRowView.h"

namespace tessaloom {

// The catalog's plugin card of large sections: 286 high, the preview 0.54 of the card and 256 high,
// three lines of description.
class PluginLargeRowComponent final : public PluginRowView {
public:
    explicit PluginLargeRowComponent(QWidget* parent = nullptr) : PluginRowView(PluginRowMetrics::large(), parent) {}
};

}  // namespace tessaloom
