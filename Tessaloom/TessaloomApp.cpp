#include "Tessaloom/TessaloomApp.h"

#include <chrono>
#include <exception>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "BaseKit/InMemorySafetyStorage.h"
#include "BaseKit/StorableValue.h"
#include "BaseKit/URLComponents.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Modules/EditTitles/EditTitlesEnvironment.h"
#include "Modules/EditTitles/UI/QtFontMetricsProvider.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/UI/RootContainer.h"
#include "Modules/Root/UserForm.h"
#include "Modules/SignIn/SignInForm.h"
#include "Platform/BundleInfo.h"
#include "Platform/EnvironmentConfig.h"
#include "Platform/NullUpdater.h"
#include "Platform/SilentAnalytics.h"
#include "Platform/SilentCrashReporter.h"
#include "Platform/Storage/KeychainStorage.h"
#include "Platform/Storage/UserDefaults.h"
#include "WhisperBridge/WhisperApi.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Tessaloom/DeferredThreadPool.h"
#include "Tessaloom/FirstFrame.h"
#include "Tessaloom/MainWindow.h"
#include "Tessaloom/ScreenScale.h"
#include "Tessaloom/SharedStartup.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/logger/ConsoleDebugLogger.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/UpdateFormField.h"

extern char** environ;

namespace tessaloom {

using platform::EnvironmentConfig;

namespace {

constexpr std::chrono::milliseconds kLatestReadStart{500};

// Whether the group's copy of the user (read from its bytes, never written) is a signed-in user's:
// the backend's identifiers are positive, a signed-out user's are drawn negative. It holds no token.
bool TessaloomAppLastUserSignedIn(basekit::SafetyStorage& groupDefaults, User& user) {
    const auto bytes = groupDefaults.loadData(UserForm::storageKey);
    if (!bytes) return false;
    auto copy = std::make_shared<basekit::InMemorySafetyStorage>();
    copy->saveData(*bytes, UserForm::storageKey);
    const basekit::StorableValue<UserWithoutToken> stored(UserForm::storageKey, UserWithoutToken{User::signedOut()}, copy);
    user = stored.wrappedValue().user;
    return user.id.value > 0;
}

}  // namespace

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
    services.appServices = [] { return AppServices::production(); };
    services.mainExecutor = unaflow::QtMainExecutor::create();
    services.pool = std::make_shared<DeferredThreadPool>();  // its threads start with its first job
    services.whisperApi = whisper::makeWhisperApi();  // none without whisper.cpp: on-device starts then fail clearly
    services.loggers = {unaflow::ConsoleDebugLogger::consoleDebug()};
    services.readStoredStateInBackground = true;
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
    // before any window exists). The media defaults take the delivery host as read, without a scheme.
    step("configureBackend");
    configureBackendClient();
    step("setMediaDefaults");
    setMediaDefaults();

    // What the platform gives the shared code: the screen's scale and the desktop's opener.
    step("installPlatform");
    installScreenScaleProvider();
    if (services_.installWorkspace) installDesktopServices();
    // The kit's faces, before the first window (without them the kit falls back to DejaVu Sans). A
    // window shown in its loading state draws only its menus, in the body face: the other faces are
    // read once it is on screen, before any screen that uses them.
    if (services_.readStoredStateInBackground) {
        registerBodyFace();
        otherFacesPending_ = true;
        // Qt lists the desktop's fonts (fontconfig: a couple of milliseconds) the first time a text is
        // measured after a face was added; the window's menu bar would wait for it on this thread. The
        // font database may be used from any thread, and it is listed there while the window is built.
        fontListReader_ = std::jthread([] { (void)QFontDatabase::families(); });
    } else {
        registerFonts();
    }
    // The titles editor reads its settings and measures fonts through these from the first state on.
    EditTitlesEnvironment::setShared({services_.standardDefaults, services_.fontMetrics});

