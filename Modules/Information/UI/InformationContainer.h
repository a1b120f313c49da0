#pragma once

#include <memory>

#include "Modules/Information/UI/InformationComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to the information screen. It follows the screen's form and AllSettingsLinks, and
// asks for page 1 each time it loads; every action it dispatches carries the screen's flow
// identifier. Links open through the process's workspace.
class InformationContainer final : public unaflow::Container<AppState, InformationComponent> {
public:
    explicit InformationContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

    // The next page, unless the last page was reached or a page is loading. Nothing on the screen asks
    // for it: the screen shows the first page only.
    void loadNewPageIfNeeded(Store& store) const;

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;
};

}  // namespace tessaloom
