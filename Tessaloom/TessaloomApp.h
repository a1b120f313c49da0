#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "BaseKit/SafetyStorage.h"
#include "BaseKit/UserDefaults.h"
#include "Modules/EditTitles/FontMetricsProvider.h"
#include "Modules/Root/AppServices.h"
#include "Modules/Root/AppState.h"
#include "Modules/Root/UITestingSetup.h"
#include "Modules/Root/UpdaterViewModel.h"
#include "Platform/Analytics.h"
#include "Platform/CrashReporter.h"
#include "Platform/DeepLinkClient.h"
#include "Platform/Storage/SecretCancellation.h"
#include "Platform/Updater.h"
#include "Tessaloom/MiddlewareRegistry.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/runtime/MainExecutor.h"
#include "UnaflowCore/store/ActionLogger.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace whisper {
class WhisperApi;
}  // namespace whisper

namespace tessaloom {

class MainWindow;

// The application object, made once in main() after the QApplication. Its constructor runs the
// start-up in order: the backend client and media defaults from the build's settings, the platform's
// screen scale and workspace opener, the initial AppState (restoring the signed-in user and the
// saved plugins), the store, every middleware attached (MiddlewareRegistry, waited for), the check of
// installed plugins, then the launch steps (crash reporting, analytics, the UI-testing set-up, the
// dark appearance, the deep-link client). Nothing is dispatched before every middleware is attached.
// In the application the stored state is read off the main thread (Services::readStoredStateInBackground):
// the window then shows at once with a preview of the root screen (its first state drawn over a store
// of its own, in memory, without middlewares, its input held back), and gets the real root screen once
// the store is made. Every service comes in through Services, so a test or a benchmark can start it on fakes.
class TessaloomApp {
public:
    using Store = unaflow::EnvironmentStore<AppState>;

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
        // What the persisting parts of AppState use (keychain, group defaults, clean-up agent).
        std::function<AppServices()> appServices;
        // The store's runtime and its loggers.
        std::shared_ptr<unaflow::MainExecutor> mainExecutor;
        std::shared_ptr<unaflow::Executor> pool;
        std::vector<std::shared_ptr<unaflow::ActionLogger>> loggers;
        // The recogniser of on-device transcription (null in a build without whisper.cpp).
        std::shared_ptr<whisper::WhisperApi> whisperApi;
        // Whether to install the desktop's workspace opener and the export's save dialog (off in
        // tests: nothing may open).
        bool installWorkspace = true;
        // Registers more middlewares after the application's own, before the wait (tests).
        std::function<void(Store&)> registerMoreMiddlewares;
        // Whether the keychain-backed reads of the initial state (the signed-in user, the saved
        // plugins) run on a thread of their own, so that the window shows (in its loading state)
        // without waiting on the session bus or the keyring; the store, the middlewares and the
        // launch steps follow on the main thread when the reads answer. Off (tests, benchmarks on
        // in-memory storages): the constructor does everything itself.
        bool readStoredStateInBackground = false;
        // Told each start-up step's name as it begins (tests).
        std::function<void(std::string_view)> trace;

        // The Linux services: no updater, silent analytics and crash reporting, the shared deep-link
        // client, the Qt main executor, a thread pool, the console action logger, and the stored
        // state read off the main thread.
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

    // Shows the one window (made on first call): the root screen, or the loading state until the
    // stored state has been read.
    MainWindow& showWindow();
    MainWindow* window() const { return window_.get(); }

    // A link the system opened in the application (the launch's argument, a later launch's hand-over).
    // Before the store exists it waits for it.
    void openURL(const std::string& url);

    // Whether the store exists, with every middleware attached and the launch steps done.
    bool isStarted() const { return store_ != nullptr; }
    // Null until isStarted().
    const std::shared_ptr<Store>& store() const { return store_; }
    const std::vector<MiddlewareRegistry::Registration>& registrations() const { return registrations_; }
    const std::shared_ptr<UpdaterViewModel>& updaterViewModel();

private:
    // Shared with the thread that reads the stored state: whom to hand the state to (null once the
    // application is gone), and the keychain calls to give up when it goes.
    struct StoredStateReading {
        std::mutex mutex;
        TessaloomApp* app = nullptr;
        platform::SecretCancellation cancellation;
    };

    void finishStart(AppState initial, const AppServices& appServices);
    // The root screen's first state, shown while the stored state is read (in place of an empty
    // loading state), until installRootScreen() replaces it with the real one.
    void installRootPreview();
    void installRootScreen();
    // The kit's faces other than the body face, when they were left for after the first window.
    void registerOtherFaces();
    // Starts the thread that reads the stored state, once (background reading only).
    void startReadingStoredState();
    void step(std::string_view name) const;
    void checkInstalledPlugins(const AppServices& appServices);
    void launchSteps();
    void applyUITesting();
    void observeDeepLinkClient();

    Services services_;
    Launch launch_;
    std::shared_ptr<Store> store_;
    // The clean-up agent service of the services the store was made with; the captions tool uses it.
    std::shared_ptr<LaunchAgentService> launchAgent_;
    std::vector<MiddlewareRegistry::Registration> registrations_;
    std::shared_ptr<UpdaterViewModel> updaterViewModel_;
    // The store of the root screen's preview until the real root screen replaces it; declared before
    // the window, whose screens observe it, so it outlives them.
    std::shared_ptr<Store> previewStore_;
    std::unique_ptr<MainWindow> window_;
    std::shared_ptr<StoredStateReading> reading_;
    std::vector<std::string> pendingURLs_;
    bool otherFacesPending_ = false;
    // What the stored-state read uses, until it starts.
    std::optional<AppServices> unreadServices_;
    // The thread reading the stored state: cancelled and joined when the application goes, so it
    // never outlives it (nor main(), nor the keychain it reads).
    std::thread storedStateReader_;
    // The thread that has Qt list the desktop's fonts while the first window is built; joined when the
    // application goes.
    std::jthread fontListReader_;
    // The remote pictures' network, kept closed until the window has drawn its first frame.
    std::shared_ptr<void> picturesHold_;
};

}  // namespace tessaloom
