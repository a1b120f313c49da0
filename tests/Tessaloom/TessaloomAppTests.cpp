/*
 * Builds a TessaloomApp over recording fakes and in-memory storage, then checks what a launch does
 * and in which order. Two records are compared: the trace of start-up steps, into which the app's
 * step names and the fakes' calls go together, and the actions that a recording middleware saw in
 * the store. The trace is complete when the constructor returns, whereas actions arrive
 * asynchronously, so tests wait for the last one they expect before they look at the list. The
 * last test runs a real relay and window and needs the event loop turning while another launch
 * talks to it.
 */
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "BaseKit/InMemorySafetyStorage.h"
#include "BaseKit/InMemoryUserDefaults.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Platform/FakeUpdater.h"
#include "Platform/UrlSchemeRelay.h"
#include "Tessaloom/LaunchRelay.h"
#include "Tessaloom/MainWindow.h"
#include "tests/support/TemporaryDirectory.h"
#include "Tessaloom/TessaloomApp.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/actions/LoadPage.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/Tessaloom/StoredPlugins.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using testing::RecordingAppMiddleware;

// Every start-up step, fake call included, in the order it happened.
struct Trace {
    // Held while a step is added, so steps may come from more than one thread without corrupting
    // the vector.
    std::mutex mutex;
    std::vector<std::string> steps;
    void add(std::string step) {
        const std::lock_guard lock(mutex);
        steps.push_back(std::move(step));
    }
};

// Turns the launch agent's calls into trace steps and touches no files. The manifest step carries
// the size of the dictionary it was given, which is how a test tells the whole dictionary,
// writeManifest(3), from just the installed plugins, which would read writeManifest(1).
class RecordingAgent final : public LaunchAgentService {
public:
    explicit RecordingAgent(Trace& trace) : trace_(trace) {}
    void writeManifest(const std::unordered_map<Plugin::Id, Plugin>& plugins) override {
        trace_.add("writeManifest(" + std::to_string(plugins.size()) + ")");
    }
    void removeManifest() override { trace_.add("removeManifest"); }
    void installAgentIfNeeded() override { trace_.add("installAgentIfNeeded"); }
    void uninstallAgent() override { trace_.add("uninstallAgent"); }

private:
    Trace& trace_;
};

// Records start in the shared trace and drops the string passed to it. isStarted answers true from
// the beginning, whether or not start was called, so a test has to look in the trace to learn if
// analytics started.
class RecordingAnalytics final : public platform::Analytics {
public:
    explicit RecordingAnalytics(Trace& trace) : trace_(trace) {}
    void start(const std::string&) override { trace_.add("analytics.start"); }
    bool isStarted() const override { return true; }

private:
    Trace& trace_;
};

// Works as RecordingAnalytics does. Its step has a name different from the app's own
// startCrashReporter, so the trace shows both the announced part and the call made within it.
class RecordingCrashReporter final : public platform::CrashReporter {
public:
    explicit RecordingCrashReporter(Trace& trace) : trace_(trace) {}
    void start(const std::string&) override { trace_.add("crashReporter.start"); }
    bool isStarted() const override { return true; }

private:
    Trace& trace_;
};

// Owns the fakes and storage that one app runs on. The services point back into it, through the
// trace reference, the deep link client's address and lambdas that capture this, so a harness must
// stay where it is and outlive its app. Tests get this by declaring the harness first, since
// locals are destroyed in reverse order. Within the struct, trace has to come before agent, which
// is constructed from it.
struct Harness {
    Trace trace;
    std::shared_ptr<basekit::InMemorySafetyStorage> keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<basekit::InMemorySafetyStorage> groupDefaults = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<basekit::InMemoryUserDefaults> standardDefaults = std::make_shared<basekit::InMemoryUserDefaults>();
    std::shared_ptr<basekit::InMemorySafetyStorage> uiTestingKeychain = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<RecordingAgent> agent = std::make_shared<RecordingAgent>(trace);
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    platform::DeepLinkClient deepLinkClient;

