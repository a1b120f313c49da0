// The application's start with the stored state read off the main thread: the window shows a preview
// of the root screen however long the keychain takes, and the start then goes on exactly as before.
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "Code/Common/Actions/AccountActions.h"
#include "BaseKit/StorageUnavailableError.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "BaseKit/InMemorySafetyStorage.h"
#include "Modules/Root/UserForm.h"
#include "Platform/Storage/SecretCancellation.h"
#include "Tessaloom/MainWindow.h"
#include "Tessaloom/TessaloomApp.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/Tessaloom/QuietServices.h"
#include "tests/Tessaloom/StoredPlugins.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using testing::RecordingAppMiddleware;

// A keychain whose reads wait until the test opens it, like a Secret Service that is slow to start.
class SilentKeychain final : public basekit::SafetyStorage {
public:
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    basekit::InMemorySafetyStorage& contents() { return contents_; }
    int givenUp() {
        const std::lock_guard lock(mutex_);
        return givenUp_;
    }
    int asked() {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

    void remove(const std::string& key) override { contents_.remove(key); }
    void saveString(const std::optional<std::string>& value, const std::string& key) override {
        contents_.saveString(value, key);
    }
    std::optional<std::string> loadString(const std::string& key) override {
        wait();
        return contents_.loadString(key);
    }
    void saveData(const basekit::Bytes& data, const std::string& key) override { contents_.saveData(data, key); }
    std::optional<basekit::Bytes> loadData(const std::string& key) override {
        wait();
        return contents_.loadData(key);
    }

private:
    // A read the application gives up ends as the Secret Service's calls then end: "unavailable".
    void wait() {
        const auto* cancellation = platform::SecretCancellation::current();
        std::unique_lock lock(mutex_);
        ++asked_;
        while (!opened_.wait_for(lock, std::chrono::milliseconds(5), [this] { return open_; })) {
            if (cancellation != nullptr && cancellation->isCancelled()) {
                ++givenUp_;
                throw basekit::StorageUnavailableError("The keychain read was given up.");
            }
        }
    }

    basekit::InMemorySafetyStorage contents_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int givenUp_ = 0;
    int asked_ = 0;
};

struct DeferredHarness {
    std::shared_ptr<SilentKeychain> keychain = std::make_shared<SilentKeychain>();
    std::shared_ptr<basekit::InMemorySafetyStorage> groupDefaults = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    platform::DeepLinkClient deepLinkClient;
    std::mutex stepsMutex;
    std::vector<std::string> steps;

    TessaloomApp::Services services() {
        auto services = testing::quietServices(deepLinkClient, keychain, groupDefaults);
        services.mainExecutor = main;
        services.pool = std::make_shared<unaflow::ThreadPool>(4);
        services.readStoredStateInBackground = true;
        services.registerMoreMiddlewares = [](TessaloomApp::Store& store) {
            unaflow::subscribeAsync<RecordingAppMiddleware>(store);
        };
        services.trace = [this](std::string_view step) {
            const std::lock_guard lock(stepsMutex);
            steps.emplace_back(step);
        };
        return services;
    }

    std::vector<std::string> stepsSoFar() {
        const std::lock_guard lock(stepsMutex);
        return steps;
    }

    // Runs the event loop (and the main queue) until `done`; the limit is a safety net for a broken test.
    ::testing::AssertionResult pumpUntil(const std::function<bool()>& done) { return testsupport::runEventsUntil(done, main); }
};

TEST(TessaloomAppDeferredStart, TheWindowShowsWhileTheKeychainIsSilentAndTheStartGoesOnWhenItAnswers) {
    DeferredHarness harness;
    testing::storePlugins(harness.keychain->contents(), 3, 0);
    TessaloomApp app(harness.services(), {});
    auto& window = app.showWindow();
    app.openURL("com.norlith.tessaloom://elsewhere/early");

    // Nothing past the read has happened, and the window shows the root screen's preview; the read
    // starts once it is drawn.
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(app.isStarted());
    EXPECT_EQ(app.store(), nullptr);
    ASSERT_NE(window.centralWidget(), nullptr);
    EXPECT_EQ(window.centralWidget()->objectName(), "startupRootPreview");
    EXPECT_EQ(harness.keychain->asked(), 0);
    // Nor does the network of the placeholder cards' pictures open before then.
    EXPECT_TRUE(RemoteImageLoader::shared().isTransportHeld());
    ASSERT_TRUE(harness.pumpUntil([&] { return harness.keychain->asked() > 0; }));
    EXPECT_FALSE(RemoteImageLoader::shared().isTransportHeld());
    EXPECT_EQ(window.centralWidget()->objectName(), "startupRootPreview");
    const std::vector<std::string> beforeTheRead{"configureBackend", "setMediaDefaults", "installPlatform", "initialState"};
    EXPECT_EQ(harness.stepsSoFar(), beforeTheRead);

    harness.keychain->open();
    ASSERT_TRUE(harness.pumpUntil([&] { return app.isStarted(); }));

    // The rest of the start in its usual order, on the restored state, and the root screen in place.
    const std::vector<std::string> everyStep{
        "configureBackend",      "setMediaDefaults",    "installPlatform",       "initialState",
        "createStore",           "registerMiddlewares", "checkInstalledPlugins", "startCrashReporter",
        "startAnalytics",        "applyDarkAppearance", "observeDeepLinkClient", "startDeepLinkClient",
    };
    EXPECT_EQ(harness.stepsSoFar(), everyStep);
    EXPECT_EQ(app.store()->state()->allPlugins.byId().size(), 3u);
    EXPECT_EQ(app.store()->middlewareCount(), MiddlewareRegistry::count + 1);
    ASSERT_NE(window.centralWidget(), nullptr);
    EXPECT_EQ(window.centralWidget()->objectName(), "rootContainer");

    // The link that came early reaches the store once every middleware is attached, after the root
    // screen's own first action.
    auto& recorder = *RecordingAppMiddleware::lastMade();
    ASSERT_TRUE(recorder.waitUntil([](const std::vector<unaflow::AnyAction>& actions) {
        return RecordingAppMiddleware::count<Actions::HandleDeepLink>(actions) == 1;
    }));
    // The catalog on the first screen asks for its first page as it appears: not the launch's doing.
    const auto actions = RecordingAppMiddleware::without<unaflow::Actions::LoadPage>(recorder.actions());
    ASSERT_GE(actions.size(), 2u);
    EXPECT_NE(actions.front().as<Actions::SyncUserFromKeychain>(), nullptr);
    // The catalog's answer to that page may come after the link.
    const auto link = std::find_if(actions.begin(), actions.end(),
                                   [](const unaflow::AnyAction& action) { return action.as<Actions::HandleDeepLink>() != nullptr; });
    ASSERT_NE(link, actions.end());
    EXPECT_EQ(link->as<Actions::HandleDeepLink>()->url, "com.norlith.tessaloom://elsewhere/early");
}

// A visible button of the window's central widget with this text.
QAbstractButton* visibleButton(MainWindow& window, const QString& text) {
    for (auto* button : window.centralWidget()->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == text) return button;
    }
    return nullptr;
}

