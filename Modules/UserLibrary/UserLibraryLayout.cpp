/*
 * Supplies one shared set of row measurements, built on the first call.
 */
#include "Modules/UserLibrary/UserLibraryLayout.h"

namespace tessaloom {

const PluginRowMetrics& UserLibraryLayout::rowMetrics() {
    static const PluginRowMetrics metrics{200, 14, 18, 0.4, 172, 222, 172, 20, 172, 172, 2, 48, 12, 30};
    return metrics;
}

}  // namespace tessaloom