    // Makes a fresh set of services over the harness's shared storage, so whatever a test put into
    // the keychain beforehand is what the app finds when it starts.
    TessaloomApp::Services services() {
        TessaloomApp::Services services;
        services.updater = std::make_shared<platform::FakeUpdater>();
        services.analytics = std::make_shared<RecordingAnalytics>(trace);
        services.crashReporter = std::make_shared<RecordingCrashReporter>(trace);
        services.deepLinkClient = &deepLinkClient;
        services.standardDefaults = standardDefaults;
        services.uiTestingKeychain = [keychain = uiTestingKeychain] { return keychain; };
        // Run when the app asks for its services, not here. The last argument is a callback that
        // ignores the path it is given, so nothing outside the test is touched.
        services.appServices = [this] {
            return AppServices{keychain, groupDefaults, agent, [](const std::filesystem::path&) {}};
        };
        services.mainExecutor = main;
        services.pool = std::make_shared<unaflow::ThreadPool>(4);
        services.installWorkspace = false;
        // Adds the recorder to the app's own middlewares through the hook meant for extra ones. It
        // counts in the store's middlewareCount but not in the app's registrations, hence the + 1
        // in the test of the start order.
        services.registerMoreMiddlewares = [](TessaloomApp::Store& store) {
            unaflow::subscribeAsync<RecordingAppMiddleware>(store);
        };
        // The step is copied into a string because the view is only good for the length of the
        // call.
        services.trace = [this](std::string_view step) { trace.add(std::string(step)); };
        return services;
    }

    // Take it after constructing the app under test, because the recorder is subscribed by a hook
    // that the app runs. It refers to the recorder made last, so a second app in the same test
    // would change the answer.
    static RecordingAppMiddleware& recorder() { return *RecordingAppMiddleware::lastMade(); }
};

// Actions come from three places here: the constructor, the window's root and a launch link. If
// one were dispatched before the recorder was attached, it would be absent from the list, and the
// checks on the first two places would fail.
TEST(TessaloomApp, NothingOfTheLaunchReachesAStoreBeforeTheLastMiddlewareIsAttached) {
    Harness harness;
    TessaloomApp::Launch launch{{"UI-Testing"}, {{"UI-ActionTestingKey_logout", "1"}}};
    TessaloomApp app(harness.services(), launch);  // dispatches the UI-testing sign-out
    app.showWindow();                              // the root loads: the keychain sync
    app.openURL("com.norlith.tessaloom://elsewhere/nothing");  // a launch link
    // Runs the work queued on the main executor, which would otherwise wait for an event loop that
    // this test does not run.
    unaflow::pumpEvents(harness.main.get());

    auto& recorder = Harness::recorder();
    // The link was sent last, so once it has been recorded the sign-out and the sync should be in
    // the list too.
    ASSERT_TRUE(recorder.waitUntil([](const std::vector<unaflow::AnyAction>& actions) {
        return RecordingAppMiddleware::count<Actions::HandleDeepLink>(actions) == 1;
    }));
    // The catalog on the first screen asks for its first page as it appears: not the launch's doing.
    const auto actions = RecordingAppMiddleware::without<unaflow::Actions::LoadPage>(recorder.actions());
    // The sign-out, the keychain sync and the link make three. Stopping here keeps the indexing
    // below within the vector.
    ASSERT_GE(actions.size(), 3u);
    EXPECT_NE(actions[0].as<Actions::Logout>(), nullptr);
    EXPECT_NE(actions[1].as<Actions::SyncUserFromKeychain>(), nullptr);
    EXPECT_EQ(RecordingAppMiddleware::count<Actions::LoadUserInfo>(actions), 0u);  // signed out
    // The catalog's answer to that page may come after the link.
    const auto link = std::find_if(actions.begin(), actions.end(),
                                   [](const unaflow::AnyAction& action) { return action.as<Actions::HandleDeepLink>() != nullptr; });
    ASSERT_NE(link, actions.end());
    EXPECT_EQ(link->as<Actions::HandleDeepLink>()->url, "com.norlith.tessaloom://elsewhere/nothing");
    EXPECT_EQ(app.registrations().size(), MiddlewareRegistry::count);
}

