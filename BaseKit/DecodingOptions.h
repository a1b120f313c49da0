#pragma once

#include "BaseKit/CodingUserInfoKey.h"
#include "BaseKit/DateDecodingStrategy.h"
#include "BaseKit/KeyDecodingStrategy.h"

namespace basekit {

// The settings of one decoding run, shared by every Decoder of the document.
struct DecodingOptions {
    DateDecodingStrategy dateDecodingStrategy = DateDecodingStrategy::deferredToDate;
    KeyDecodingStrategy keyDecodingStrategy = KeyDecodingStrategy::useDefaultKeys;
    UserInfo userInfo;
};

}  // namespace basekit
