#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Code/Common/Catalog/SectionSize.h"
#include "Code/Common/CustomViews/Row/PluginActions.h"
#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"
#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

struct AppState;

// Plugins as cards on the lazy adaptive grid, rows 20 apart: medium cards (200 high) for `small`,
// large ones (286 high) for `large`. Only the cards in view exist, and with them their
// subscriptions. The actions a card passes on (openDetails, switchStatus, deletePlugin) reach
// `action` with the plugin's identifier; the card's own (chips, install, Final Cut Pro) never do.
// `loadMoreAction` runs each time the last plugin's card comes into view.
class PluginsGrid : public AdaptiveGrid {
public:
    using Store = unaflow::EnvironmentStore<AppState>;
    using Action = std::function<void(const Plugin::Id&, const PluginActions&)>;

    static constexpr int rowSpacing = 20;

    PluginsGrid(std::shared_ptr<Store> store, SectionSize size, std::vector<Plugin> plugins, Action action,
                AdaptiveGridMetrics columns, std::function<void()> loadMoreAction, QWidget* parent = nullptr);

    void setPlugins(std::vector<Plugin> plugins);
    const std::vector<Plugin>& plugins() const { return plugins_; }
    SectionSize size() const { return size_; }

    static int cardHeight(SectionSize size);

private:
    std::shared_ptr<Store> store_;
    SectionSize size_;
    std::vector<Plugin> plugins_;
    std::shared_ptr<Action> action_;
};

}  // namespace tessaloom