// No window is shown and no events are pumped, so the expected list is exactly what the
// constructor does by itself. The names with a dot come from the fakes and directly follow the
// step that made the call. With an empty keychain, nothing from the agent stands between
// checkInstalledPlugins and startCrashReporter.
TEST(TessaloomApp, StartsInThePartsOrderAndLeavesTheAgentAloneWithoutInstalledPlugins) {
    Harness harness;
    TessaloomApp app(harness.services(), {});
    const std::vector<std::string> expected{
        "configureBackend",   "setMediaDefaults",    "installPlatform",      "initialState",
        "createStore",        "registerMiddlewares", "checkInstalledPlugins", "startCrashReporter",
        "crashReporter.start", "startAnalytics",     "analytics.start",      "applyDarkAppearance",
        "observeDeepLinkClient", "startDeepLinkClient",
    };
    EXPECT_EQ(harness.trace.steps, expected);
    EXPECT_TRUE(harness.deepLinkClient.isStarted());
    // The one on top of the registry's count is the recorder that the harness adds.
    EXPECT_EQ(app.store()->middlewareCount(), MiddlewareRegistry::count + 1);
}

// One installed plugin is enough to bring in the agent, but the manifest covers stored plugins
// that are not installed as well. The manifest has to be written before the agent is installed.
TEST(TessaloomApp, WithAnInstalledPluginWritesTheManifestOfTheWholeDictionaryThenRegistersTheAgent) {
    Harness harness;
    testing::storePlugins(*harness.keychain, 3, 1);  // three stored, the first installed
    TessaloomApp app(harness.services(), {});
    const auto& steps = harness.trace.steps;
    const auto check = std::find(steps.begin(), steps.end(), "checkInstalledPlugins");
    ASSERT_NE(check, steps.end());
    // The distance includes the check step itself, so 4 is the least that makes check + 3 a valid
    // element to read.
    ASSERT_GE(std::distance(check, steps.end()), 4);
    EXPECT_EQ(*(check + 1), "writeManifest(3)");
    EXPECT_EQ(*(check + 2), "installAgentIfNeeded");
    EXPECT_EQ(*(check + 3), "startCrashReporter");
    EXPECT_EQ(app.store()->state()->allPlugins.byId().size(), 3u);
}

// Being stored is not enough: with no file URLs on the three plugins the agent must not be called.
TEST(TessaloomApp, StoredPluginsWithoutFilesLeaveTheAgentAlone) {
    Harness harness;
    testing::storePlugins(*harness.keychain, 3, 0);
    TessaloomApp app(harness.services(), {});
    for (const auto& step : harness.trace.steps) {
        // Searching for parts of names covers the four agent calls at once: Manifest matches
        // writing and removing, Agent matches installing and uninstalling. None of the app's own
        // step names contains either word.
        EXPECT_EQ(step.find("Manifest"), std::string::npos) << step;
        EXPECT_EQ(step.find("Agent"), std::string::npos) << step;
    }
    EXPECT_EQ(app.store()->state()->allPlugins.byId().size(), 3u);
}

