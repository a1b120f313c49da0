#pragma once

#include <string>

#include "Platform/BundleInfo.h"

namespace platform {

// The host application of the captions extension. The standalone loomcut has no host, so it
// stands in for one itself, named and versioned by its own bundle.
class ExtensionHost {
public:
    explicit ExtensionHost(const BundleInfo& bundle = BundleInfo::main())
        : name_(bundle.string("CFBundleName").value_or(bundle.bundleIdentifier())),
          version_(bundle.shortVersion()) {}

    const std::string& name() const { return name_; }
    const std::string& version() const { return version_; }
    // The host's name, one space and its version.
    std::string hostInfoString() const { return name_ + " " + version_; }

private:
    std::string name_;
    std::string version_;
};

}  // namespace platform
