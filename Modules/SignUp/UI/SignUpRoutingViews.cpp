/*
 * Gives every sign-up route a new empty label, owned by the caller.
 */
#include "Modules/SignUp/UI/SignUpRoutingViews.h"

#include <QLabel>

namespace tessaloom {

SignUpRoutingViews::Destination SignUpRoutingViews::view(const Route&) const { return std::make_unique<QLabel>(); }

}  // namespace tessaloom
