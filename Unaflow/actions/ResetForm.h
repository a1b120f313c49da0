#pragma once

#include "UnaflowCore/store/Reducing.h"

namespace unaflow::Actions {

// Returns the form of type F to its initial value: F's reducer replaces itself with F{}. The type
// argument is the whole address; two ResetForm of one form type are always equal.
template <unaflow::Form F>
struct ResetForm {
    friend bool operator==(const ResetForm&, const ResetForm&) { return true; }
};

}  // namespace unaflow::Actions
