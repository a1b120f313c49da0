/*
 * Drives PluginDownloadMiddleware from a dispatched action to its effects on disk, in the store
 * and on the recorded systemctl calls. A test dispatches an action, then lets the store's queues
 * and the task pool run, since transfers happen on the pool and answer with further actions.
 * Faults injected into the backend shape the transfer: complete, cut short, held or too large. The
 * manifest of installed files and the launch agent follow the set of installed plugins, so
 * deletions and sign-outs are checked against both.
 */
#include "Modules/Root/PluginDownloadMiddleware.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/InMemorySafetyStorage.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Installation/FileOperations.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Code/Common/Installation/ProgressStepper.h"
#include "Code/Common/Installation/SystemLaunchAgentService.h"
#include "Modules/Root/AppServices.h"
#include "Modules/Root/AppState.h"
#include "Modules/Root/RootFlow.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "Platform/SystemdAgentRegistrar.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/RecordingProcessRunner.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/backend/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
namespace Actions = tessaloom::Actions;
using platform::BundleInfo;
using platform::InfoValue;
using platform::PlatformPaths;
using tessaloom::AppState;
using tessaloom::FilesManager;
using tessaloom::Plugin;
using tessaloom::PluginDownloadMiddleware;
using testsupport::BackendFault;

// Makes the missing parent folders first, as opening a stream does not create them. The temporary
// stream closes at the end of the statement, so the bytes are written before the function returns.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, so comparing with expected text also checks that the
// file exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file and folder under `folder`, relative to it.
std::set<std::string> tree(const fs::path& folder) {
    std::set<std::string> entries;
    // Iterating over a missing folder would throw; here it counts as an empty one.
    if (!fs::exists(folder)) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) entries.insert(fs::relative(entry.path(), folder).string());
    return entries;
}

// An archive the installer takes: one plugin folder with a Titles category holding one template.
std::string goodArchive() {
    testsupport::ZipFixture zip;
    zip.add({"Pack/Titles/Glitch/Glitch.moti", std::string(400, 'g')});
    zip.add({"Pack/Titles/Glitch/Media/noise.txt", "noise"});
    return zip.bytes();
}

// The id gives the name, as in "Plugin 1" for 1. An empty file list stands for a plugin that is
// not installed.
Plugin pluginWithFiles(std::int64_t id, std::vector<fs::path> files) {
    Plugin plugin;
    plugin.id = Plugin::Id{id};
    plugin.name = "Plugin " + std::to_string(id);
    plugin.fileURLs = std::move(files);
    return plugin;
}

// A store with the application's state (in-memory storages, the real manifest service over a
// recording registrar, all folders under a temporary folder), the middleware on its own task pool,
// a user signed in at the test backend, and plugin 1 known.
class PluginDownloadMiddlewareTest : public ::testing::Test {
protected:
    // One backend serves the whole suite, so requests of earlier tests stay recorded until SetUp()
    // clears them.
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        api::setAPI(backend_->apiHost());
        api::setTrustedCertificateAuthorityFile(backend_->certificateAuthorityFile());
        backend_->clearRequests();
        // Has to come before the registrar and the state are built, because PlatformPaths::home()
        // is read for the configuration below.
        PlatformPaths::redirectForTesting(folder_.path() / "paths");
        BundleInfo::setMain(BundleInfo({{"CFBundleIdentifier", InfoValue(std::string("com.example.Download"))},
                                        {"CFBundleVersion", InfoValue(std::string("7"))}}));
        // The agent's source file must exist before an install, which is expected to put
        // SweepwellAgent into the support folder.
        writeFile(agentSource(), "agent");
        // systemctl is recorded, never run; the registrar takes itself for an installed build here.
        const auto prefix = folder_.path() / "prefix";
        fs::create_directories(prefix / "share/tessaloom");
        writeFile(prefix / "bin/tessaloom", "");
        // The running and the installed executable are given as the same path. The unit and log
        // folders lie in the temporary folder, so the unit files can be checked there.
        registrar_ = std::make_shared<platform::SystemdAgentRegistrar>(
            platform::SystemdAgentRegistrar::Configuration{.systemctl = "/usr/bin/systemctl",
                                                           .installedExecutable = prefix / "bin/tessaloom",
                                                           .installedDataLocation = prefix / "share/tessaloom",
                                                           .runningExecutable = prefix / "bin/tessaloom",
                                                           .unitFolder = folder_.path() / "units",
                                                           .logFolder = folder_.path() / "logs",
                                                           .home = PlatformPaths::home()},
            runner_, [](const std::string&) {});
        agent_ = std::make_shared<tessaloom::SystemLaunchAgentService>(tessaloom::SystemLaunchAgentService::Configuration{
            .registrar = registrar_, .agentSource = agentSource(), .log = [](const std::string&) {}});

