#pragma once

#include <memory>

#include "BaseKit/UserDefaults.h"
#include "Modules/EditTitles/FontMetricsProvider.h"

namespace tessaloom {

// What the edit-titles form and the saved session take from the system: the standard user defaults
// and the font measurements. The application's start-up hands in the real ones before the store is
// made; until then the defaults live in memory only and every font measures zero, so nothing a test
// or a preview does reaches the user's settings.
struct EditTitlesEnvironment {
    std::shared_ptr<basekit::UserDefaults> standardDefaults;
    std::shared_ptr<const FontMetricsProvider> fontMetrics;

    static EditTitlesEnvironment shared();
    static void setShared(EditTitlesEnvironment environment);
};

}  // namespace tessaloom
