#include "Tessaloom/FontConfigurationWarmUp.h"

#include <clocale>
#include <cstdlib>

#include <fontconfig/fontconfig.h>

namespace tessaloom {

FontConfigurationWarmUp::FontConfigurationWarmUp() {
    if (std::getenv("DESKTOP_STARTUP_ID") != nullptr) return;
    // What QCoreApplication does first thing; from here on the locale stays as it is.
    std::setlocale(LC_ALL, "");
    thread_ = std::jthread([] { FcInit(); });
    readsAhead_ = true;
}

void FontConfigurationWarmUp::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace tessaloom
