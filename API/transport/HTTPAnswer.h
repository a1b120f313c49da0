#pragma once

#include "API/transport/HTTPURLResponse.h"
#include "BaseKit/Bytes.h"

namespace api {

// What a transfer brought back: the body's bytes and the head of the answer.
struct HTTPAnswer {
    basekit::Bytes data;
    HTTPURLResponse response;
};

}  // namespace api
