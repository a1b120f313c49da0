/*
 * Runs the deep-link middleware in a store against a test backend and checks the actions it
 * dispatches, the requests it sends and the lines it prints. A test calls start, opens a link and
 * then waits on the recorder before it reads results, because the work goes on in other threads.
 * The recorder sees the links as well as what follows from them, so the helpers leave the links
 * out. The backend is shared by the whole suite, while the store, the recorder and the printed
 * lines belong to one test.
 */
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/InMemorySafetyStorage.h"
#include "BaseKit/S3MediaResource.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/PluginDetails/PluginDetailsForm.h"
#include "Modules/Root/DeepLinkMiddleware.h"
#include "Modules/Root/RootFlow.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

using testing::RecordingAppMiddleware;

using NoAgent = roottest::NoLaunchAgent;

class DeepLinkMiddlewareTest : public ::testing::Test {
protected:
    // One backend serves the suite. SetUp clears its request log before each test, so lastRequest
    // and requests speak of the current test.
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        // These settings are not part of the store, so they are pointed at the backend before a
        // test creates one and sends its first request.
        api::setAPI(backend_->apiHost());
        api::setCDN(backend_->cdnHost());
        api::setS3Backet(backend_->bucketName());
        api::setTrustedCertificateAuthorityFile(backend_->certificateAuthorityFile());
        basekit::S3MediaResource::setDefault({backend_->bucketName(), backend_->cdnHost()});
        backend_->clearRequests();
        // The hook captures this and can be called from another thread, so it appends under the
        // mutex and notifies after releasing it. TearDown has to take it off again, or it would
        // point at a destroyed fixture.
        DeepLinkMiddleware::setPrintForTesting([this](const std::string& line) {
            {
                const std::lock_guard lock(printedMutex_);
                printed_.push_back(line);
            }
            printedChanged_.notify_all();
        });
    }

    void TearDown() override {
        // Stalled replies are released before the store goes, so that a request still waiting for
        // the backend can finish.
        backend_->releaseStalls();
        store_.reset();
        DeepLinkMiddleware::setPrintForTesting({});
    }

    // A store with the deep-link middleware and a recorder attached, signed in with `token` when given.
    void start(std::optional<std::string> token = std::nullopt) {
        AppServices services{std::make_shared<basekit::InMemorySafetyStorage>(),
                             std::make_shared<basekit::InMemorySafetyStorage>(), std::make_shared<NoAgent>(),
                             [](const std::filesystem::path&) {}};
        AppState state(services);
        // The user is saved before the state moves into the store, so even the first link runs
        // signed in. Without a token the user form keeps its initial state.
        if (token) state.userForm.save(User(*token, User::Id{1}, "Ann", {}));
        store_ = unaflow::EnvironmentStore<AppState>::create(
            std::move(state), {}, unaflow::StoreRuntime{std::make_shared<unaflow::ManualExecutor>(), pool_, nullptr});
        unaflow::subscribe<DeepLinkMiddleware>(*store_);
        recorder_ = unaflow::subscribe<RecordingAppMiddleware>(*store_);
    }

    // The action holds the store weakly. The recorder keeps the actions it sees, and a strong
    // pointer in them could keep the store alive after TearDown resets it.
    void open(const std::string& url) { store_->dispatch(Actions::HandleDeepLink{std::weak_ptr(store_), url}); }

    // The actions after the links themselves.
    std::vector<unaflow::AnyAction> answers() const {
        std::vector<unaflow::AnyAction> result;
        for (const auto& action : recorder_->actions()) {
            if (!action.as<Actions::HandleDeepLink>()) result.push_back(action);
        }
        return result;
    }

    // Counts the same actions that answers returns, but inside the recorder's wait. It is
    // satisfied by at least `count`, so a test that needs an exact number checks the size
    // afterwards.
    bool waitForAnswers(std::size_t count) {
        return recorder_->waitUntil([count](const std::vector<unaflow::AnyAction>& actions) {
            std::size_t answers = 0;
            for (const auto& action : actions) answers += action.as<Actions::HandleDeepLink>() ? 0 : 1;
            return answers >= count;
        });
    }

    // Returns a copy made under the lock, since the middleware may print while the caller
    // compares.
    std::vector<std::string> printed() const {
        const std::lock_guard lock(printedMutex_);
        return printed_;
    }

    // The middleware prints on its own queue, which the recorder's does not wait for.
    bool waitForPrinted(std::size_t count) {
        // Gives up after ten seconds and then returns false. The predicate is checked before
        // sleeping, so lines printed before the call count too.
        std::unique_lock lock(printedMutex_);
        return printedChanged_.wait_for(lock, std::chrono::seconds(10), [&] { return printed_.size() >= count; });
    }

    static inline std::unique_ptr<testsupport::TestBackend> backend_;
    std::shared_ptr<unaflow::ThreadPool> pool_ = std::make_shared<unaflow::ThreadPool>(4);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store_;
    std::shared_ptr<RecordingAppMiddleware> recorder_;
    // Mutable because the const printed() has to lock it.
    mutable std::mutex printedMutex_;
    std::condition_variable printedChanged_;
    std::vector<std::string> printed_;
};

