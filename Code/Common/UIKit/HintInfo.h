#pragma once

#include <optional>
#include <string>

#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom {

// A standard hint: a title, a Markdown description and footnote, a picture, and the width the
// description and footnote are set in. Only the parts present are shown.
struct HintInfo {
    std::optional<std::string> title;
    std::optional<std::string> description;  // Markdown
    std::optional<std::string> footnote;     // Markdown
    std::optional<ImageResource> image;
    double width = 0;

    friend bool operator==(const HintInfo&, const HintInfo&) = default;
};

}  // namespace tessaloom
