/*
 * Lists a family's style names without repeats, in a fixed order, by pairing each name with its
 * composed form and dropping that form at the end.
 */
#include "Modules/TextEffects/FontStyles.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "BaseKit/UnicodeText.h"

namespace tessaloom {

std::vector<std::string> fontStyles(const FontCatalogue& catalogue, std::string_view family) {
    if (family.empty()) return {};
    // Each kept name beside its NFC form, which decides both sameness and order.
    std::vector<std::pair<std::string, std::string>> styles;
    std::unordered_set<std::string> seenComposed;
    for (std::optional<std::string>& name : catalogue.styleNames(family)) {
        if (!name) continue;
        std::string composed = basekit::canonicallyComposed(*name);
        // The set takes a copy because `composed` is moved into the list next. A refused insert
        // means an equivalent name came earlier.
        if (!seenComposed.insert(composed).second) continue;
        styles.emplace_back(std::move(composed), std::move(*name));
    }
    // Comparing UTF-8 strings byte by byte gives code point order.
    std::stable_sort(styles.begin(), styles.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<std::string> names;
    names.reserve(styles.size());
    for (auto& style : styles) names.push_back(std::move(style.second));
    return names;
}

}  // namespace tessaloom