TEST_F(DeepLinkMiddlewareTest, ALinkClosesThePresentedPageThenOpensThePluginOverTheCatalog) {
    const std::string token = backend_->tokenFor(1);
    start(token);
    // The piece after the last "-" is the identifier, so "glitch-title-1" asks for plugin 1.
    open("com.norlith.tessaloom://plugin/glitch-title-1");
    ASSERT_TRUE(waitForAnswers(5));
    const auto actions = answers();
    ASSERT_EQ(actions.size(), 5u);
    // An update without a route is the closing step. It comes first, before the plugin has been
    // loaded.
    const auto* close = actions[0].as<Actions::UpdateMainCatalogRouting>();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->presentRoute.has_value());
    const auto* loaded = actions[1].as<unaflow::Actions::DidLoadItem<Plugin>>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->item.id.value, 1);
    EXPECT_EQ(loaded->item.name, "Glitch Title");
    ASSERT_TRUE(loaded->id.has_value());
    // The loaded item carries the root flow's identifier, which marks the load as belonging to
    // that flow.
    EXPECT_EQ(*loaded->id, unaflow::AnyHashable(RootFlow::id()));
    EXPECT_NE(actions[2].as<Actions::OpenMainCatalog>(), nullptr);
    // The details form is reset before the page opens, so nothing of a plugin shown earlier is
    // carried into it.
    EXPECT_NE(actions[3].as<unaflow::Actions::ResetForm<PluginDetailsForm>>(), nullptr);
    const auto* present = actions[4].as<Actions::OpenPluginDetailsFromDeepLink>();
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present->id.value, 1);
    // The store took it: the plugin is known and the catalog is selected.
    EXPECT_EQ(store_->state()->allPlugins.byId().count(Plugin::Id{1}), 1u);

    const auto request = backend_->lastRequest("GET", "/api/v1/plugins/1");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->header("Authorization"), std::optional<std::string>(token));
    EXPECT_TRUE(printed().empty());
}

TEST_F(DeepLinkMiddlewareTest, SignedOutTheRequestCarriesAnEmptyToken) {
    start();
    // The other link shape: the plugin is named by the plugin_name query value, and again the
    // piece after the last "-" counts.
    open("https://tessaloom.example/x/plugin?plugin_name=glitch-title-1");
    ASSERT_TRUE(waitForAnswers(5));
    const auto request = backend_->lastRequest("GET", "/api/v1/plugins/1");
    ASSERT_TRUE(request.has_value());
    // An absent header is treated like an empty one here.
    EXPECT_EQ(request->header("Authorization").value_or(""), "");
}

TEST_F(DeepLinkMiddlewareTest, AFailureIsAnErrorOfTheRootFlowAndA401SignsNobodyOut) {
    // The backend does not accept this token, so the load fails. The closing action has already
    // gone out by then, which makes two answers instead of the five of a successful link.
    start("not-a-session-token");
    open("com.norlith.tessaloom://plugin/1");
    ASSERT_TRUE(waitForAnswers(2));
    const auto actions = answers();
    ASSERT_EQ(actions.size(), 2u);
    const auto* error = actions[1].as<unaflow::Actions::Error>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->id, unaflow::AnyHashable(RootFlow::id()));
    ASSERT_TRUE(error->error.has_value());
    EXPECT_FALSE(error->error->empty());
    const auto state = store_->state();
    EXPECT_TRUE(state->rootForm.alert.isPresented());
    // The refused token is still stored, so the failure shows an alert but leaves the user signed
    // in.
    EXPECT_EQ(state->userForm.user().token, std::optional<std::string>("not-a-session-token"));
}

TEST_F(DeepLinkMiddlewareTest, ASecondLinkWhileOneLoadsIsDropped) {
    start();
    // The stall keeps the load of plugin 1 unfinished, so the second link is sure to arrive while
    // the first is still at work.
    backend_->injectFault("GET", "/api/v1/plugins/1", testsupport::BackendFault::stall(R"({"plugin": {"id": 1,)", 10));
    open("com.norlith.tessaloom://plugin/1");
    // Without this wait the second link could be dispatched before the first request had reached
    // the backend.
    ASSERT_TRUE(backend_->waitForStall());
    open("com.norlith.tessaloom://plugin/2");
    // The second link's own dispatch comes first: once it is recorded, its effect was refused.
    ASSERT_TRUE(recorder_->waitUntil([](const std::vector<unaflow::AnyAction>& actions) {
        return RecordingAppMiddleware::count<Actions::UpdateMainCatalogRouting>(actions) == 2;
    }));
    backend_->releaseStalls();
    ASSERT_TRUE(waitForAnswers(3));  // two closings and the one outcome of plugin 1
    // No request for plugin 2 went out even after the first load ended, so the link was dropped
    // and not queued.
    EXPECT_FALSE(backend_->lastRequest("GET", "/api/v1/plugins/2").has_value());
}

TEST_F(DeepLinkMiddlewareTest, ALinkWithoutAPluginIsOnlyReported) {
    start();
    // The piece after the last "-" is empty, so there is no identifier: no page is closed and no
    // request is sent.
    open("com.norlith.tessaloom://plugin/glitch-");
    store_->dispatch(Actions::OpenMainCatalog{});  // recorded after anything the link could have caused
    ASSERT_TRUE(recorder_->waitUntil([](const std::vector<unaflow::AnyAction>& actions) {
        return RecordingAppMiddleware::count<Actions::OpenMainCatalog>(actions) == 1;
    }));
    ASSERT_TRUE(waitForPrinted(1));
    // The one answer is the OpenMainCatalog dispatched by the test itself.
    EXPECT_EQ(answers().size(), 1u);
    EXPECT_EQ(printed(), std::vector<std::string>{"Catch Unowned Action com.norlith.tessaloom://plugin/glitch-"});
    EXPECT_TRUE(backend_->requests().empty());
}

}  // namespace
}  // namespace tessaloom
