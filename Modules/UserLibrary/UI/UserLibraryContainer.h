#pragma once

#include "BaseKit/NullStream.h"
#include <iostream>
#include <memory>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/Plugin.h"
#include "Modules/Root/AppState.h"
#include "Modules/UserLibrary/UI/UserLibraryComponent.h"
#include "Modules/UserLibrary/UserLibraryRouting.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to the library screen. It follows the signed-in user, the library's form and flow,
// the stored plugins and the downloads (so install progress reaches the rows), and asks for page 1
// when it loads while somebody is signed in. Everything it dispatches is tagged with the library's
// flow identifier; its closures read the store when they are called.
class UserLibraryContainer final : public unaflow::Container<AppState, UserLibraryComponent> {
public:
    UserLibraryContainer(std::shared_ptr<Store> store, ScreenType type, QWidget* parent = nullptr,
                         std::ostream& out = basekit::nullStream());

    ScreenType type() const { return type_; }

    // One group: the form's new sort order, then page 1.
    void changeSort(PluginSortedType order, Store& store) const;
    // Asks for the next page, unless the last page was reached or the library is busy (a page
    // loading or a deletion running).
    void loadNewPageIfNeeded(Store& store) const;
    // Not installed: one group, DownloadPlugin then the install analytics (origin userLibrary).
    // Installed: the shared uninstall, whose failures become the library's alert.
    void toggleInstall(const Plugin::Id& id, Store& store) const;
    // Raises the confirmation as the library's alert; confirmed, one group: the deletion analytics,
    // then DeletePlugin. Cancelled, nothing.
    void deletePlugin(const Plugin::Id& id, Store& store) const;
    // app: selects the main catalog in the side bar. workflowExtension: brings Tessaloom up through its
    // own URL scheme and dispatches nothing.
    void goToMainCatalog(Store& store) const;

    static constexpr const char* applicationSchemeURL = "com.norlith.Tessaloom://";

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    ScreenType type_;
    std::ostream* out_;
};

}  // namespace tessaloom
