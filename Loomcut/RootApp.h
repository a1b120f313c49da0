#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "Loomcut/MiddlewareRegistry.h"
#include "Loomcut/RootContainer.h"
#include "Modules/EditTitles/FontMetricsProvider.h"
#include "Modules/GenerateCaptions/RemoteTranscription.h"
#include "Modules/Root/AppServices.h"
#include "Modules/Root/AppState.h"
#include "Modules/Root/TitleTemplateInstaller.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/runtime/MainExecutor.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/store/ActionLogger.h"
#include "UnaflowCore/store/EnvironmentStore.h"

class QHideEvent;

namespace basekit {
class UserDefaults;
}
namespace whisper {
class WhisperApi;
}
namespace unaflow {
class TextAlertPresenter;
}

namespace tessaloom::loomcut {


// Loomcut's root view, made anew at every appearance of its view. Its constructor, in order: the
// backend client and media defaults from the build's settings and the screen scale; once per process
// what the captions tool needs of the desktop (workspace opener, save dialog, fonts, the titles
// editor's settings, the dark appearance); the state and a store of its own, which becomes the
// application's store; the 11 middlewares attached (waited for, so nothing is dispatched before
// them); the title templates (a failure is logged and tried again at the next appearance); the offer
// of a kept captions session. Then it shows RootContainer, and one alert when a settings file could
// not be read or written and was kept aside (platform::UserDefaults::takeReports), once per process.
//
// Hiding it saves the open captions session. Destroying it ends its store's work before the store is
// released: every middleware's cancelAll() on its queue, then the downloads and transcriptions, which
// run on a task pool of its own, are waited for; so two stores never write the same keychain item,
// manifest or session.
class RootApp final : public QWidget {
public:
    using Store = unaflow::EnvironmentStore<AppState>;

    struct Services {
        // Where the template versions and the captions session live (the standard user defaults).
        std::shared_ptr<basekit::UserDefaults> standardDefaults;
        std::shared_ptr<const FontMetricsProvider> fontMetrics;
        // What AppState persists through; its launch agent is Loomcut's one service, also the download's.
        std::function<AppServices()> appServices;
        std::shared_ptr<unaflow::MainExecutor> mainExecutor;
        std::shared_ptr<unaflow::Executor> pool;
        std::vector<std::shared_ptr<unaflow::ActionLogger>> loggers;
        std::shared_ptr<whisper::WhisperApi> whisperApi;
        TitleTemplateInstaller::ReadResource templates;
        // The system calls of the template writes; the real ones when null.
        platform::FileOperations* templateFileOperations = nullptr;
        // Whether to install the desktop's opener and save dialog (off in tests: nothing may open).
        bool installDesktopServices = true;
        // How the remote transcription waits between two reads of its job; on the store's clock when
        // empty (tests wait on nothing).
        RemoteTranscription::Sleep assemblySleep;
        // Registers more middlewares after Loomcut's own, before the wait (tests).
        std::function<void(Store&)> registerMoreMiddlewares;

        // Linux: the standard defaults of Loomcut's bundle, the shared keychain and group suite, one
        // clean-up service that never registers the agent, the Qt main executor, a thread pool, the
        // console action logger and the embedded templates.
        static Services production();
    };

    explicit RootApp(const Services& services, QWidget* parent = nullptr);
    ~RootApp() override;
    RootApp(const RootApp&) = delete;
    RootApp& operator=(const RootApp&) = delete;

    const std::shared_ptr<Store>& store() const { return store_; }
    const std::vector<MiddlewareRegistry::Registration>& registrations() const { return registrations_; }
    RootContainer* container() const { return container_; }
    // Where this store's downloads and transcriptions run.
    unaflow::TaskPool& tasks() const { return *tasks_; }

    // What every root view, and the start-up preview ahead of it, prepares before its store: the
    // backend client and media defaults from the build's settings, the screen scale; then, once per
    // process, what the captions tool needs of the desktop (workspace opener, save dialog, fonts, the
    // titles editor's settings, the dark appearance).
    static void prepare(const Services& services);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    static void prepareProcessOnce(const Services& services);
    void installTemplates(const Services& services);
    void reportKeptAsideSettings();

    std::shared_ptr<basekit::UserDefaults> standardDefaults_;
    // Before the store: it outlives every task the store's middlewares started.
    std::shared_ptr<unaflow::TaskPool> tasks_ = std::make_shared<unaflow::TaskPool>(2, "loomcut.tasks");
    std::shared_ptr<Store> store_;
    std::vector<MiddlewareRegistry::Registration> registrations_;
    QPointer<RootContainer> container_;
    // A settings file that had to be kept aside, told once (one alert over the window).
    std::optional<std::string> settingsProblem_;
    std::unique_ptr<unaflow::TextAlertPresenter> settingsAlert_;
};

// The clean-up agent service of the process: it keeps the install manifest and never registers the
// agent. Every store of the process shares it, so its lock orders their calls.
std::shared_ptr<LaunchAgentService> launchAgentService();

}  // namespace tessaloom::loomcut
