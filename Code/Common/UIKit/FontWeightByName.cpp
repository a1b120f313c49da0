// fontWeight(std::string_view), declared with the kit's other typography in Typography.h.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "BaseKit/UnicodeText.h"
#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {

namespace {

// Searched in this order. The numbers are spelled out rather than taken from a toolkit's enumeration
// because those name the weights differently (Qt's "Thin" is 100, which fonts call "UltraLight").
constexpr std::array<std::pair<std::string_view, int>, 9> kWeightsByStyleName{{
    {"ultralight", 100},
    {"thin", 200},
    {"light", 300},
    {"regular", 400},
    {"medium", 500},
    {"semibold", 600},
    {"bold", 700},
    {"heavy", 800},
    {"black", 900},
}};

constexpr int kRegularWeight = 400;

}  // namespace

int fontWeight(std::string_view name) {
    // The nine names are ASCII. Full case mapping folds a few compatibility characters onto ASCII
    // letters (the Kelvin sign lowers to "k"), and a name that only looks like "black" that way is not
    // a style a font declares, so anything beyond ASCII stays regular.
    if (std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return kRegularWeight;
    }
    const std::string lowered = basekit::lowercased(name);
    for (const auto& [styleName, weight] : kWeightsByStyleName) {
        if (lowered == styleName) return weight;
    }
    return kRegularWeight;
}

}  // namespace tessaloom
