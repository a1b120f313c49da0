#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "Modules/Auth/UI/AuthComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// The auth switcher, opened on `initial`. It follows no state and dispatches nothing; its screens
// get `dismiss` as their close action (the Esc key, the close button, the sign-in screen once
// somebody is signed in).
class AuthContainer final : public unaflow::Container<AppState, AuthComponent> {
public:
    AuthContainer(std::shared_ptr<Store> store, AuthRouting::Route::Id initial, std::function<void()> dismiss,
                  QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;

private:
    AuthRouting::Route::Id initial_;
    std::function<void()> dismiss_;
};

// The switcher presented over a window: a window-modal dialog that deletes itself when it closes.
// Its screens' close action closes it; a new presentation starts again on `initial`.
class AuthDialog final : public QDialog {
public:
    AuthDialog(std::shared_ptr<AuthContainer::Store> store, AuthRouting::Route::Id initial, QWidget* parent);

    AuthContainer* container() const { return container_; }

    // Opens the switcher over `parent`'s window without blocking; returns it (it is gone once closed).
    static AuthDialog* present(std::shared_ptr<AuthContainer::Store> store, AuthRouting::Route::Id initial, QWidget* parent);

private:
    AuthContainer* container_ = nullptr;
};

}  // namespace tessaloom
