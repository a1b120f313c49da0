#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tessaloom {

// A picture of the application's own asset catalog, named but not loaded: the logic layer hands
// names to the widgets, which look them up. There is one catalog, so no bundle is carried.
struct ImageResource {
    std::string name;

    static const ImageResource& icRadioButtonSelected();
    static const ImageResource& icRadioButtonUnselected();
    static const ImageResource& iconInfo();
    static const ImageResource& imgDocumentText();
    static const ImageResource& imgLogo();
    static const ImageResource& imgSelectFileBg();
    static const ImageResource& imgSuccessCode();
    static const ImageResource& textAlignmentHintImage();

    friend bool operator==(const ImageResource&, const ImageResource&) = default;
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::ImageResource> {
    std::size_t operator()(const tessaloom::ImageResource& resource) const noexcept {
        return std::hash<std::string>{}(resource.name);
    }
};