        // The state gets the same agent_ that start() hands to the middleware, so calls made
        // through either one end up in runner_.
        tessaloom::AppServices services{std::make_shared<basekit::InMemorySafetyStorage>(),
                                        std::make_shared<basekit::InMemorySafetyStorage>(), agent_,
                                        [](const fs::path& path) { FilesManager::removeItem(path); }};
        store_ = std::make_unique<unaflow::XCTestStore<AppState>>(AppState(services));
        token_ = backend_->tokenFor(1);
        // These are handled before start() subscribes the middleware, so a test begins with a
        // signed-in user and plugin 1 in the state, but with no work asked of the middleware.
        store_->dispatch(Actions::SetUserSignedIn{tessaloom::User(token_, tessaloom::User::Id{1}, "Ann", {})});
        store_->dispatch(unaflow::Actions::DidLoadItem<Plugin>(pluginWithFiles(1, {})));
        store_->runUntilIdle();
    }

    void TearDown() override {
        // The middleware and the store go first, then the pool is drained. Only after that are the
        // process-wide overrides taken back, because a task still running could otherwise touch
        // the real paths.
        middleware_.reset();
        store_.reset();
        pool_.waitForAll();
        tessaloom::detail::FileOperations::setForTesting(nullptr);
        BundleInfo::resetMain();
        PlatformPaths::resetRedirection();
    }

    // Attaches the middleware, with the archive size cap of the application unless given.
    void start(std::int64_t maxArchiveBytes = tessaloom::InstallationLimits::maxArchiveBytes) {
        // The middleware gets the pool as a plain pointer, so pool_ has to outlive its tasks;
        // TearDown() waits for them.
        middleware_ = unaflow::subscribe<PluginDownloadMiddleware>(
            *store_, tessaloom::PluginDownloadEnvironment{
                         .launchAgent = agent_, .tasks = &pool_, .maxArchiveBytes = maxArchiveBytes});
    }

    fs::path agentSource() const { return folder_.path() / "libexec/SweepwellAgent"; }
    // Looked up at each call, so it follows the redirection made in SetUp().
    static fs::path manifest() { return PlatformPaths::applicationSupport() / "installed_plugins.txt"; }

    // Lets the store's queues and the download tasks run until all are done: a task's answer may
    // start the next task (the next file, the install), so round until a round leaves nothing to run.
    void settle() {
        // A round runs the queues, waits for the tasks, then runs the queues again. If that last
        // run handled nothing, no answer was pending and no new task can have started from one.
        // The limit of 100 rounds turns an endless chain into a failure; the assertion leaves
        // settle() only, not the test that called it.
        for (int round = 0;; ++round) {
            ASSERT_LT(round, 100) << "the downloads kept starting tasks";
            store_->runUntilIdle();
            pool_.waitForAll();
            if (store_->runUntilIdle() == 0) return;
        }
    }

    // Asks for the plugin with no files, as for one not yet installed, and returns when the
    // transfer and all that follows from it are done.
    void download(std::int64_t id) {
        store_->dispatch(Actions::DownloadPlugin{pluginWithFiles(id, {})});
        settle();
    }

    // The record grows over the whole test, so tests with several rounds compare with a count
    // taken before the step.
    template <class A>
    std::vector<A> reduced() const { return store_->reduced<A>(); }

    // What a failed or cancelled download must leave: no template placed, no archive or unpacked
    // folder in the support folder, no task.
    void expectNothingLeft(const std::string& context) {
        // A templates root that does not exist passes as well, since tree() gives an empty set for
        // it.
        EXPECT_EQ(tree(FilesManager::templatesRoot()), std::set<std::string>{}) << context;
        // Plain files such as the manifest may be in the support folder. What must not be there is
        // a name containing ".zip" or any directory, which would be an unpacked archive.
        for (const auto& entry : tree(PlatformPaths::applicationSupport())) {
            EXPECT_EQ(entry.find(".zip"), std::string::npos) << context << ": " << entry;
            EXPECT_FALSE(fs::is_directory(PlatformPaths::applicationSupport() / entry)) << context << ": " << entry;
        }
        EXPECT_TRUE(middleware_->runningDownloads().empty()) << context;
        // Looks at the whole record, so this helper only fits tests in which no download has
        // succeeded yet.
        EXPECT_TRUE(reduced<Actions::PluginDownloaded>().empty()) << context;
    }

    static std::unique_ptr<testsupport::TestBackend> backend_;
    testsupport::TemporaryDirectory folder_;
    unaflow::TaskPool pool_;
    std::shared_ptr<testsupport::RecordingProcessRunner> runner_ = std::make_shared<testsupport::RecordingProcessRunner>();
    std::shared_ptr<platform::SystemdAgentRegistrar> registrar_;
    std::shared_ptr<tessaloom::SystemLaunchAgentService> agent_;
    std::unique_ptr<unaflow::XCTestStore<AppState>> store_;
    std::shared_ptr<PluginDownloadMiddleware> middleware_;
    std::string token_;
};