    // The state, restoring the signed-in user and the saved plugins: keychain reads, which may wait on
    // the session bus or a slow keyring. In the application they run on a thread of their own while
    // the window shows its loading state; the store and everything after it follow when they answer.
    step("initialState");
    AppServices appServices = services_.appServices();
    if (!services_.readStoredStateInBackground) {
        finishStart(AppState(appServices), appServices);
        return;
    }
    reading_ = std::make_shared<StoredStateReading>();
    reading_->app = this;
    unreadServices_ = std::move(appServices);
    // The read starts once the window has drawn its first frame (showWindow), or at the event loop's
    // first turn without a window, so that the keyring's answer and its decoding (and the libraries
    // the keychain loads) never compete with the first frame.
    services_.mainExecutor->post([reading = reading_] {
        const std::lock_guard lock(reading->mutex);
        if (reading->app != nullptr && !reading->app->window_) reading->app->startReadingStoredState();
    });
}

void TessaloomApp::startReadingStoredState() {
    if (!unreadServices_) return;
    AppServices appServices = std::move(*unreadServices_);
    unreadServices_.reset();
    // Joined when the application goes; its keychain calls are cancelled first, so a keyring that
    // never answers does not hold the application when it quits.
    storedStateReader_ = std::thread([reading = reading_, appServices, main = services_.mainExecutor] {
        std::shared_ptr<AppState> state;
        std::exception_ptr failure;
        try {
            const platform::SecretCancellation::Scope cancellable(reading->cancellation);
            state = std::make_shared<AppState>(appServices);
        } catch (...) {
            failure = std::current_exception();  // a fatal start-up error: raised on the main thread
        }
        // An application that has quit meanwhile is told nothing: its event loop may be gone too.
        const std::lock_guard lock(reading->mutex);
        if (reading->app == nullptr) return;
        main->post([reading, state, appServices, failure] {
            TessaloomApp* app = nullptr;
            {
                const std::lock_guard handOver(reading->mutex);
                app = reading->app;
            }
            if (app == nullptr) return;
            if (failure) std::rethrow_exception(failure);
            app->finishStart(std::move(*state), appServices);
        });
    });
}

void TessaloomApp::finishStart(AppState initial, const AppServices& appServices) {
    registerOtherFaces();  // the screens and the launch steps' appearance draw in them
    step("createStore");
    launchAgent_ = appServices.launchAgent;
    store_ = Store::create(std::move(initial), services_.loggers, unaflow::StoreRuntime{services_.mainExecutor, services_.pool, nullptr});
    setAppStore(store_);

    // Every middleware attached, in table order, before anything is dispatched.
    step("registerMiddlewares");
    registrations_ = MiddlewareRegistry::registerMiddlewares(
        *store_, MiddlewareRegistry::Context{services_.mainExecutor,
                                             GenerateCaptionsWhisperEnvironment{services_.whisperApi, services_.mainExecutor, nullptr}});
    if (services_.registerMoreMiddlewares) services_.registerMoreMiddlewares(*store_);
    unaflow::waitForSubscriptions(*store_);

    step("checkInstalledPlugins");
    checkInstalledPlugins(appServices);

    launchSteps();

    // A window shown while the state was read gets its root screen now, and the links that arrived
    // meanwhile are handled in the order they came.
    if (window_) installRootScreen();
    auto links = std::move(pendingURLs_);
    pendingURLs_.clear();
    for (const auto& url : links) openURL(url);
}

TessaloomApp::~TessaloomApp() {
    // A read still under way finds no application to hand its state to, gives up its keychain calls
    // and ends: what it read so far is dropped.
    if (reading_) {
        {
            const std::lock_guard lock(reading_->mutex);
            reading_->app = nullptr;
        }
        reading_->cancellation.cancel();
    }
    if (storedStateReader_.joinable()) storedStateReader_.join();
    // The window's screens observe the store (or the preview's): they go first.
    window_.reset();
    previewStore_.reset();
}

void TessaloomApp::step(std::string_view name) const {
    if (services_.trace) services_.trace(name);
}

void TessaloomApp::checkInstalledPlugins(const AppServices& appServices) {
    // Nothing has been dispatched yet: this is the restored dictionary.
    const auto state = store_->state();
    const auto& plugins = state->allPlugins.byId();
    bool anyInstalled = false;
    for (const auto& [id, plugin] : plugins) {
        if (!plugin.fileURLs.empty()) {
            anyInstalled = true;
            break;
        }
    }
    if (!anyInstalled || !appServices.launchAgent) return;
    appServices.launchAgent->writeManifest(plugins);
    appServices.launchAgent->installAgentIfNeeded();
}

