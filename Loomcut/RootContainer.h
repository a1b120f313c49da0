#pragma once

#include <memory>

#include "Loomcut/RootComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom::loomcut {

// Binds the store to Loomcut's RootComponent. It follows `userForm`; when it first loads it asks for
// the signed-in user's details in one group, which holds Actions::LoadUserInfo only when the token
// is not empty (a signed-out user gets an empty group).
class RootContainer final : public unaflow::Container<AppState, RootComponent> {
public:
    // `launchAgent`: Loomcut's clean-up agent service, handed on to the captions tool.
    explicit RootContainer(std::shared_ptr<Store> store, std::shared_ptr<LaunchAgentService> launchAgent,
                           QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;
};

}  // namespace tessaloom::loomcut
