#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/Root/UI/RootComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// The content of the application's window: binds the store to RootComponent. It follows
// `rootForm` and `userForm`; when it first loads it copies the keychain's user into the shared copy
// and, only for a signed-in user (a non-empty token), asks for that user's details.
class RootContainer final : public unaflow::Container<AppState, RootComponent> {
public:
    // `launchAgent`: the application's clean-up agent service, handed on to the captions tool.
    explicit RootContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr,
                           std::shared_ptr<LaunchAgentService> launchAgent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;
};

}  // namespace tessaloom