std::unique_ptr<testsupport::TestBackend> PluginDownloadMiddlewareTest::backend_;

TEST_F(PluginDownloadMiddlewareTest, AGoodArchiveInstallsIsRecordedInTheManifestAndRegistersTheAgent) {
    start();
    // Plugin 1's download link leads to this path, so the fault supplies the archive while the
    // backend answers the link request itself.
    backend_->injectFault("GET", "/files/plugins/glitch-title.zip", BackendFault::answer(200, goodArchive(), "application/zip"));
    download(1);

    const fs::path placed = FilesManager::templatesFolderURL("Titles") / "Glitch";
    // The installed item is the folder "Glitch", not the files in it, so the action and the
    // manifest hold one path although the archive has two entries.
    ASSERT_EQ(reduced<Actions::PluginDownloaded>(), (std::vector{Actions::PluginDownloaded{Plugin::Id{1}, {placed}}}));
    EXPECT_TRUE(reduced<Actions::DownloadPluginError>().empty());
    EXPECT_EQ(readFile(placed / "Glitch.moti"), std::string(400, 'g'));
    EXPECT_EQ(readFile(manifest()), placed.string() + "\n");
    EXPECT_TRUE(fs::exists(folder_.path() / "units/com.tessaloom.Sweepwell.service"));
    EXPECT_TRUE(fs::exists(PlatformPaths::applicationSupport() / "SweepwellAgent"));
    EXPECT_EQ(runner_->calls.back(), "/usr/bin/systemctl --user start com.tessaloom.Sweepwell.service")
        << "registered and started";

    std::vector<double> progress;
    for (const auto& update : reduced<Actions::UpdatePluginDownloading>()) progress.push_back(update.progress);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Reporting is stepped, not one action per received chunk. The bound of 11 is the number of
    // values from 0.0 to 1.0 in steps of 0.1.
    EXPECT_LE(progress.size(), 11u);
    EXPECT_TRUE(store_->state()->downloadForm.currentDownloadingPlugins.empty());
    // The reducer has stored the placed folder with the plugin, which is what marks it as
    // installed in the state.
    EXPECT_EQ(store_->state()->allPlugins.byId().at(Plugin::Id{1}).fileURLs, std::vector<fs::path>{placed});
    EXPECT_TRUE(middleware_->runningDownloads().empty());
}

// Progress reaches the screens as actions, one per step; the console gets no line for it.
TEST_F(PluginDownloadMiddlewareTest, ReportsProgressToTheStoreAndPrintsNoLineForIt) {
    start();
    backend_->injectFault("GET", "/files/plugins/glitch-title.zip", BackendFault::answer(200, goodArchive(), "application/zip"));
    // Capturing starts after start(), so only output written during the download counts.
    testing::internal::CaptureStdout();
    download(1);
    const std::string printed = testing::internal::GetCapturedStdout();

    const auto updates = reduced<Actions::UpdatePluginDownloading>();
    ASSERT_GE(updates.size(), 2u);
    EXPECT_EQ(updates.front().progress, 0.0) << "0.0 is still dispatched first";
    EXPECT_EQ(updates.back().progress, 1.0);
    EXPECT_EQ(printed, "");
}

