#pragma once

#include "Code/Common/CustomViews/Row/UI/PluginRowView.h"

namespace tessaloom {

// The catalog's plugin card of small sections: 200 high, the preview 0.37 of the card between 172
// and 222 wide, two lines of description.
class PluginMediumRowComponent final : public PluginRowView {
public:
    explicit PluginMediumRowComponent(QWidget* parent = nullptr) : PluginRowView(PluginRowMetrics::medium(), parent) {}
};

}  // namespace tessaloom
