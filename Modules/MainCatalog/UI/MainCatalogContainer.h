#pragma once

#include <memory>

#include "Code/Common/Models/PluginType.h"
#include "Modules/MainCatalog/UI/MainCatalogComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to the main catalog. It follows the catalog's form and flow and the stored
// sections, asks for page 1 each time it loads, and writes the pushed route into the catalog's form.
class MainCatalogContainer final : public unaflow::Container<AppState, MainCatalogComponent> {
public:
    explicit MainCatalogContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

    // The next page, unless the last page was reached or a page is loading.
    static void loadNewPageIfNeeded(Store& store);
    // Shows the plugin type's page in the side bar: title, effect, transition give titles, effects,
    // transactions.
    static void updateSideBarSegment(PluginType type, Store& store);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;
};

}  // namespace tessaloom
