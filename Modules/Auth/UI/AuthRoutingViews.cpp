/*
 * Turns a route into a new screen widget by visiting its variant, passing on the store, the
 * route's actions and the dismiss callback; the caller owns the result.
 */
#include "Modules/Auth/UI/AuthRoutingViews.h"

#include <QLabel>

#include "Modules/ForgotPassword/UI/ForgotPasswordContainer.h"
#include "Modules/SignIn/UI/SignInContainer.h"
#include "Modules/SignUp/UI/SignUpContainer.h"

namespace tessaloom {

namespace {

// Joins the lambdas into one callable, so a route alternative without a matching lambda fails to
// compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

}  // namespace

AuthRoutingViews::Destination AuthRoutingViews::view(const Route& route) const {
    // Without a store the caller gets an empty label rather than null.
    if (!store) return std::make_unique<QLabel>();
    // The lambdas name Destination as their return type because std::visit needs one common type.
    return std::visit(Overloaded{
                          [this](const Route::SignIn& signIn) -> Destination {
                              return std::make_unique<SignInContainer>(store, signIn.signUpAction, signIn.forgotAction, dismiss);
                          },
                          [this](const Route::SignUp& signUp) -> Destination {
                              return std::make_unique<SignUpContainer>(store, signUp.signInAction, dismiss);
                          },
                          [this](const Route::ForgotPassword& forgot) -> Destination {
                              return std::make_unique<ForgotPasswordContainer>(store, forgot.signInAction, dismiss);
                          },
                      },
                      route.value);
}

}  // namespace tessaloom
