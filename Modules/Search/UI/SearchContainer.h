#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/Search/UI/SearchComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to the search results. It follows the search form and the stored plugins and
// categories; opening it loads nothing, since the header bar starts every search. Its closures read
// the store when they are called.
class SearchContainer final : public unaflow::Container<AppState, SearchComponent> {
public:
    explicit SearchContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

    // Ask for a list's next page unless it reached its last page or a page of it is loading.
    void loadNewPageIfNeededPlugins(Store& store) const;
    void loadNewPageIfNeededCategories(Store& store) const;

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