TEST(TessaloomAppDeferredStart, ThePreviewTakesNoInputAndShowsTheLastSignedInUsersLook) {
    // Signed out: the preview's header offers to log in, and a click on it does nothing (the preview
    // has no middleware; the click would be lost with it): no sign-in sheet opens.
    {
        DeferredHarness harness;
        TessaloomApp app(harness.services(), {});
        auto& window = app.showWindow();
        ASSERT_TRUE(harness.pumpUntil([&] { return harness.keychain->asked() > 0; }));
        auto* logIn = visibleButton(window, QStringLiteral("Log in"));
        ASSERT_NE(logIn, nullptr);
        QTest::mouseClick(logIn, Qt::LeftButton);
        ASSERT_TRUE(testsupport::settle(harness.main));
        EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("headerBarAuthSheet")), nullptr);
        EXPECT_EQ(window.centralWidget()->objectName(), "startupRootPreview");
        harness.keychain->open();
        ASSERT_TRUE(harness.pumpUntil([&] { return app.isStarted(); }));
        EXPECT_EQ(window.centralWidget()->objectName(), "rootContainer");
        EXPECT_NE(visibleButton(window, QStringLiteral("Log in")), nullptr);
    }
    // Signed in when the group's copy was last written: the preview's header has no log-in button,
    // before the keychain (which holds the token) has answered.
    {
        DeferredHarness harness;
        UserForm(std::make_shared<basekit::InMemorySafetyStorage>(), harness.groupDefaults)
            .save(User(std::string("token"), User::Id{42}, "Ada", {}));
        ASSERT_TRUE(harness.groupDefaults->loadData(UserForm::storageKey).has_value());
        TessaloomApp app(harness.services(), {});
        auto& window = app.showWindow();
        ASSERT_TRUE(harness.pumpUntil([&] { return harness.keychain->asked() > 0; }));
        EXPECT_EQ(window.centralWidget()->objectName(), "startupRootPreview");
        EXPECT_EQ(visibleButton(window, QStringLiteral("Log in")), nullptr);
    }
}

TEST(TessaloomAppDeferredStart, WithoutAWindowTheReadStartsWithTheEventLoop) {
    DeferredHarness harness;
    testing::storePlugins(harness.keychain->contents(), 2, 0);
    harness.keychain->open();
    TessaloomApp app(harness.services(), {});
    EXPECT_FALSE(app.isStarted());  // nothing is read before the event loop turns
    ASSERT_TRUE(harness.pumpUntil([&] { return app.isStarted(); }));
    EXPECT_EQ(app.store()->state()->allPlugins.byId().size(), 2u);
    EXPECT_EQ(app.window(), nullptr);
}

TEST(TessaloomAppDeferredStart, AnApplicationGoneBeforeTheKeychainAnswersEndsItsReadAndLeavesNoThread) {
    DeferredHarness harness;
    {
        TessaloomApp app(harness.services(), {});
        app.showWindow();
        // The read starts once the window is drawn, and waits on the keychain, which never answers.
        ASSERT_TRUE(harness.pumpUntil([&] { return harness.keychain->asked() > 0; }));
    }
    // The application gave up the read and waited for its thread: the thread has let go of the
    // keychain already, having told no one (a hand-over to the destroyed application would be a use
    // after free for AddressSanitizer).
    EXPECT_GE(harness.keychain->givenUp(), 1);
    EXPECT_EQ(harness.keychain.use_count(), 1);
    ASSERT_TRUE(testsupport::settle(harness.main));
    EXPECT_EQ(harness.stepsSoFar().back(), "initialState");
}

}  // namespace
}  // namespace tessaloom
