#include "Tessaloom/SharedStartup.h"

#include <memory>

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

void configureBackendClient() {
    api::setAPI(EnvironmentConfig::stringValue(EnvironmentConfig::Key::backendHost));
    api::setCDN(EnvironmentConfig::stringValue(EnvironmentConfig::Key::contentDeliveryHost));
    api::setS3Backet(EnvironmentConfig::stringValue(EnvironmentConfig::Key::storageBucket));
}

void setMediaDefaults() {
    basekit::S3MediaResource::setDefault({EnvironmentConfig::stringValue(EnvironmentConfig::Key::storageBucket),
                                          EnvironmentConfig::stringValue(EnvironmentConfig::Key::contentDeliveryHost)});
}

void installDesktopServices() {
    platform::Workspace::install(std::make_shared<platform::DesktopWorkspace>(std::make_shared<platform::DesktopUrlOpener>()));
    SaveDialog::install(std::make_shared<QtSaveDialog>(std::make_shared<platform::QtFileDialogs>()));
}

}  // namespace tessaloom