// Seven posts produce two links. A session about to start counts if it brings a URL, and an opened
// one counts if its parameters hold a usable ~referring_link. A started session is ignored even
// with a URL, and so are missing user info, missing parameters, another key and text that is not a
// link.
TEST(TessaloomApp, TheDeepLinkClientsLinksBecomeHandleDeepLink) {
    Harness harness;
    TessaloomApp app(harness.services(), {});
    using Notification = platform::DeepLinkClient::Notification;
    using UserInfo = platform::DeepLinkClient::UserInfo;
    auto& client = harness.deepLinkClient;
    client.post(Notification::sessionWillStart, std::nullopt);
    client.post(Notification::sessionWillStart, UserInfo{"com.norlith.tessaloom://x/will-start", {}, std::nullopt});
    client.post(Notification::sessionDidStart, UserInfo{"com.norlith.tessaloom://x/did-start", {{"k", "v"}}, std::nullopt});
    client.post(Notification::openedURLWithSession, UserInfo{std::nullopt, {}, std::nullopt});
    client.post(Notification::openedURLWithSession, UserInfo{std::nullopt, {}, {{{"other", "1"}}}});
    client.post(Notification::openedURLWithSession, UserInfo{std::nullopt, {}, {{{"~referring_link", "not a link"}}}});
    client.post(Notification::openedURLWithSession,
                UserInfo{std::nullopt, {}, {{{"~referring_link", "com.norlith.tessaloom://x/referring"}}}});
    app.store()->dispatch(Actions::OpenLibrary{});  // after everything the posts could dispatch

    auto& recorder = Harness::recorder();
    ASSERT_TRUE(recorder.waitUntil([](const std::vector<unaflow::AnyAction>& actions) {
        return RecordingAppMiddleware::count<Actions::OpenLibrary>(actions) == 1;
    }));
    // Links are collected in the order they were recorded, so the comparison below checks their
    // sequence as well as which of them got through.
    std::vector<std::string> links;
    for (const auto& action : recorder.actions()) {
        if (const auto* link = action.as<Actions::HandleDeepLink>()) links.push_back(link->url);
    }
    EXPECT_EQ(links, (std::vector<std::string>{"com.norlith.tessaloom://x/will-start", "com.norlith.tessaloom://x/referring"}));
}

// The values reach the standard defaults in different types: YES is read back as the boolean true,
// while night stays a string.
TEST(TessaloomApp, AppliesTheUITestingDefaultsToTheStandardDefaultsAndTheBundlesKeychain) {
    Harness harness;
    // Saved before the launch, so that its absence afterwards shows the launch removed it and not
    // merely that it was never there.
    harness.uiTestingKeychain->saveString(std::string("[]"), "selectedInterests");
    TessaloomApp::Launch launch{{"UI-Testing"},
                                {{"UI-UserDefaultsTestingKey_onboarded", "YES"},
                                 {"UI-UserDefaultsTestingKey_selectedInterests", "NO"},
                                 {"UI-UserDefaultsTestingKey_theme", "night"}}};
    TessaloomApp app(harness.services(), launch);
    EXPECT_EQ(harness.standardDefaults->boolean("onboarded"), true);
    EXPECT_EQ(harness.standardDefaults->string("theme"), "night");
    EXPECT_FALSE(harness.uiTestingKeychain->contains("selectedInterests"));

    // Without the launch argument the same variables do nothing.
    Harness other;
    // Reuses the first launch's variables with an empty argument list, on a separate harness so
    // that nothing the first app stored can be seen. An unset default reads as nullopt, which is
    // distinct from false.
    TessaloomApp plain(other.services(), TessaloomApp::Launch{{}, launch.environment});
    EXPECT_EQ(other.standardDefaults->boolean("onboarded"), std::nullopt);
}

// The sign-in goes through the same form state a user would fill in: action 0 writes the email,
// action 1 the password and action 2 signs in. The order matters, as a sign-in sent earlier would
// find the fields unfilled.
TEST(TessaloomApp, TheUITestingLoginWritesTheSignInFieldsFromTheRunsAccountThenSignsIn) {
    Harness harness;
    TessaloomApp::Launch launch{{"UI-Testing"},
                                {{"UI-ActionTestingKey_login", "EMAIL"},
                                 {"UI-TestingAccountEmail", "qa@example.com"},
                                 {"UI-TestingAccountPassword", "pa55word"}}};
    TessaloomApp app(harness.services(), launch);
    auto& recorder = Harness::recorder();
    ASSERT_TRUE(recorder.waitUntil([](const std::vector<unaflow::AnyAction>& actions) {
        return RecordingAppMiddleware::count<Actions::SignIn>(actions) == 1;
    }));
    // The sign-in's answer may already follow it on a loaded machine.
    const auto actions = recorder.actions();
    // At least three, not exactly three, since an answer to the sign-in may have been recorded by
    // now.
    ASSERT_GE(actions.size(), 3u);
    EXPECT_NE(actions[2].as<Actions::SignIn>(), nullptr);
    // The form in the state holds the real values; it is the actions' descriptions that must hide
    // them.
    const auto state = app.store()->state();
    EXPECT_EQ(state->signInForm.email, "qa@example.com");
    EXPECT_EQ(state->signInForm.password, "pa55word");
    // Neither the password nor the address reaches a description (the console logger prints them).
    EXPECT_EQ(actions[1].description().find("pa55word"), std::string::npos);
    EXPECT_EQ(actions[0].description().find("qa@example.com"), std::string::npos);
    EXPECT_NE(actions[0].description().find("<redacted>"), std::string::npos);
    // The sign-in really goes out; its answer (here a failure: there is no server) arrives before the
    // test ends, so no request thread is still starting the network library when the process exits.
    EXPECT_TRUE(recorder.waitUntil([](const std::vector<unaflow::AnyAction>& all) { return all.size() > 3; }));
}

