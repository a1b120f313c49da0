#pragma once

#include "API/errors/CustomError.h"

namespace tessaloom {

// The backend client's error with one localised text; the installer raises it when there is no
// support folder to unpack into. The one place this layer names that type.
using ApplicationSupportError = api::CustomError;

}  // namespace tessaloom