TEST_F(PluginDownloadMiddlewareTest, AFailedDownloadReportsItsErrorAndLeavesNothing) {
    start();
    struct Case {
        const char* name;
        std::int64_t plugin;
        std::string path;
        BackendFault fault;
    };
    const std::string plainLink = "http://127.0.0.1:" + std::to_string(backend_->port()) + "/files/plugins/glitch-title.zip";
    // The first row replaces the answer to the link request, with a 200 whose link is plain http,
    // so the link itself must be refused. The next ones leave the link alone and spoil the
    // archive. The last has an empty path, so no fault is injected and the backend's own archive
    // for plugin 6 is used.
    const std::vector<Case> cases = {
        {"an http link", 1, "/api/v1/plugins/1/download",
         BackendFault::answer(200, R"({"download_link":")" + plainLink + R"("})")},
        {"a missing archive", 1, "/files/plugins/glitch-title.zip", BackendFault::answer(404, "Not Found", "text/plain")},
        {"a body cut short", 1, "/files/plugins/glitch-title.zip", BackendFault::truncated(goodArchive(), 100)},
        {"an error page as the archive", 1, "/files/plugins/glitch-title.zip",
         BackendFault::answer(200, "<html>maintenance</html>", "text/html")},
        {"the backend's unsafe archive", 6, "", {}},
    };
    for (const auto& testCase : cases) {
        // Plugin 6 is not in the state yet, as SetUp() loads only plugin 1.
        store_->store()->dispatch(unaflow::Actions::DidLoadItem<Plugin>(pluginWithFiles(testCase.plugin, {})));
        if (!testCase.path.empty()) backend_->injectFault("GET", testCase.path, testCase.fault);
        // The record keeps the errors of earlier rows: at the third row this is 2, and 3 are
        // expected after it.
        const auto before = reduced<Actions::DownloadPluginError>().size();
        download(testCase.plugin);
        const auto errors = reduced<Actions::DownloadPluginError>();
        ASSERT_EQ(errors.size(), before + 1) << testCase.name;
        EXPECT_EQ(errors.back().id, Plugin::Id{testCase.plugin}) << testCase.name;
        EXPECT_FALSE(errors.back().error.empty()) << testCase.name;
        expectNothingLeft(testCase.name);
        // A failed download must not create the manifest, not even an empty one.
        EXPECT_FALSE(fs::exists(manifest())) << testCase.name;
        EXPECT_TRUE(store_->state()->downloadForm.currentDownloadingPlugins.empty()) << testCase.name;
    }
}

TEST_F(PluginDownloadMiddlewareTest, SignOutCancelsAStalledDownloadAndASecondRequestStartsNothing) {
    start();
    backend_->injectFault("GET", "/files/plugins/glitch-title.zip", BackendFault::stall(goodArchive(), 200));
    store_->dispatch(Actions::DownloadPlugin{pluginWithFiles(1, {})});
    store_->runUntilIdle();
    // Waiting here makes sure that the transfer is under way when the second request and the
    // sign-out come. Otherwise they could overtake it and the test would show nothing.
    ASSERT_TRUE(backend_->waitForStall());

    store_->dispatch(Actions::DownloadPlugin{pluginWithFiles(1, {})});
    store_->runUntilIdle();
    // A repeated request for a running plugin leaves a single entry in the table.
    EXPECT_EQ(middleware_->runningDownloads(), std::vector<Plugin::Id>{Plugin::Id{1}});

    store_->dispatch(Actions::Logout{});
    store_->runUntilIdle();
    EXPECT_TRUE(middleware_->runningDownloads().empty()) << "the table is emptied at once";
    pool_.waitForAll();
    backend_->releaseStalls();
    store_->runUntilIdle();

    std::size_t linkRequests = 0;
    // The comparison adds 1 for a match and 0 otherwise. A total of 1 shows that the second
    // request never reached the backend.
    for (const auto& request : backend_->requests()) linkRequests += request.path == "/api/v1/plugins/1/download";
    EXPECT_EQ(linkRequests, 1u);
    // A cancelled download is not a failed one, so no error may be reported for it.
    EXPECT_TRUE(reduced<Actions::DownloadPluginError>().empty());
    const auto updates = reduced<Actions::UpdatePluginDownloading>();
    store_->runUntilIdle();
    EXPECT_EQ(reduced<Actions::UpdatePluginDownloading>().size(), updates.size()) << "nothing after the cancel";
    expectNothingLeft("cancelled");
    EXPECT_TRUE(store_->state()->downloadForm.currentDownloadingPlugins.empty());
    // This reload is the last command of the unregister round, so finding it at the end means the
    // round ran through.
    EXPECT_EQ(runner_->calls.back(), "/usr/bin/systemctl --user daemon-reload") << "sign-out unregisters the agent";
}

