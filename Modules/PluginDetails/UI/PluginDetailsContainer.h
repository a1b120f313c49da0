#pragma once

#include <memory>

#include "Code/Common/Models/Plugin.h"
#include "Modules/PluginDetails/UI/PluginDetailsComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// The page of plugin `id`, as every caller opens it (cards, the catalog's deep-linked route, search,
// the library, the page's own recommendations). It follows the stored plugins, the page's form, the
// stored media sections and the downloads; opening sends the page's loading group, closing resets the
// page's form (running loads still finish into the state).
class PluginDetailsContainer final : public unaflow::Container<AppState, PluginDetailsComponent> {
public:
    PluginDetailsContainer(std::shared_ptr<Store> store, Plugin::Id id, QWidget* parent = nullptr);
    ~PluginDetailsContainer() override;

    const Plugin::Id& id() const { return id_; }

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;
    void onContainerDisappear(Store& store) override;

private:
    Plugin::Id id_;
};

}  // namespace tessaloom
