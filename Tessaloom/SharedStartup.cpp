/*
 * Start-up steps that choose a backend and install the desktop's services. The build's settings
 * pass through chooseBackend(), and the result goes to the API client and to the media defaults in
 * two separate calls. Each call makes the choice afresh, so the environment must not change
 * between them if both are to agree.
 */
#include "Tessaloom/SharedStartup.h"

#include <memory>
#include <string>
#include <string_view>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/S3MediaResource.h"
#include "Modules/Captions/Middlewares/SaveDialog.h"
#include "Modules/Captions/Middlewares/UI/QtSaveDialog.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/EnvironmentConfig.h"
#include "Platform/Widgets/DesktopUrlOpener.h"
#include "Platform/Widgets/QtFileDialogs.h"
#include "Platform/Workspace.h"

namespace tessaloom {

using platform::EnvironmentConfig;

namespace {

BackendAddresses chosenBackend() {
    return chooseBackend({EnvironmentConfig::stringValue(EnvironmentConfig::Key::backendHost),
                          EnvironmentConfig::stringValue(EnvironmentConfig::Key::contentDeliveryHost),
                          EnvironmentConfig::stringValue(EnvironmentConfig::Key::storageBucket)});
}

bool namesNoBackend(std::string_view host) {
    // The host, without a port, under the domain reserved for names that never resolve.
    host = host.substr(0, host.find(':'));
    constexpr std::string_view reserved = ".invalid";
    // For "api.invalid:443" the port is cut off, leaving 11 characters, and the last 8 match. The
    // length is checked first because the subtraction would wrap round for a shorter host and
    // substr() would throw.
    return host.size() >= reserved.size() && host.substr(host.size() - reserved.size()) == reserved;
}

}  // namespace

BackendAddresses chooseBackend(const BackendAddresses& configured, const std::function<const char*(const char*)>& variable) {
    if (!namesNoBackend(configured.api)) return configured;
    const auto read = [&variable](const char* name) {
        const char* value = variable(name);
        // An unset variable comes back as null, which std::string cannot be built from, so it
        // becomes an empty string.
        return value ? std::string(value) : std::string();
    };
    BackendAddresses demo{read("TESSALOOM_DEMO_API"), read("TESSALOOM_DEMO_CDN"), read("TESSALOOM_DEMO_BUCKET")};
    // One missing value drops the whole demo set, so demo and configured addresses are never
    // mixed.
    if (demo.api.empty() || demo.cdn.empty() || demo.bucket.empty()) return configured;
    return demo;
}

void configureBackendClient() {
    const BackendAddresses backend = chosenBackend();
    api::setAPI(backend.api);
    api::setCDN(backend.cdn);
    api::setS3Backet(backend.bucket);
}

void setMediaDefaults() {
    const BackendAddresses backend = chosenBackend();
    // The bucket comes first here, unlike the order of BackendAddresses.
    basekit::S3MediaResource::setDefault({backend.bucket, backend.cdn});
}

void installDesktopServices() {
    // Installed as shared objects, each given its own helper: the opener for links, the file
    // dialogs for saving.
    platform::Workspace::install(std::make_shared<platform::DesktopWorkspace>(std::make_shared<platform::DesktopUrlOpener>()));
    SaveDialog::install(std::make_shared<QtSaveDialog>(std::make_shared<platform::QtFileDialogs>()));
}

}  // namespace tessaloom
