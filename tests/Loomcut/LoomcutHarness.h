/*
 * Assembles what Loomcut's controller needs to run inside a test: in-memory storages, a temporary
 * home, silent analytics and crash reporting, and a log of the reduced actions. A test points the
 * bundle at its backend and signs a user in before it builds a controller from the harness's
 * services. Those services share the harness's storages, so a second controller from the same
 * harness finds what the first one saved. The bundle, the trusted authority and the path
 * redirection hold for the whole process, so two harnesses must not be alive at once.
 */
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/InMemorySafetyStorage.h"
#include "BaseKit/InMemoryUserDefaults.h"
#include "Loomcut/TessaloomViewController.h"
#include "Modules/EditTitles/UI/QtFontMetricsProvider.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "Platform/SilentAnalytics.h"
#include "Platform/SilentCrashReporter.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "UnaflowCore/store/ActionFilter.h"
#include "UnaflowCore/store/ActionLogger.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/Settle.h"

namespace tessaloom::loomcuttest {

// The build's keys, with Loomcut's test identifier and `backend` as the host RootApp configures, plus
// `more` keys; the backend's authority is the one trusted.
inline void pointBundleAt(const testsupport::TestBackend& backend,
                          platform::InfoValue::Dictionary more = {}) {
    // Starts from the embedded entries each time and replaces the main bundle whole, so keys from
    // an earlier call do not pile up. The change lasts until the bundle is set again or reset.
    auto entries = platform::BundleInfo::embedded().entries();
    entries.emplace_back("CFBundleIdentifier", platform::InfoValue(std::string("com.example.Loomcut")));
    entries.emplace_back("BASE_API_KEY", platform::InfoValue(backend.apiHost()));
    for (auto& entry : more) entries.push_back(std::move(entry));
    platform::BundleInfo::setMain(platform::BundleInfo(std::move(entries)));
    api::setTrustedCertificateAuthorityFile(backend.certificateAuthorityFile());
}

// The type names of the actions every store it serves reduced, in order.
class ActionTypeLog final : public unaflow::ActionLogger {
public:
    std::vector<std::shared_ptr<const unaflow::ActionFilter>> actionFilters() const override { return filters_; }
    std::shared_ptr<const unaflow::ActionDescriptor> actionDescriptor() const override { return descriptor_; }
    // Takes the lock because an action may be logged on one thread while a test counts on another.
    void log(const unaflow::LoggingAction& action, const std::string&) override {
        const std::lock_guard lock(mutex_);
        types_.push_back(action.value.typeName());
    }
    std::size_t count(const std::string& type) const {
        const std::lock_guard lock(mutex_);
        std::size_t found = 0;
        // Each comparison adds 0 or 1. Only the full type name matches, and a type never seen
        // gives 0.
        for (const auto& seen : types_) found += seen == type;
        return found;
    }

private:
    const std::vector<std::shared_ptr<const unaflow::ActionFilter>> filters_{unaflow::ActionFilter::verbose()};
    const std::shared_ptr<const unaflow::ActionDescriptor> descriptor_ =
        std::make_shared<unaflow::StringDescribingActionDescriptor>();
    mutable std::mutex mutex_;
    std::vector<std::string> types_;
};

// Loomcut on in-memory storages, in a temporary home: nothing of the desktop is installed, the
// templates are the embedded ones, and every action reduced is logged in `log`.
struct Harness {
    // The body runs after the members are built, so the directory exists by now, but no member's
    // constructor may rely on the redirected paths.
    Harness() { platform::PlatformPaths::redirectForTesting(root.path()); }
    // Runs before the members are destroyed, so the paths stop pointing into the directory while
    // it still exists.
    ~Harness() { platform::PlatformPaths::resetRedirection(); }

    AppServices appServices() const { return AppServices{keychain, group, agent, [](const std::filesystem::path&) {}}; }

    loomcut::RootApp::Services rootApp() {
        loomcut::RootApp::Services services;
        services.standardDefaults = defaults;
        services.fontMetrics = std::make_shared<QtFontMetricsProvider>();
        // Captures the harness, which therefore has to outlive every controller built from it.
        // Each call makes a new AppServices over the same storages.
        services.appServices = [this] { return appServices(); };
        services.mainExecutor = main;
        services.pool = pool;
        services.loggers = {log};
        services.templates = TitleTemplateInstaller::embeddedResources();
        services.installDesktopServices = false;
        return services;
    }

    TessaloomViewController::Services controller(std::optional<platform::ExtensionHost> host = std::nullopt) {
        TessaloomViewController::Services services;
        services.crashReporter = std::make_shared<platform::SilentCrashReporter>();
        services.analytics = std::make_shared<platform::SilentAnalytics>();
        services.host = std::move(host);
        services.rootApp = rootApp();
        return services;
    }

    // Keeps a signed-in user where the next state restores it from.
    void signIn(const std::string& token) const {
        // This state is dropped at once; what remains is the user it saved in the shared storages.
        // Call it before the controller is built, or that controller's state has no user to
        // restore.
        AppState state(appServices());
        state.userForm.save(User(token, User::Id{1}, "Ann", {}));
    }

    // Declared first and so destroyed last, after the pool whose tasks may use files in it.
    testsupport::TemporaryDirectory root;
    std::shared_ptr<basekit::InMemorySafetyStorage> keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<basekit::InMemorySafetyStorage> group = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<roottest::NoLaunchAgent> agent = std::make_shared<roottest::NoLaunchAgent>();
    std::shared_ptr<basekit::InMemoryUserDefaults> defaults = std::make_shared<basekit::InMemoryUserDefaults>();
    // The app runs on this executor and the pool below, and tests pass the same two to settle,
    // which is how they wait for the app's own work.
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(4);
    std::shared_ptr<ActionTypeLog> log = std::make_shared<ActionTypeLog>();
};

}  // namespace tessaloom::loomcuttest
