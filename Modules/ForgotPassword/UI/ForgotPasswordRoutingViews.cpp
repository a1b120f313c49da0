/*
 * Gives a new empty label whatever the route, owned by the caller.
 */
#include "Modules/ForgotPassword/UI/ForgotPasswordRoutingViews.h"

#include <QLabel>

namespace tessaloom {

ForgotPasswordRoutingViews::Destination ForgotPasswordRoutingViews::view(const Route&) const { return std::make_unique<QLabel>(); }

}  // namespace tessaloom
