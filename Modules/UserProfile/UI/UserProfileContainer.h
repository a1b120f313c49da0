#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/UserProfile/UI/UserProfileComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to UserProfileComponent. Every load dispatches Actions::LoadUserInfo; deleting
// dispatches Actions::DeleteUser and signing out Actions::Logout. The sheets are the variant's: the
// three edit sheets on this container's store in Tessaloom, empty sheets in Loomcut.
//
// It follows the signed-in user, the profile's form and its flow.
class UserProfileContainer final : public unaflow::Container<AppState, UserProfileComponent> {
public:
    explicit UserProfileContainer(std::shared_ptr<Store> store,
                                  UserProfileRoutingViews::Variant variant = UserProfileRoutingViews::Variant::tessaloom,
                                  QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    UserProfileRoutingViews::Variant variant_;
};

}  // namespace tessaloom
