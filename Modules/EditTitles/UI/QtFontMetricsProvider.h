#pragma once

#include "Modules/EditTitles/FontMetricsProvider.h"

namespace tessaloom {

// Measures installed fonts with Qt. Needs a QGuiApplication; the start-up hands one of these to
// EditTitlesEnvironment after making it.
class QtFontMetricsProvider final : public FontMetricsProvider {
public:
    FontMetrics metrics(const std::string& family, double size) const override;
};

}  // namespace tessaloom
