#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace captions {

// How a text effect is filled: with its solid colour or with its gradient. Both are always kept in
// the effect, so switching back and forth loses nothing.
enum class FillType { color, gradient };

// Every case, in declaration order.
inline constexpr std::array<FillType, 2> allFillTypes{FillType::color, FillType::gradient};

// "Color" or "Gradient": the text the saved session stores.
std::string_view rawValue(FillType fillType);

// The case whose raw value is exactly `raw` (case-sensitive, no trimming), or nothing.
std::optional<FillType> fillTypeFromRawValue(std::string_view raw);

}  // namespace captions