// The sign-out is reduced at once, but the middleware cancels its tasks only when its queue gets to
// the action: a transfer that moves on in between still reports, and what it reports must change
// nothing (a plugin back in the list of downloads would spin its button for good; a failure would
// alert the next user about the last one's download).
TEST_F(PluginDownloadMiddlewareTest, WhatATransferReportsBetweenTheSignOutAndItsCancelChangesNothing) {
    start();
    struct Case {
        const char* name;
        BackendFault fault;
        bool progressAfterTheSignOut;
    };
    // Both faults hold the transfer until releaseStalls(). After that the paused one delivers the
    // rest and can go on to install, while the stalled one breaks and ends in an error.
    const std::vector<Case> cases = {
        {"the transfer goes on to the end", BackendFault::pause(goodArchive(), 200), true},
        {"the transfer breaks", BackendFault::stall(goodArchive(), 200), false},
    };
    for (const auto& testCase : cases) {
        // The row before has signed the user out, so each row signs in again.
        store_->dispatch(Actions::SetUserSignedIn{tessaloom::User(token_, tessaloom::User::Id{1}, "Ann", {})});
        backend_->injectFault("GET", "/files/plugins/glitch-title.zip", testCase.fault);
        store_->dispatch(Actions::DownloadPlugin{pluginWithFiles(1, {})});
        store_->runUntilIdle();
        ASSERT_TRUE(backend_->waitForStall()) << testCase.name;
        // Handles the progress sent so far, so that the count below holds only what came before
        // the sign-out.
        store_->runUntilIdle();
        const auto progressBefore = reduced<Actions::UpdatePluginDownloading>().size();

        store_->dispatch(Actions::Logout{});
        // Taken right after the sign-out as the state to compare with; an alert raised by the late
        // failure would make the two differ.
        const auto signedOut = store_->state();
        backend_->releaseStalls();
        pool_.waitForAll();  // the task ends before the middleware's queue even sees the sign-out

        // Read before the queues run again, so this shows what the task's own reports did to the
        // state before the cancel was handled.
        const auto& downloads = store_->state()->downloadForm;
        EXPECT_TRUE(downloads.currentDownloadingPlugins.empty()) << testCase.name;
        EXPECT_TRUE(downloads.currentDownloadingProgress.empty()) << testCase.name;
        EXPECT_EQ(downloads.failureCount(Plugin::Id{1}), 0) << testCase.name;
        EXPECT_TRUE(store_->state()->rootForm.alert == signedOut->rootForm.alert) << testCase.name << ": no alert";
        store_->runUntilIdle();
        if (testCase.progressAfterTheSignOut) {
            // Proves that late progress was in fact reduced. Without it the empty lists above
            // could simply mean that nothing had arrived.
            EXPECT_GT(reduced<Actions::UpdatePluginDownloading>().size(), progressBefore) << testCase.name;
        }
        // What the install placed went again (the empty category folder may stay).
        EXPECT_FALSE(fs::exists(FilesManager::templatesFolderURL("Titles") / "Glitch")) << testCase.name;
        EXPECT_TRUE(reduced<Actions::PluginDownloaded>().empty()) << testCase.name;
        EXPECT_TRUE(middleware_->runningDownloads().empty()) << testCase.name;
    }
}

TEST_F(PluginDownloadMiddlewareTest, TheStoresCancelAllStopsAStalledDownloadWhichThenWritesNothing) {
    start();
    backend_->injectFault("GET", "/files/plugins/glitch-title.zip", BackendFault::stall(goodArchive(), 200));
    store_->dispatch(Actions::DownloadPlugin{pluginWithFiles(1, {})});
    store_->runUntilIdle();
    ASSERT_TRUE(backend_->waitForStall());

    // Unlike the sign-out, this needs no run of the queues: the table must already be empty when
    // the call returns.
    store_->store()->cancelAll();
    EXPECT_TRUE(middleware_->runningDownloads().empty());
    pool_.waitForAll();  // returns although the backend still holds the transfer: it was aborted
    backend_->releaseStalls();
    store_->runUntilIdle();

    EXPECT_TRUE(reduced<Actions::DownloadPluginError>().empty());
    expectNothingLeft("cancelled by the store");
    EXPECT_FALSE(fs::exists(manifest()));
    EXPECT_TRUE(runner_->calls.empty()) << "unlike a sign-out, nothing is unregistered";
    // Stopping the store's work leaves the user in the state.
    EXPECT_TRUE(store_->state()->userForm.isSignedIn());
}