using testsupport::runEventsUntil;

// A later launch on a thread of its own, as if in its own process: the running instance answers it
// from this thread's event loop.
platform::UrlSchemeRelay::Role launchAgain(const std::filesystem::path& folder, std::vector<std::string> arguments) {
    // Set by the other thread and polled by this one, so it has to be atomic. The role needs no
    // such care: it is read after the join, which orders it after the write.
    std::atomic<bool> done = false;
    auto role = platform::UrlSchemeRelay::Role::failed;
    std::thread later([&] {
        // The relay is a temporary, so it is already destroyed when done is set, much as a
        // handed-over process would be gone.
        role = platform::UrlSchemeRelay(folder).start(arguments);
        done = true;
    });
    // Joining straight away would block the very event loop that has to answer the other launch,
    // and both would wait on each other. The loop therefore runs until the answer has come, and
    // the join follows.
    runEventsUntil([&] { return done.load(); });
    later.join();
    return role;
}

// Covers both kinds of later launch against one running app, with the relay's folder in a
// temporary directory so that no real instance is involved. The window is minimised before each
// launch; otherwise its being in front afterwards would prove nothing.
TEST(TessaloomApp, ALaterLaunchBringsTheMinimisedWindowForwardAndOpensItsLink) {
    Harness harness;
    TessaloomApp app(harness.services(), TessaloomApp::Launch{});
    MainWindow& window = app.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/main-window.png"));
    testsupport::TemporaryDirectory folder;
    platform::UrlSchemeRelay running(folder.path() / "relay");
    // The first relay on the folder becomes the primary. This must happen before launchAgain, or
    // the later launch would have nobody to hand its arguments to.
    ASSERT_EQ(running.start({}), platform::UrlSchemeRelay::Role::primary);
    connectLaunchRelay(running, app);

    // A second launch without a link: the window comes forward, nothing is opened.
    window.showMinimized();
    // Lets the minimising take effect, so that the assertion below sees the window's new state.
    QApplication::processEvents();
    ASSERT_TRUE(window.isMinimized());
    ASSERT_EQ(launchAgain(folder.path() / "relay", {}), platform::UrlSchemeRelay::Role::handedOver);
    // Being handed over says just that the arguments were delivered. The window reacts through the
    // event loop, so keep that running until it is both restored and active.
    EXPECT_TRUE(runEventsUntil([&] { return !window.isMinimized() && window.isActiveWindow(); }));

    // With a link: forward again, and the link reaches the store.
    window.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(window.isMinimized());
    // A link that opens no page, so nothing is fetched from the network.
    const std::string link = "com.norlith.tessaloom://elsewhere/nothing";
    ASSERT_EQ(launchAgain(folder.path() / "relay", {link}), platform::UrlSchemeRelay::Role::handedOver);
    EXPECT_TRUE(runEventsUntil([&] { return !window.isMinimized() && window.isActiveWindow(); }));
    EXPECT_TRUE(window.isVisible());
    // The link arrives through the relay's socket, which the event loop serves: wait running it.
    auto& recorder = Harness::recorder();
    // Exactly one link is expected over both launches, which also shows that the first, without a
    // link, dispatched none.
    EXPECT_TRUE(runEventsUntil(
        [&] { return RecordingAppMiddleware::count<Actions::HandleDeepLink>(recorder.actions()) == 1; }));
}

}  // namespace
}  // namespace tessaloom
