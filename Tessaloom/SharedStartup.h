#pragma once

#include <cstdlib>
#include <functional>
#include <string>

namespace tessaloom {

// The start-up lines that Tessaloom and Loomcut share.

// Where the backend is: its host, the content-delivery host (both without a scheme) and the media bucket.
struct BackendAddresses {
    std::string api;
    std::string cdn;
    std::string bucket;

    friend bool operator==(const BackendAddresses&, const BackendAddresses&) = default;
};

// The backend the build names, unless it names none (a host under the reserved ".invalid" domain, as
// an unconfigured build has) and the run command started a local demo catalog for this run, announced
// in TESSALOOM_DEMO_API, TESSALOOM_DEMO_CDN and TESSALOOM_DEMO_BUCKET (all three, none empty): a real
// backend address always wins. `variable` reads the environment.
BackendAddresses chooseBackend(const BackendAddresses& configured,
                               const std::function<const char*(const char*)>& variable = [](const char* name) {
                                   return static_cast<const char*>(std::getenv(name));
                               });

// The backend client's hosts and bucket from the build's settings (a missing key stops here), or the
// local demo catalog (chooseBackend).
void configureBackendClient();
// The media defaults: the bucket and the delivery host chosen as above, without a scheme.
void setMediaDefaults();
// The desktop's workspace opener and the export's save dialog (never in tests: nothing may open).
void installDesktopServices();

}  // namespace tessaloom