TEST_F(PluginDownloadMiddlewareTest, AnArchiveLargerThanTheCapIsRefusedAnnouncedOrNot) {
    // A cap of 1000 bytes against an archive padded with 2000 zero bytes: it is over the limit
    // however small the zip itself is.
    start(1000);
    const std::string archive = goodArchive() + std::string(2000, '\0');
    // With an announced size the download can be refused from that figure; without one, only the
    // bytes received can show that the cap is passed.
    for (const bool announced : {true, false}) {
        backend_->injectFault("GET", "/files/plugins/glitch-title.zip",
                              announced ? BackendFault::answer(200, archive, "application/zip")
                                        : BackendFault::unannounced(archive, "application/zip"));
        const auto before = reduced<Actions::DownloadPluginError>().size();
        download(1);
        ASSERT_EQ(reduced<Actions::DownloadPluginError>().size(), before + 1) << announced;
        expectNothingLeft(announced ? "announced" : "unannounced");
    }
}

// Fails the removal of the paths it names, and otherwise removes for real.
class FailingRemovals : public tessaloom::detail::FileOperations {
public:
    std::set<fs::path> failing;
    // Reports the refusal as an error code and leaves the path on disk, so the caller meets a
    // removal that failed and not an exception.
    std::error_code removeAll(const fs::path& path) override {
        if (failing.contains(path)) return std::make_error_code(std::errc::permission_denied);
        return FileOperations::removeAll(path);
    }
};

TEST_F(PluginDownloadMiddlewareTest, DeletingAPluginRemovesWhatItCanAndNamesWhatStayed) {
    start();
    const auto titles = FilesManager::templatesFolderURL("Titles");
    // Three cases in one plugin: A.moti is written and can be removed, Stuck.moti is written but
    // its removal fails, and Gone.moti is never written.
    const std::vector<fs::path> first = {titles / "A.moti", titles / "Stuck.moti", titles / "Gone.moti"};
    writeFile(first[0], "a");
    writeFile(first[1], "stuck");
    writeFile(titles / "B.moti", "b");
    store_->dispatch(unaflow::Actions::DidLoadItem<Plugin>(pluginWithFiles(1, first)));
    // A second plugin with a file keeps the installed set from becoming empty, so the manifest
    // stays and the agent is not unregistered.
    store_->dispatch(unaflow::Actions::DidLoadItem<Plugin>(pluginWithFiles(2, {titles / "B.moti"})));
    store_->runUntilIdle();
    FailingRemovals removals;
    removals.failing = {first[1]};
    tessaloom::detail::FileOperations::setForTesting(&removals);

    store_->dispatch(Actions::PluginDeleted{Plugin::Id{1}});
    // No wait for the pool follows, so the deletion has to be complete once the queues are idle.
    store_->runUntilIdle();

    EXPECT_FALSE(fs::exists(first[0]));
    EXPECT_TRUE(fs::exists(first[1]));
    const auto errors = reduced<unaflow::Actions::Error>();
    ASSERT_EQ(errors.size(), 1u) << "one error, and the missing file counts as removed";
    EXPECT_EQ(errors[0].id, unaflow::AnyHashable(tessaloom::RootFlow::id()));
    ASSERT_TRUE(errors[0].error);
    EXPECT_NE(errors[0].error->find(first[1].string()), std::string::npos) << *errors[0].error;
    EXPECT_EQ(errors[0].error->find("Gone.moti"), std::string::npos) << *errors[0].error;
    // Only the remaining plugin's file is listed. Stuck.moti is left out although it is still on
    // disk, because its plugin counts as deleted.
    EXPECT_EQ(readFile(manifest()), (titles / "B.moti").string() + "\n");
    EXPECT_TRUE(runner_->calls.empty()) << "another plugin is still installed";
}

