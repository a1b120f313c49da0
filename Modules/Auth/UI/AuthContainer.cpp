/*
 * Hosts the auth switcher in a window-modal dialog. present() builds the dialog, whose constructor
 * gives the container a close callback. map() hands that callback and the store to the router, so
 * a screen can end the dialog it sits in.
 */
#include "Modules/Auth/UI/AuthContainer.h"

#include <utility>

#include <QPointer>
#include <QVBoxLayout>

namespace tessaloom {

AuthContainer::AuthContainer(std::shared_ptr<Store> store, AuthRouting::Route::Id initial, std::function<void()> dismiss,
                             QWidget* parent)
    : Container(std::move(store), parent), initial_(initial), dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("authContainer"));
}

unaflow::Scope<AppState> AuthContainer::scope() const { return unaflow::Scope<AppState>::none(); }

// The state is ignored: the props come from the constructor's values and the store alone.
AuthContainer::Props AuthContainer::map(const AppState&) const {
    return Props{.initialRoute = initial_, .router = unaflow::Router<AuthRoutingViews>(AuthRoutingViews{store(), dismiss_})};
}

AuthDialog::AuthDialog(std::shared_ptr<AuthContainer::Store> store, AuthRouting::Route::Id initial, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("authDialog"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A screen closes the dialog from inside its own button's handler: close once that has returned.
    container_ = new AuthContainer(std::move(store), initial, [self = QPointer<AuthDialog>(this)] {
        // The callback may be called after the dialog is gone; the weak pointer turns such a call
        // into a no-op.
        if (self) QMetaObject::invokeMethod(self, &QDialog::close, Qt::QueuedConnection);
    });
    layout->addWidget(container_);
}

AuthDialog* AuthDialog::present(std::shared_ptr<AuthContainer::Store> store, AuthRouting::Route::Id initial, QWidget* parent) {
    auto* dialog = new AuthDialog(std::move(store), initial, parent);
    // open() returns at once, so the caller receives the dialog while it is still showing.
    dialog->open();
    return dialog;
}

}  // namespace tessaloom
