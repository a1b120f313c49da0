#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseKit/SafetyStorage.h"
#include "BaseKit/UserDefaults.h"
#include "Modules/EditTitles/FontMetricsProvider.h"
#include "Modules/Root/UITestingSetup.h"
#include "Modules/Root/UpdaterViewModel.h"
#include "Platform/Analytics.h"
#include "Platform/CrashReporter.h"
#include "Platform/DeepLinkClient.h"
#include "Platform/Updater.h"

namespace tessaloom {

class MainWindow;

// The application object: built once in main() after the QApplication, it configures the backend
// client and the media defaults, installs the platform services, makes the store over AppState,
// attaches every middleware, checks the installed plugins, runs the launch steps and shows the
// window. Every service comes in through Services, so a test can start it on fakes.
class TessaloomApp {
public:
    struct Services {
        std::shared_ptr<platform::Updater> updater;
        std::shared_ptr<platform::Analytics> analytics;
        std::shared_ptr<platform::CrashReporter> crashReporter;
        platform::DeepLinkClient* deepLinkClient = nullptr;
        // The standard user defaults (the edit-titles settings, the UI-testing defaults) and the font
        // measurements of the titles editor.
        std::shared_ptr<basekit::UserDefaults> standardDefaults;
        std::shared_ptr<const FontMetricsProvider> fontMetrics;
        // The keychain of the UI-testing defaults: the service named after the bundle identifier.
        std::function<std::shared_ptr<basekit::SafetyStorage>()> uiTestingKeychain;
        // Whether to install the desktop's workspace opener (off in tests: nothing may open).
        bool installWorkspace = true;

        // The Linux services: no updater, silent analytics and crash reporting, the shared
        // deep-link client.
        static Services production();
    };

    struct Launch {
        std::vector<std::string> arguments;  // without the program name
        UITestingSetup::Environment environment;

        // This process's arguments and environment.
        static Launch current(int argc, char** argv);
    };

    TessaloomApp(Services services, Launch launch);
    ~TessaloomApp();
    TessaloomApp(const TessaloomApp&) = delete;
    TessaloomApp& operator=(const TessaloomApp&) = delete;

    // Shows the one window (made on first call).
    MainWindow& showWindow();
    MainWindow* window() const { return window_.get(); }

    const std::shared_ptr<UpdaterViewModel>& updaterViewModel();

private:
    void launchSteps();

    Services services_;
    Launch launch_;
    std::shared_ptr<UpdaterViewModel> updaterViewModel_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace tessaloom
