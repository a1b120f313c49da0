#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaloom {

// The installed fonts as the font menu needs them: for one family, the style name of each installed
// face, in the catalogue's own order, repeats and all. A face without a style name gives nothing in
// its place. An empty or unknown family has no faces.
class FontCatalogue {
public:
    virtual ~FontCatalogue() = default;
    virtual std::vector<std::optional<std::string>> styleNames(std::string_view family) const = 0;
};

// The distinct style names of a family's installed faces, in ascending order of the code points of
// their canonically composed (NFC) forms: case-sensitive, no locale rules, so "Bold" < "Bold Italic"
// < "Italic" < "Regular" < "bold". Names that are canonically equivalent count once (the first one
// met is kept, as the catalogue spelled it); faces without a style name are left out. Never fails:
// an empty or unknown family gives an empty list.
std::vector<std::string> fontStyles(const FontCatalogue& catalogue, std::string_view family);

}  // namespace tessaloom
