/*
 * Starts the application inside one root widget and takes it down again. The constructor's order
 * matters: process-wide setup, then the store, then the middlewares and a wait until they are
 * subscribed, then title templates and the saved session, and the screens last. The services
 * passed in supply the executors, storage and factories for this. The destructor goes the other
 * way, from the screens to the store's effects and the running tasks, and hiding the widget saves
 * the open captions session.
 */
#include "Loomcut/RootApp.h"

#include <exception>
#include <iostream>
#include <utility>

#include <QHideEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Installation/SystemLaunchAgentService.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Loomcut/RootContainer.h"
#include "Modules/EditTitles/EditTitlesEnvironment.h"
#include "Modules/EditTitles/UI/QtFontMetricsProvider.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/OpenCaptionsSession.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Platform/FatalError.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/SystemdAgentRegistrar.h"
#include "Tessaloom/ScreenScale.h"
#include "Tessaloom/SharedStartup.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/logger/ConsoleDebugLogger.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "WhisperBridge/WhisperApi.h"

namespace tessaloom::loomcut {

std::shared_ptr<LaunchAgentService> launchAgentService() {
    // Built on first use and shared from then on, so each caller works with the same service.
    static const std::shared_ptr<LaunchAgentService> service = std::make_shared<SystemLaunchAgentService>(
        SystemLaunchAgentService::Configuration{.registrar = std::make_shared<platform::SystemdAgentRegistrar>(),
                                                .agentSource = SystemLaunchAgentService::installedAgentProgram(),
                                                .registersAgent = false});
    return service;
}

RootApp::Services RootApp::Services::production() {
    Services services;
    services.standardDefaults = platform::UserDefaults::standard();
    services.fontMetrics = std::make_shared<QtFontMetricsProvider>();
    // A factory and not a finished value: the constructor calls it after prepare, so the services
    // are made once the backend client is configured.
    services.appServices = [] {
        AppServices app = AppServices::production();
        // Replaces the launch agent of the common services with Loomcut's own, whose configuration
        // does not register the agent.
        app.launchAgent = launchAgentService();
        return app;
    };
    services.mainExecutor = unaflow::QtMainExecutor::create();
    services.pool = std::make_shared<unaflow::ThreadPool>();
    services.loggers = {unaflow::ConsoleDebugLogger::consoleDebug()};
    services.whisperApi = whisper::makeWhisperApi();
    services.templates = TitleTemplateInstaller::embeddedResources();
    return services;
}

void RootApp::prepareProcessOnce(const Services& services) {
    static bool prepared = false;
    if (prepared) return;
    // Set before the work below, so a later RootApp in the same process skips it; the services of
    // the first one are those that stay shared. The flag has no lock, so call this from one
    // thread.
    prepared = true;
    if (services.installDesktopServices) installDesktopServices();
    registerFonts();
    EditTitlesEnvironment::setShared({services.standardDefaults, services.fontMetrics});
    applyDarkAppearance();
}

// The first three steps run for every RootApp, the last one once per process.
void RootApp::prepare(const Services& services) {
    configureBackendClient();
    setMediaDefaults();
    installScreenScaleProvider();
    prepareProcessOnce(services);
}

RootApp::RootApp(const Services& services, QWidget* parent) : QWidget(parent), standardDefaults_(services.standardDefaults) {
    setObjectName(QStringLiteral("loomcutRootApp"));
    prepare(services);

    const AppServices appServices = services.appServices();
    try {
        store_ = Store::create(AppState(appServices), services.loggers,
                               unaflow::StoreRuntime{services.mainExecutor, services.pool, nullptr});
    } catch (const std::exception& failure) {
        // Without a store nothing below can run, so a failure to create it is treated as fatal.
        platform::FatalError::raise(failure.what());
    }
    setAppStore(store_);

    MiddlewareRegistry::Context context;
    context.mainExecutor = services.mainExecutor;
    // The whisper, download and assembly environments all use the same tasks_, which is what lets
    // the destructor wait for their work.
    context.whisper = GenerateCaptionsWhisperEnvironment{services.whisperApi, services.mainExecutor, tasks_, 0};
    context.download = PluginDownloadEnvironment{.launchAgent = appServices.launchAgent, .tasks = tasks_.get()};
    context.assembly.tasks = tasks_.get();
    context.assembly.sleep = services.assemblySleep;
    registrations_ = MiddlewareRegistry::registerMiddlewares(*store_, context);
    // Extra middlewares join before the wait below, so that it covers them too.
    if (services.registerMoreMiddlewares) services.registerMoreMiddlewares(*store_);
    // Template installation and the session offer below work with the store, so the middlewares
    // have to be listening by then or they could miss an action.
    unaflow::waitForSubscriptions(*store_);

    installTemplates(services);
    if (standardDefaults_) OpenCaptionsSession::offerSavedSession(*store_, *standardDefaults_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    container_ = new RootContainer(store_, appServices.launchAgent);
    layout->addWidget(container_);
    reportKeptAsideSettings();
}

void RootApp::reportKeptAsideSettings() {
    std::string text;
    // Joins the reports with a line break between them and none at the start: "a" and "b" give two
    // lines, while no reports leave the text empty and no alert is made.
    for (const auto& line : platform::UserDefaults::takeReports()) text += (text.empty() ? "" : "\n") + line;
    if (text.empty()) return;
    settingsProblem_ = std::move(text);
    // The binding reads and writes settingsProblem_ through this widget, so the alert must not
    // outlive it.
    settingsAlert_ = unaflow::errorAlert(
        this,
        unaflow::Binding<std::optional<std::string>>([this] { return settingsProblem_; },
                                                     [this](const std::optional<std::string>& value) { settingsProblem_ = value; }),
        "Settings", "Ok");
    // Once the window is up, so the alert has a window to sit over.
    QTimer::singleShot(0, this, [this] { settingsAlert_->reconcile(); });
}

void RootApp::installTemplates(const Services& services) {
    // The callback holds the store weakly, so it does not keep the store alive and does nothing
    // once the store is gone.
    auto environment = TitleTemplateInstaller::Environment::live(
        standardDefaults_, [store = std::weak_ptr<Store>(store_)] {
            if (auto alive = store.lock()) alive->dispatch(Actions::InstallingAssets{});
        });
    // Replaces the live reader only when the services bring one of their own.
    if (services.templates) environment.readResource = services.templates;
    environment.fileOperations = services.templateFileOperations;
    // A failed installation is only logged, and startup carries on without the templates.
    try {
        TitleTemplateInstaller::install(environment);
    } catch (const std::exception& failure) {
        // Tried again at the next appearance: the file is then missing or its version differs.
        std::cout << "Title templates not installed: " << failure.what() << std::endl;
    }
}

RootApp::~RootApp() {
    // Goes first because its binding points into this widget.
    settingsAlert_.reset();
    // The screens observe the store: they go first. Then nothing the store's middlewares started may
    // outlive it: their effects are cancelled on their queues and the tasks waited for.
    delete container_.data();
    store_->cancelAll();
    tasks_->waitForAll();
}

void RootApp::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance when the window is minimised,
    // and does not save; a hide made by the program, such as closing the window, does.
    if (!event->spontaneous() && standardDefaults_) OpenCaptionsSession::saveIfOpen(appStore(), *standardDefaults_);
}

}  // namespace tessaloom::loomcut