void TessaloomApp::launchSteps() {
    // The crash reporter is configured from an options file elsewhere; the Linux client collects
    // nothing and has neither file nor key, so no missing file can stop the start here.
    step("startCrashReporter");
    services_.crashReporter->start(std::string());
    step("startAnalytics");
    services_.analytics->start(EnvironmentConfig::stringValue(EnvironmentConfig::Key::analyticsServiceKey));
    if (UITestingSetup::isRequested(launch_.arguments)) {
        step("applyUITesting");
        applyUITesting();
    }
    step("applyDarkAppearance");
    applyDarkAppearance();
    if (services_.deepLinkClient) {
        step("observeDeepLinkClient");
        observeDeepLinkClient();
        step("startDeepLinkClient");
        services_.deepLinkClient->start(EnvironmentConfig::stringValue(EnvironmentConfig::Key::deepLinkServiceKey));
    }
}

void TessaloomApp::applyUITesting() {
    const auto setup = UITestingSetup::read(launch_.arguments, launch_.environment);
    if (!setup.defaults.empty() && services_.standardDefaults && services_.uiTestingKeychain) {
        if (auto keychain = services_.uiTestingKeychain()) {
            // A failed keychain deletion ends the defaults there; the launch goes on regardless.
            UITestingSetup::applyDefaults(setup.defaults, *services_.standardDefaults, *keychain);
        }
    }
    for (const auto action : setup.actions) {
        switch (action) {
            case UITestingSetup::Action::login:
                if (!setup.account) {
                    std::cout << "UI testing: login asked without " << UITestingSetup::accountEmailVariable << " and "
                              << UITestingSetup::accountPasswordVariable << std::endl;
                    break;
                }
                store_->dispatch(unaflow::ActionGroup{
                    unaflow::Actions::UpdateFormField(UNAFLOW_FIELD(SignInForm, email), setup.account->email),
                    unaflow::Actions::UpdateFormField(UNAFLOW_FIELD(SignInForm, password).secret(), setup.account->password),
                    Actions::SignIn{},
                });
                break;
            case UITestingSetup::Action::logout:
                store_->dispatch(Actions::Logout{});
                break;
        }
    }
}

void TessaloomApp::observeDeepLinkClient() {
    using Notification = platform::DeepLinkClient::Notification;
    const std::weak_ptr<Store> weak = store_;
    services_.deepLinkClient->addObserver([weak](Notification notification,
                                                 const std::optional<platform::DeepLinkClient::UserInfo>& info) {
        if (!info) return;  // no notification: nothing happens
        const auto store = weak.lock();
        const auto dispatchLink = [&](const std::string& url) {
            if (store) store->dispatch(Actions::HandleDeepLink{std::weak_ptr<Store>(store), url});
        };
        switch (notification) {
            case Notification::sessionWillStart:
                std::cout << "deepLinkSessionWillStart: sessionWillStart " << info->url.value_or("<no URL>") << std::endl;
                if (info->url) dispatchLink(*info->url);
                break;
            case Notification::sessionDidStart: {
                std::cout << "deepLinkSessionDidStart: sessionDidStart " << info->url.value_or("<no URL>") << " data:";
                for (const auto& [key, value] : info->sessionData) std::cout << ' ' << key << '=' << value;
                std::cout << std::endl;
                break;
            }
            case Notification::openedURLWithSession: {
                std::cout << "deepLinkOpenedURL: openedURLWithSession " << info->url.value_or("<no URL>") << std::endl;
                if (!info->linkContent) break;  // no session, no link content
                const auto referring = info->linkContent->find("~referring_link");
                if (referring == info->linkContent->end()) break;
                if (!basekit::URLComponents::parse(referring->second)) break;
                dispatchLink(referring->second);
                break;
            }
        }
    });
}

void TessaloomApp::openURL(const std::string& url) {
    if (!store_) {
        pendingURLs_.push_back(url);
        return;
    }
    store_->dispatch(Actions::HandleDeepLink{std::weak_ptr<Store>(store_), url});
}

