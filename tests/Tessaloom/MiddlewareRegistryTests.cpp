#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseKit/InMemorySafetyStorage.h"
#include "Tessaloom/MiddlewareRegistry.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

using NoAgent = roottest::NoLaunchAgent;

TEST(MiddlewareRegistry, AttachesTheTwentyThreeInTheirOrderEachOnAQueueOfItsName) {
    const std::vector<std::string> golden{
        "LoadUserMiddleware",         "SignInMiddleware",
        "SignUpMiddleware",           "ForgotPasswordMiddleware",
        "UserProfileMiddleware",      "EditNameMiddleware",
        "EditEmailMiddleware",        "EditPasswordMiddleware",
        "MainCatalogMiddleware",      "PluginTypeMiddleware",
        "CategoryDetailsMiddleware",  "MediaGalleryMiddleware",
        "PluginDetailsMiddleware",    "SectionDetailsMiddleware",
        "SearchMiddleware",           "InformationMiddleware",
        "UserLibraryMiddleware",      "DeepLinkMiddleware",
        "PluginDownloadMiddleware",   "GenerateCaptionsWhisperMiddleware",
        "FCPXMLConvertionMiddleware", "GenerateCaptionsAssemblyMiddleware",
        "TitlesSettingsMiddleware",
    };
    AppServices services{std::make_shared<basekit::InMemorySafetyStorage>(), std::make_shared<basekit::InMemorySafetyStorage>(),
                         std::make_shared<NoAgent>(), [](const std::filesystem::path&) {}};
    // The same manual executor serves the store and the registration, so both work with one main
    // executor.
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto store = unaflow::EnvironmentStore<AppState>::create(
        AppState(services), {}, unaflow::StoreRuntime{main, std::make_shared<unaflow::ThreadPool>(4), nullptr});

    const auto registrations = MiddlewareRegistry::registerMiddlewares(*store, {main, {nullptr, main, nullptr}});
    // Subscriptions are waited for before the store and the registrations are examined.
    unaflow::waitForSubscriptions(*store);

    // The registry's own count must agree with the registrations returned and with what the store
    // holds; the golden list then checks the names independently of that count.
    ASSERT_EQ(registrations.size(), MiddlewareRegistry::count);
    EXPECT_EQ(store->middlewareCount(), MiddlewareRegistry::count);
    std::vector<std::string> names;
    // The set holds queue addresses, so a shared queue is counted once: two middlewares on one
    // queue would leave 22 entries instead of 23.
    std::set<const unaflow::DispatchQueue*> queues;
    for (const auto& registration : registrations) {
        names.push_back(registration.typeName);
        // Guards the label read on the next line.
        ASSERT_NE(registration.queue, nullptr);
        EXPECT_EQ(registration.queue->label(), registration.typeName);
        queues.insert(registration.queue.get());
    }
    EXPECT_EQ(names, golden);
    EXPECT_EQ(queues.size(), golden.size());  // a queue of its own each
}

}  // namespace
}  // namespace tessaloom
