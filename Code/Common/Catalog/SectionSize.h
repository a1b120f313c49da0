#pragma once

#include <string_view>

namespace tessaloom {

// The card size a section's items are drawn with.
enum class SectionSize { large, small };

constexpr std::string_view rawValue(SectionSize size) { return size == SectionSize::large ? "large" : "small"; }

}  // namespace tessaloom
