/*
 * Builds the content for the profile's sheets and gives each edit container a callback that closes
 * the dialog around it. The dialog is looked up only when the callback runs, since the content is
 * made before it is placed in one.
 */
#include "Modules/UserProfile/UI/UserProfileRoutingViews.h"

#include <functional>

#include <QDialog>
#include <QPointer>

#include "Modules/EditEmail/UI/EditEmailContainer.h"
#include "Modules/EditName/UI/EditNameContainer.h"
#include "Modules/EditPassword/UI/EditPasswordContainer.h"
#include "Modules/Root/AppStore.h"

namespace tessaloom {

void closeEnclosingSheet(QWidget* content) {
    if (!content) return;
    if (auto* dialog = qobject_cast<QDialog*>(content->window())) dialog->close();
}

namespace {

template <class SheetContainer>
std::unique_ptr<QWidget> sheet(const std::shared_ptr<UserProfileRoutingViews::Store>& store) {
    // The container's dismissal needs the container, which exists only after it was made with it.
    auto self = std::make_shared<QPointer<QWidget>>();
    // The callback shares a QPointer that is filled just below. Should the container be gone by
    // then, the pointer is null and closing does nothing.
    auto made = std::make_unique<SheetContainer>(store, [self] { closeEnclosingSheet(*self); });
    *self = made.get();
    return made;
}

}  // namespace

UserProfileRoutingViews::Destination UserProfileRoutingViews::view(const Route& route) const {
    const auto live = store.lock() ? store.lock() : appStore();
    // An empty widget, not null, so the caller still has something to place in its sheet.
    if (variant == Variant::loomcut || !live) return std::make_unique<QWidget>();
    switch (route) {
        case Route::updateName:
            return sheet<EditNameContainer>(live);
        case Route::updateEmail:
            return sheet<EditEmailContainer>(live);
        case Route::updatePassword:
            return sheet<EditPasswordContainer>(live);
    }
    return std::make_unique<QWidget>();
}

}  // namespace tessaloom
