#pragma once

#include <memory>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/PluginType.h"
#include "Modules/PluginType/UI/PluginTypeComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to the catalog page of one plugin type. It follows the page's form and both flows
// and the stored plugins and categories; when it loads it opens the page on its type afresh (the
// recorded lists at once, then page 1 of each). Its closures read the store when they are called.
class PluginTypeContainer final : public unaflow::Container<AppState, PluginTypeComponent> {
public:
    PluginTypeContainer(std::shared_ptr<Store> store, PluginType pluginType, QWidget* parent = nullptr);

    PluginType pluginType() const { return pluginType_; }

    // One group: the new order, then page 1 of the plugins.
    void changeSort(PluginSortedType order, Store& store) const;
    // Ask for a list's next page unless it reached its last page or a page of it is loading.
    void loadNewPageIfNeededPlugins(Store& store) const;
    void loadNewPageIfNeededCategories(Store& store) const;

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    PluginType pluginType_;
};

}  // namespace tessaloom
