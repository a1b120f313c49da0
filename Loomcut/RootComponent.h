#pragma once

#include <memory>
#include <optional>

#include <QWidget>

#include "Modules/Root/UI/RootRoutingViews.h"
#include "Unaflow/flows/Router.h"

namespace tessaloom {

class CaptionsContrainer;
class LaunchAgentService;

namespace loomcut {

// Loomcut's whole window: the captions tool, without a way back (there is no other screen to go
// back to), whether or not a user is signed in. The tool is made on the first props, on the
// application's store (appStore()).
class RootComponent final : public QWidget {
public:
    struct Props {
        // Made anew on every mapping; nothing here uses it.
        unaflow::Router<RootRoutingViews> router;
        bool isUserLoggedIn = false;

        friend bool operator==(const Props& a, const Props& b) { return a.isUserLoggedIn == b.isUserLoggedIn; }
    };

    RootComponent();

    // The application's clean-up agent service, handed on to the captions tool; before the first props.
    void setLaunchAgent(std::shared_ptr<LaunchAgentService> launchAgent) { launchAgent_ = std::move(launchAgent); }
    void setProps(const Props& props);
    const std::optional<Props>& props() const { return props_; }
    CaptionsContrainer* captions() const { return captions_; }

private:
    std::optional<Props> props_;
    std::shared_ptr<LaunchAgentService> launchAgent_;
    CaptionsContrainer* captions_ = nullptr;
};

}  // namespace loomcut
}  // namespace tessaloom
