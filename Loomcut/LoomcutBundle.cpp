#include "Loomcut/LoomcutBundle.h"

#include <string>

namespace tessaloom::loomcut {

platform::BundleInfo bundle() {
    auto entries = platform::BundleInfo::embedded().entries();
    // Given again, a key keeps its last value.
    entries.emplace_back(std::string(platform::BundleInfo::identifierKey), platform::InfoValue(std::string(LOOMCUT_BUNDLE_IDENTIFIER)));
    entries.emplace_back("CFBundleName", platform::InfoValue(std::string("Loomcut")));
    return platform::BundleInfo(std::move(entries));
}

}  // namespace tessaloom::loomcut
