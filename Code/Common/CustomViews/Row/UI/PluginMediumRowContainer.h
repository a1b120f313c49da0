#pragma once

#include "Code/Common/CustomViews/Row/UI/PluginMediumRowComponent.h"
#include "Code/Common/CustomViews/Row/UI/PluginRowContainer.h"

namespace tessaloom {

// The medium card follows the stored plugins and the downloads; whether the user is signed in is read
// again at its next mapping, not followed.
class PluginMediumRowContainer final : public PluginRowContainer<PluginMediumRowComponent> {
public:
    using PluginRowContainer::PluginRowContainer;

protected:
    unaflow::Scope<AppState> scope() const override {
        return unaflow::Scope<AppState>::of(&AppState::allPlugins, &AppState::userForm, &AppState::downloadForm);
    }
};

}  // namespace tessaloom
