#pragma once

#include "Modules/TextEffects/FontStyles.h"

namespace tessaloom {

// The installed fonts as Qt's font database knows them (fontconfig on Linux). Needs a
// QGuiApplication.
class QtFontCatalogue final : public FontCatalogue {
public:
    std::vector<std::optional<std::string>> styleNames(std::string_view family) const override;
};

}  // namespace tessaloom
