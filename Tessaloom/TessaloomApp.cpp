#include "Tessaloom/TessaloomApp.h"

#include <utility>

#include <QWidget>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/S3MediaResource.h"
#include "Modules/EditTitles/EditTitlesEnvironment.h"
#include "Modules/EditTitles/UI/QtFontMetricsProvider.h"
#include "Platform/BundleInfo.h"
#include "Platform/Storage/KeychainStorage.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/EnvironmentConfig.h"
#include "Platform/NullUpdater.h"
#include "Platform/SilentAnalytics.h"
#include "Platform/SilentCrashReporter.h"
#include "Platform/Widgets/DesktopUrlOpener.h"
#include "Platform/Workspace.h"
#include "Tessaloom/DarkPalette.h"
#include "Tessaloom/MainWindow.h"
#include "Tessaloom/ScreenScale.h"

extern char** environ;

namespace tessaloom {

using platform::EnvironmentConfig;

TessaloomApp::Services TessaloomApp::Services::production() {
    Services services;
    services.updater = std::make_shared<platform::NullUpdater>();
    services.analytics = std::make_shared<platform::SilentAnalytics>();
    services.crashReporter = std::make_shared<platform::SilentCrashReporter>();
    services.deepLinkClient = &platform::DeepLinkClient::shared();
    services.standardDefaults = platform::UserDefaults::standard();
    services.fontMetrics = std::make_shared<QtFontMetricsProvider>();
    services.uiTestingKeychain = [] {
        return std::make_shared<platform::KeychainStorage>(platform::BundleInfo::main().bundleIdentifier());
    };
    return services;
}

TessaloomApp::Launch TessaloomApp::Launch::current(int argc, char** argv) {
    Launch launch;
    for (int i = 1; i < argc; ++i) launch.arguments.emplace_back(argv[i]);
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals == std::string::npos) continue;
        launch.environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return launch;
}

TessaloomApp::TessaloomApp(Services services, Launch launch) : services_(std::move(services)), launch_(std::move(launch)) {
    // The backend client and the media defaults, from the build's settings (a missing key stops here,
    // before any window exists). The delivery path of the media defaults is the host as read, without
    // a scheme.
    const std::string bucket = EnvironmentConfig::stringValue(EnvironmentConfig::Key::storageBucket);
    const std::string cdn = EnvironmentConfig::stringValue(EnvironmentConfig::Key::contentDeliveryHost);
    api::setAPI(EnvironmentConfig::stringValue(EnvironmentConfig::Key::backendHost));
    api::setCDN(cdn);
    api::setS3Backet(bucket);
    basekit::S3MediaResource::setDefault({bucket, cdn});

    // What the platform provides the shared code: the screen's scale and the desktop's opener.
    installScreenScaleProvider();
    if (services_.installWorkspace) {
        platform::Workspace::install(
            std::make_shared<platform::DesktopWorkspace>(std::make_shared<platform::DesktopUrlOpener>()));
    }

    // The titles editor reads its settings and measures fonts through these from the first state on.
    EditTitlesEnvironment::setShared({services_.standardDefaults, services_.fontMetrics});

    launchSteps();
}

TessaloomApp::~TessaloomApp() = default;

void TessaloomApp::launchSteps() {
    // The crash reporter is configured from an options file elsewhere; the Linux client collects
    // nothing and has neither file nor key, so there is nothing whose absence could stop us here.
    services_.crashReporter->start(std::string());
    services_.analytics->start(EnvironmentConfig::stringValue(EnvironmentConfig::Key::analyticsServiceKey));
    applyDarkAppearance();
    if (services_.deepLinkClient) {
        services_.deepLinkClient->start(EnvironmentConfig::stringValue(EnvironmentConfig::Key::deepLinkServiceKey));
    }
}

const std::shared_ptr<UpdaterViewModel>& TessaloomApp::updaterViewModel() {
    if (!updaterViewModel_) updaterViewModel_ = std::make_shared<UpdaterViewModel>(services_.updater);
    return updaterViewModel_;
}

MainWindow& TessaloomApp::showWindow() {
    if (!window_) {
        window_ = std::make_unique<MainWindow>(updaterViewModel());
        window_->setCentralWidget(new QWidget);
        window_->resize(1280, 800);
    }
    window_->show();
    return *window_;
}

}  // namespace tessaloom
