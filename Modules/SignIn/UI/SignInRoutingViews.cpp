/*
 * Gives each sign-in route a new empty label owned by the caller.
 */
#include "Modules/SignIn/UI/SignInRoutingViews.h"

#include <QLabel>

namespace tessaloom {

SignInRoutingViews::Destination SignInRoutingViews::view(const Route&) const { return std::make_unique<QLabel>(); }

}  // namespace tessaloom
