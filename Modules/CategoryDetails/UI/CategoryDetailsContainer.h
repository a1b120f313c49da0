#pragma once

#include <memory>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/Category.h"
#include "Modules/CategoryDetails/UI/CategoryDetailsComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// The page of category `id`, as every category card opens it. It follows the page's form and flow,
// the stored categories and the stored plugins; opening shows the plugins recorded for the category
// at once and asks for page 1, and the sort picker writes the order and asks for page 1 again.
class CategoryDetailsContainer final : public unaflow::Container<AppState, CategoryDetailsComponent> {
public:
    CategoryDetailsContainer(std::shared_ptr<Store> store, Category::Id id, QWidget* parent = nullptr);

    const Category::Id& id() const { return id_; }

    // The next page, unless the last page was reached or a page is loading.
    static void loadNewPageIfNeeded(Store& store);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    Category::Id id_;
};

}  // namespace tessaloom
