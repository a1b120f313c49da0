#pragma once

#include "BaseKit/S3MediaResource.h"
#include "BaseKit/Size.h"

namespace basekit {

// The size in device pixels of the main screen (S3MediaResource::screenScale(): 1 without a screen).
inline Size scaledSize(Size size) {
    const double scale = S3MediaResource::screenScale();
    return Size{size.width * scale, size.height * scale};
}

}  // namespace basekit