const std::shared_ptr<UpdaterViewModel>& TessaloomApp::updaterViewModel() {
    if (!updaterViewModel_) updaterViewModel_ = std::make_shared<UpdaterViewModel>(services_.updater);
    return updaterViewModel_;
}

MainWindow& TessaloomApp::showWindow() {
    if (!window_) {
        // The loading state's appearance comes now rather than with the launch steps, so the window
        // never changes colour when its screen arrives (applying it twice changes nothing); and before
        // the window is built, so that its menu bar is made in the kit's style once, not restyled.
        if (!store_) applyDarkAppearance();
        window_ = std::make_unique<MainWindow>(updaterViewModel());
        if (store_) {
            installRootScreen();
        } else if (unreadServices_) {
            // The preview's catalog shows its placeholder cards, whose pictures are covered until the
            // catalog loads: their loads wait for the first frame, which the network library (QtNetwork,
            // the TLS backend, the disk cache) would otherwise delay on this thread.
            picturesHold_ = RemoteImageLoader::shared().holdTransport();
            installRootPreview();
        } else {
            // The loading state: the window's own background until the stored state has been read.
            auto* loading = new QWidget;
            loading->setObjectName(QStringLiteral("startupLoading"));
            window_->setCentralWidget(loading);
        }
        window_->resizeToFitScreen(QSize(1280, 800));
    }
    window_->show();
    if (unreadServices_) {
        // The read starts once the first frame is drawn, so that its libraries, the keyring's answer
        // and the decoding never compete with it; at the latest after a moment, for a window that is
        // not drawn (shown on no screen).
        const auto afterFirstFrame = [this] {
            startReadingStoredState();
            picturesHold_.reset();
        };
        new AfterFirstPaint(window_.get(), afterFirstFrame);
        QTimer::singleShot(kLatestReadStart, window_.get(), afterFirstFrame);
    }
    // The kit's other faces are read once the first frame is drawn (the loading state draws only the
    // menus, in the body face), while the stored state is read; or with the store, if that comes
    // first. The root screen's preview has read them already.
    if (otherFacesPending_) {
        new AfterFirstPaint(window_.get(), [this] { registerOtherFaces(); });
    }
    return *window_;
}

void TessaloomApp::registerOtherFaces() {
    if (!otherFacesPending_) return;
    otherFacesPending_ = false;
    registerFonts();
}

void TessaloomApp::installRootPreview() {
    // What the root screen shows first, drawn by the root screen itself over a store of its own: the
    // initial state in memory, with no middleware (nothing loads, nothing is stored, nothing leaves
    // the process) and no plugins. The user's look follows the group's copy of the user, read here
    // before the stored state's read starts (its storage is not shared between threads): a signed-in
    // user's header shows them, under a stand-in token that only this store ever holds.
    registerOtherFaces();  // the root screen draws in them
    AppServices preview;
    preview.keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    preview.groupDefaults = std::make_shared<basekit::InMemorySafetyStorage>();
    AppState state(preview);
    if (User user; unreadServices_->groupDefaults && TessaloomAppLastUserSignedIn(*unreadServices_->groupDefaults, user)) {
        user.token = std::string("startup-preview");
        state.userForm.save(std::move(user));
    }
    previewStore_ = Store::create(std::move(state), {}, unaflow::StoreRuntime{services_.mainExecutor, services_.pool, nullptr});
    // The screens inside the root follow the application's store: the preview's, until the real one
    // is made (finishStart sets it before anything else follows it).
    setAppStore(previewStore_);
    auto* root = new RootContainer(previewStore_, nullptr, nullptr);
    root->setObjectName(QStringLiteral("startupRootPreview"));
    new PreviewInputBlock(root);
    window_->setCentralWidget(root);
}

void TessaloomApp::installRootScreen() {
    auto* root = new RootContainer(store_, nullptr, launchAgent_);
    // The preview goes first, then its store: its screens observe it.
    delete window_->takeCentralWidget();
    previewStore_.reset();
    window_->setCentralWidget(root);
    // In a window already on screen the screen would otherwise show (and load) only on a later
    // event, after the links that waited for the store: it loads first, as at a plain start.
    if (window_->isVisible()) root->show();
}

}  // namespace tessaloom