// What unregistering the agent asks of systemctl, once.
const std::vector<std::string> unregisterRound = {"/usr/bin/systemctl --user is-active --quiet com.tessaloom.Sweepwell.path",
                                                  "/usr/bin/systemctl --user disable --now com.tessaloom.Sweepwell.path",
                                                  "/usr/bin/systemctl --user disable com.tessaloom.Sweepwell.service",
                                                  "/usr/bin/systemctl --user daemon-reload"};

TEST_F(PluginDownloadMiddlewareTest, ASignOutUnregistersTheAgentOnce) {
    start();
    const auto item = FilesManager::templatesFolderURL("Titles") / "A.moti";
    writeFile(item, "a");
    // Announces an installed plugin without a transfer. The middleware handles it as it would its
    // own result, by writing the manifest and registering the agent.
    store_->dispatch(Actions::PluginDownloaded{Plugin::Id{1}, {item}});
    settle();
    ASSERT_EQ(readFile(manifest()), item.string() + "\n");
    // Drops the commands of the registration, so the comparison below sees the sign-out alone.
    runner_->calls.clear();

    store_->dispatch(Actions::Logout{});
    settle();

    // The whole list is compared, so a second unregister round would fail the test as surely as a
    // missing command.
    EXPECT_EQ(runner_->calls, unregisterRound);
    EXPECT_FALSE(fs::exists(manifest()));
    EXPECT_FALSE(fs::exists(item));
}

TEST_F(PluginDownloadMiddlewareTest, DeletingBothOfTwoInstalledPluginsRemovesTheManifestAfterTheSecond) {
    start();
    const auto titles = FilesManager::templatesFolderURL("Titles");
    store_->dispatch(unaflow::Actions::DidLoadItem<Plugin>(pluginWithFiles(2, {})));
    for (const std::int64_t id : {1, 2}) {
        const auto item = titles / ("P" + std::to_string(id) + ".moti");
        writeFile(item, "p");
        // Both plugins are announced before settle(), so the two actions are queued together and
        // the manifest must still end up with both paths.
        store_->dispatch(Actions::PluginDownloaded{Plugin::Id{id}, {item}});
    }
    settle();
    ASSERT_EQ(readFile(manifest()), (titles / "P1.moti").string() + "\n" + (titles / "P2.moti").string() + "\n");
    runner_->calls.clear();

    store_->dispatch(Actions::PluginDeleted{Plugin::Id{1}});
    settle();
    EXPECT_FALSE(fs::exists(titles / "P1.moti"));
    // The manifest is rewritten without P1.moti, not removed, as long as one plugin has files.
    EXPECT_EQ(readFile(manifest()), (titles / "P2.moti").string() + "\n");
    EXPECT_TRUE(runner_->calls.empty()) << "plugin 2 is still installed";

    store_->dispatch(Actions::PluginDeleted{Plugin::Id{2}});
    settle();
    EXPECT_FALSE(fs::exists(titles / "P2.moti"));
    EXPECT_FALSE(fs::exists(manifest()));
    // The calls were cleared before the first deletion, so this one round belongs to the second.
    EXPECT_EQ(runner_->calls, unregisterRound);
    for (const std::int64_t id : {1, 2}) {
        // The plugins stay known after their deletion and lose only their files, which is why at()
        // finds both ids.
        EXPECT_TRUE(store_->state()->allPlugins.byId().at(Plugin::Id{id}).fileURLs.empty()) << id;
    }
    EXPECT_TRUE(reduced<unaflow::Actions::Error>().empty());
}

TEST_F(PluginDownloadMiddlewareTest, DeletingTheLastInstalledPluginRemovesTheManifestAndUnregisters) {
    start();
    const auto item = FilesManager::templatesFolderURL("Titles") / "B.moti";
    writeFile(item, "b");
    // Written by hand in place of an earlier install, so the later check shows that the deletion
    // removed an existing manifest.
    writeFile(manifest(), item.string() + "\n");
    store_->dispatch(unaflow::Actions::DidLoadItem<Plugin>(pluginWithFiles(2, {item})));
    store_->dispatch(Actions::PluginDeleted{Plugin::Id{2}});
    store_->runUntilIdle();
    EXPECT_FALSE(fs::exists(item));
    EXPECT_FALSE(fs::exists(manifest()));
    EXPECT_TRUE(reduced<unaflow::Actions::Error>().empty());
    EXPECT_EQ(runner_->calls, unregisterRound);
}

}  // namespace
