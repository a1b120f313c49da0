/*
 * Ties a plugin card to the store in both directions. Downwards, map reads the state into the
 * card's props; upwards, the props carry an action callback that ends in the card logic and a
 * router that makes the sign-in screen. Both callbacks hold the store weakly, so a card that keeps
 * its props does not keep the store alive.
 */
#pragma once

#include <memory>

#include "Code/Common/CustomViews/Row/PluginRowLogic.h"
#include "Code/Common/CustomViews/Row/UI/PluginRowRoutingViews.h"
#include "Code/Common/CustomViews/Row/UI/PluginRowView.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// What both plugin cards' containers share: the mapping from the store and the one card logic. The
// cards differ in their component and in the parts of the state they follow (scope()).
template <class C>
class PluginRowContainer : public unaflow::Container<AppState, C> {
public:
    using Base = unaflow::Container<AppState, C>;
    using Props = typename Base::Props;

    // The plugin and the owner's callback are fixed here for the container's life; showing another
    // plugin takes another container.
    PluginRowContainer(std::shared_ptr<typename Base::Store> store, Plugin plugin, PluginRowLogic::Owner action,
                       QWidget* parent = nullptr)
        : Base(std::move(store), parent),
          logic_(std::make_shared<const PluginRowLogic>(std::move(plugin), std::move(action))) {}

    const Plugin& plugin() const { return logic_->plugin(); }

protected:
    Props map(const AppState& state) const override {
        const PluginRowState row = PluginRowState::read(state, logic_->plugin().id);
        Props props;
        // Gives the card its texts, types and picture; the installed flag comes from the store's
        // entry through row.
        props.plugin = logic_->plugin();
        // Shares the logic instead of capturing this, so a callback still held after the container
        // is gone has a valid plugin and owner.
        props.action = [logic = logic_, weak = std::weak_ptr<typename Base::Store>(this->store())](const PluginActions& action) {
            // Once the store is gone the action is dropped, before the logic prints it.
            if (const auto store = weak.lock()) logic->pluginAction(action, *store);
        };
        props.isInstalled = row.isInstalled;
        props.installProgress = row.installProgress;
        props.isUserLoggedIn = row.isUserLoggedIn;
        props.downloadFailures = row.downloadFailures;
        props.isCaptionsEntry = isCaptionsEntry(logic_->plugin());
        props.router = [weak = std::weak_ptr<typename Base::Store>(this->store())](PluginRowRouting::Route route,
                                                                                  QWidget* parent) -> QWidget* {
            return PluginRowRoutingViews::view(route, weak.lock(), parent);
        };
        props.usePopoverVideo = true;
        return props;
    }

private:
    std::shared_ptr<const PluginRowLogic> logic_;
};

}  // namespace tessaloom
