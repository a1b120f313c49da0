#pragma once

#include <string_view>

#include "Modules/Captions/Core/TextStyle.h"

namespace tessaloom {

// The asset-catalog name of the picture that stands for a title's horizontal alignment
// ("iconTextAlignLeft" for left). A free function because the alignment is an enumeration of the
// captions core, which cannot carry members.
std::string_view icon(captions::TextStyle::TextAlignment alignment);

}  // namespace tessaloom
