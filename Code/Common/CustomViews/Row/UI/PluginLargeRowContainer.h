#pragma once

#include "Code/Common/CustomViews/Row/UI/PluginLargeRowComponent.h"
#include "Code/Common/CustomViews/Row/UI/PluginRowContainer.h"

namespace tessaloom {

// The large card also follows the signed-in user, so signing in or out redraws it at once.
class PluginLargeRowContainer final : public PluginRowContainer<PluginLargeRowComponent> {
public:
    using PluginRowContainer::PluginRowContainer;

protected:
    unaflow::Scope<AppState> scope() const override {
        return unaflow::Scope<AppState>::of(&AppState::allPlugins, &AppState::userForm, &AppState::downloadForm);
    }
};

}  // namespace tessaloom
