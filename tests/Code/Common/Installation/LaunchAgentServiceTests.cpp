/*
 * Exercises the service that keeps the manifest of installed plugin paths and registers the
 * background agent with systemd or launchd. Each test builds a service on top of a registrar whose
 * commands go to a recording process runner, so decisions show up as an ordered list of calls plus
 * the files left in a temporary sandbox. The fixture redirects the process-wide paths and bundle
 * information before a test and restores them afterwards; the runner, the log and the registrar
 * are shared by the services a test builds, so tests with several cases reset them between cases.
 * A parameterized table covers when installation happens, and the last test runs a real agent
 * program with the command line taken from the generated unit file.
 */
#include "Code/Common/Installation/SystemLaunchAgentService.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Code/Common/Installation/FilesManager.h"
#include "Platform/BundleInfo.h"
#include "Platform/FileOperations.h"
#include "Platform/LaunchdAgentRegistrar.h"
#include "Platform/PlatformPaths.h"
#include "Platform/SystemdAgentRegistrar.h"
#include "tests/support/RecordingProcessRunner.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using platform::BundleInfo;
using platform::InfoValue;
using platform::PlatformPaths;
using tessaloom::Plugin;
using tessaloom::SystemLaunchAgentService;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line of a test can already read the file. An existing file is replaced, and missing parent
// folders are created.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here. Tests that care about the difference ask fs::exists as well.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mask keeps the nine read, write and execute bits, so results compare directly with octal
// literals such as 0755.
unsigned permissionsOf(const fs::path& path) { return static_cast<unsigned>(fs::status(path).permissions()) & 0777; }

Plugin plugin(std::int64_t id, std::vector<fs::path> files) {
    Plugin value;
    value.id = Plugin::Id{id};
    value.fileURLs = std::move(files);
    return value;
}

// If two plugins share an id, emplace keeps the first and drops the later one. The map has no
// defined order, so a test that expects plugin 1's paths before plugin 2's relies on the service
// to put them in order.
std::unordered_map<Plugin::Id, Plugin> pluginsOf(std::vector<Plugin> list) {
    std::unordered_map<Plugin::Id, Plugin> plugins;
    for (auto& value : list) plugins.emplace(value.id, std::move(value));
    return plugins;
}

enum class Manager { systemd, launchd };

// A home, support folder and Movies folder under a temporary folder, an agent program to copy, a
// recording process runner behind the registrar and a recorded log. The systemd registrar takes
// itself for an installed build inside the sandbox unless `installed` is false.
class LaunchAgentServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because the path helpers below, and the registrars built later, ask
        // PlatformPaths for their folders.
        PlatformPaths::redirectForTesting(root() / "paths");
        // The version 42 is the value the stamp file is compared with: the tests write 42 for a
        // current agent and 41 for a stale one.
        BundleInfo::setMain(BundleInfo({{"CFBundleIdentifier", InfoValue(std::string("com.example.Agent"))},
                                        {"CFBundleVersion", InfoValue(std::string("42"))}}));
        writeFile(agentSource(), "#!/bin/sh\nexit 0\n");
        // The source deliberately lacks execute bits, so a copy with mode 0755 proves that the
        // service added them.
        fs::permissions(agentSource(), fs::perms(0644));
    }

    // Both settings are global to the process; left in place, they would leak into the next test
    // and point at a folder that has been deleted.
    void TearDown() override {
        BundleInfo::resetMain();
        PlatformPaths::resetRedirection();
    }

    fs::path root() const { return folder_.path(); }
    fs::path agentSource() const { return root() / "prefix/libexec/tessaloom/SweepwellAgent"; }
    // This helper and those built on it look the folder up at each call instead of storing it, so
    // they follow the redirection made in SetUp.
    static fs::path support() { return PlatformPaths::applicationSupport(); }
    static fs::path manifest() { return support() / "installed_plugins.txt"; }
    static fs::path legacyManifest() { return support() / "installed_plugins.json"; }
    static fs::path stamp() { return support() / "cleanup_agent_build"; }
    static fs::path agentCopy() { return support() / "SweepwellAgent"; }

    // The registrar is told apart from a build-tree run by its paths: with `installed` true the
    // running executable equals the installed one, otherwise it is root()/build/tessaloom. The
    // prefix folders and the executable are created here, so the installed paths exist on disk.
    platform::SystemdAgentRegistrar::Configuration systemdConfiguration(bool installed = true) const {
        const auto prefix = root() / "prefix";
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share/tessaloom");
        writeFile(prefix / "bin/tessaloom", "");
        return {.systemctl = root() / "systemctl",
                .installedExecutable = prefix / "bin/tessaloom",
                .installedDataLocation = prefix / "share/tessaloom",
                .runningExecutable = installed ? prefix / "bin/tessaloom" : root() / "build/tessaloom",
                .unitFolder = PlatformPaths::configHome() / "systemd/user",
                .logFolder = PlatformPaths::logs(),
                .home = PlatformPaths::home()};
    }

    // The launchd branch ignores `installed`. Its user id is fixed at 501 so that expected calls
    // such as gui/501 do not depend on who runs the tests.
    std::shared_ptr<platform::AgentRegistrar> makeRegistrar(Manager manager, bool installed = true) {
        if (manager == Manager::launchd) {
            return std::make_shared<platform::LaunchdAgentRegistrar>(
                platform::LaunchdAgentRegistrar::Configuration{.home = PlatformPaths::home(), .uid = 501}, runner);
        }
        // The registrar's messages go into the same log as the service's, so checks on log.size()
        // count both together.
        return std::make_shared<platform::SystemdAgentRegistrar>(systemdConfiguration(installed), runner,
                                                                  [this](const std::string& line) { log.push_back(line); });
    }

    // Also replaces the fixture's registrar, which calls() and the tests use to find the
    // registration file; call this before either. `operations` is passed on as a plain pointer, so
    // the caller has to keep that object alive as long as the service.
    std::unique_ptr<SystemLaunchAgentService> makeService(Manager manager = Manager::systemd, bool installed = true,
                                                          platform::FileOperations* operations = nullptr) {
        registrar = makeRegistrar(manager, installed);
        return std::make_unique<SystemLaunchAgentService>(SystemLaunchAgentService::Configuration{
            .registrar = registrar,
            .agentSource = agentSource(),
            .log = [this](const std::string& line) { log.push_back(line); },
            .fileOperations = operations});
    }

    // The recorded calls with the sandbox's folders written as {R} and {P} (the registration file).
    std::vector<std::string> calls() const {
        std::vector<std::string> shown;
        for (auto call : runner->calls) {
            const auto replace = [&](const std::string& what, const std::string& with) {
                for (auto at = call.find(what); at != std::string::npos; at = call.find(what)) call.replace(at, what.size(), with);
            };
            // The registration file has to be replaced before the root, because its path starts
            // with the root. In the other order the root part would already read {R}, the full
            // path would no longer match, and {P} would never appear. As it is, "load" followed by
            // the file's full path becomes "load {P}".
            replace(registrar->registrationFile().string(), "{P}");
            replace(root().string(), "{R}");
            shown.push_back(call);
        }
        return shown;
    }

    // Declared first and therefore destroyed last, after the runner, the registrar and the log.
    testsupport::TemporaryDirectory folder_;
    // Shared by every registrar the fixture makes, so calls and unused statuses carry over from
    // one service to the next within a test.
    std::shared_ptr<testsupport::RecordingProcessRunner> runner = std::make_shared<testsupport::RecordingProcessRunner>();
    std::shared_ptr<platform::AgentRegistrar> registrar;
    std::vector<std::string> log;
};

// With nothing to list the manifest is a single line break, not an empty file, which also tells it
// apart from a missing one. In the last row two of the four paths contain a line feed or carriage
// return; each is left out and logged, giving two log lines. Written as it stands,
// "/m/x\n/home/user" would add /home/user as an entry of its own.
TEST_F(LaunchAgentServiceTest, TheManifestListsEveryInstalledPathOnALineOfItsOwn) {
    struct Case {
        const char* name;
        std::vector<Plugin> plugins;
        std::string expected;
        std::size_t logLines;
    };
    const std::vector<Case> cases = {
        {"two plugins", {plugin(1, {"/m/a"}), plugin(2, {"/m/b", "/m/c"})}, "/m/a\n/m/b\n/m/c\n", 0},
        {"nothing installed", {plugin(1, {}), plugin(2, {})}, "\n", 0},
        {"no plugins", {}, "\n", 0},
        {"a path with a line break", {plugin(1, {"/m/a", "/m/x\n/home/user", "/m/y\rz"}), plugin(2, {"/m/b"})},
         "/m/a\n/m/b\n", 2},
    };
    for (const auto& testCase : cases) {
        log.clear();
        auto service = makeService();
        service->writeManifest(pluginsOf(testCase.plugins));
        EXPECT_EQ(readFile(manifest()), testCase.expected) << testCase.name;
        EXPECT_EQ(log.size(), testCase.logLines) << testCase.name;
    }
    EXPECT_TRUE(runner->calls.empty()) << "writing the manifest never touches the service manager";
}

// Forwards to the real calls and fails every write.
class FailingWrites final : public platform::FileOperations {
public:
    int open(const char* path, int flags, mode_t mode) override { return real().open(path, flags, mode); }
    ssize_t write(int, const void*, std::size_t) override {
        // Sets errno as a full disk would, because callers of write read the reason from there.
        // The other operations stay real, so a temporary file is truly created and its removal can
        // be checked on disk.
        errno = ENOSPC;
        return -1;
    }
    int fsync(int fd) override { return real().fsync(fd); }
    int fchmod(int fd, mode_t mode) override { return real().fchmod(fd, mode); }
    int close(int fd) override { return real().close(fd); }
    int lstat(const char* path, struct stat* status) override { return real().lstat(path, status); }
    int rename(const char* from, const char* to) override { return real().rename(from, to); }
    int unlink(const char* path) override { return real().unlink(path); }

private:
    static FileOperations& real() { return FileOperations::system(); }
};

TEST_F(LaunchAgentServiceTest, AFailedManifestWriteKeepsTheOldManifestAndIsLogged) {
    const std::string old = "/m/old/a\n/m/old/b\n";
    writeFile(manifest(), old);
    // Declared before the service, so it is destroyed after it and the service's pointer stays
    // valid throughout.
    FailingWrites failing;
    auto service = makeService(Manager::systemd, true, &failing);
    service->writeManifest(pluginsOf({plugin(1, {"/m/new"})}));
    EXPECT_EQ(readFile(manifest()), old);
    ASSERT_EQ(log.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the rest of the message, the reason, open.
    EXPECT_EQ(log[0].rfind("[LaunchAgentService] Failed to write manifest: ", 0), 0u) << log[0];
    // The one entry allowed in the support folder is the old manifest itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(support()), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(LaunchAgentServiceTest, TheSupportFolderIsCreatedAndRemovingTheManifestLeavesItsNeighbours) {
    ASSERT_FALSE(fs::exists(support()));
    auto service = makeService();
    service->writeManifest(pluginsOf({plugin(1, {"/m/a"})}));
    writeFile(stamp(), "42");
    service->removeManifest();
    EXPECT_FALSE(fs::exists(manifest()));
    EXPECT_TRUE(fs::exists(stamp()));
    service->removeManifest();  // nothing there: no error
}

// The decision table of installAgentIfNeeded, on both service managers: what is on disk, the
// scripted answers of the tool, and the calls expected in order.
struct DecisionRow {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    Manager manager;
    bool registrationExists;
    // When false, the stamp holds 41 if a registration exists; without a registration there is no
    // stamp file at all.
    bool stampCurrent;
    // Exit statuses handed out to the calls in order. A row may list fewer than it expects calls:
    // systemd_NoUnits has one status for five calls.
    std::deque<int> statuses;
    std::vector<std::string> calls;
    // True for a full installation, with the program copied, the stamp written and the
    // registration rewritten; false when the agent is at most loaded again from what is already
    // there.
    bool installs;
};

std::string printTo(const ::testing::TestParamInfo<DecisionRow>& info) { return info.param.name; }
// GoogleTest finds this overload through the row's namespace and uses it to show the parameter in
// its messages. The lower-case printTo above is a different function, passed explicitly to name
// the tests.
void PrintTo(const DecisionRow& row, std::ostream* out) { *out << row.name; }

class LaunchAgentServiceDecisions : public LaunchAgentServiceTest, public ::testing::WithParamInterface<DecisionRow> {};

TEST_P(LaunchAgentServiceDecisions, FollowTheTable) {
    const auto& row = GetParam();
    // The service comes first because the registration file's path is known only once there is a
    // registrar; the files must then be in place before the decision is made.
    auto service = makeService(row.manager);
    if (row.registrationExists) writeFile(registrar->registrationFile(), "registered before\n");
    if (row.stampCurrent) writeFile(stamp(), "42\n");  // white space around the version still counts
    else if (row.registrationExists) writeFile(stamp(), "41");
    runner->statuses = row.statuses;

    service->installAgentIfNeeded();

    EXPECT_EQ(calls(), row.calls);
    if (row.installs) {
        EXPECT_EQ(readFile(stamp()), "42");
        EXPECT_EQ(permissionsOf(agentCopy()), 0755u) << "644 gains the execute bits";
        EXPECT_NE(readFile(registrar->registrationFile()), "registered before\n");
    } else {
        // The test never creates the copy, so its absence shows that the copy step did not run.
        EXPECT_FALSE(fs::exists(agentCopy())) << "nothing is copied or rewritten";
        EXPECT_EQ(readFile(registrar->registrationFile()), "registered before\n");
    }
}

// Written in the form calls() produces, with {R} for the sandbox. These constants build on one
// another and are initialized in order of definition, so each must stay above those that use it.
const std::string systemctl = "{R}/systemctl --user ";
const std::string isActive = systemctl + "is-active --quiet com.tessaloom.Sweepwell.path";
// Loading starts with daemon-reload so that systemd reads freshly written unit files before it is
// asked to enable or start them.
const std::vector<std::string> systemdLoad = {
    systemctl + "daemon-reload", systemctl + "enable --now com.tessaloom.Sweepwell.path",
    systemctl + "enable com.tessaloom.Sweepwell.service", systemctl + "start com.tessaloom.Sweepwell.service"};

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The first call asks whether the agent is loaded, and status 0 means yes. A stale stamp on a
// loaded agent therefore unloads before loading, while status 1 goes straight to loading. Later
// failures select a fallback: in launchd_CurrentNotLoaded the statuses 1, 1, 0 mean not loaded,
// bootstrap failed, load worked. In systemd_CurrentNotLoaded the statuses 1, 0, 1 mean not active,
// reload worked, "enable --now" failed, which adds a separate "start" of the path unit before the
// service unit is handled.
INSTANTIATE_TEST_SUITE_P(
    Rows, LaunchAgentServiceDecisions,
    ::testing::Values(
        DecisionRow{"launchd_NoPropertyList", Manager::launchd, false, false, {1, 0},
                    {"/bin/launchctl print gui/501/com.tessaloom.Sweepwell", "/bin/launchctl bootstrap gui/501 {P}"}, true},
        DecisionRow{"launchd_StaleStamp", Manager::launchd, true, false, {0, 0, 0},
                    {"/bin/launchctl print gui/501/com.tessaloom.Sweepwell",
                     "/bin/launchctl bootout gui/501/com.tessaloom.Sweepwell", "/bin/launchctl bootstrap gui/501 {P}"},
                    true},
        DecisionRow{"launchd_CurrentAndLoaded", Manager::launchd, true, true, {0},
                    {"/bin/launchctl print gui/501/com.tessaloom.Sweepwell"}, false},
        DecisionRow{"launchd_CurrentNotLoaded", Manager::launchd, true, true, {1, 1, 0},
                    {"/bin/launchctl print gui/501/com.tessaloom.Sweepwell", "/bin/launchctl bootstrap gui/501 {P}",
                     "/bin/launchctl load {P}"},
                    false},
        DecisionRow{"systemd_NoUnits", Manager::systemd, false, false, {1}, joined({isActive}, systemdLoad), true},
        DecisionRow{"systemd_StaleStamp", Manager::systemd, true, false, {0, 0, 0},
                    joined({isActive, systemctl + "disable --now com.tessaloom.Sweepwell.path",
                            systemctl + "disable com.tessaloom.Sweepwell.service"},
                           systemdLoad),
                    true},
        DecisionRow{"systemd_CurrentAndLoaded", Manager::systemd, true, true, {0}, {isActive}, false},
        DecisionRow{"systemd_CurrentNotLoaded", Manager::systemd, true, true, {1, 0, 1},
                    {isActive, systemctl + "daemon-reload", systemctl + "enable --now com.tessaloom.Sweepwell.path",
                     systemctl + "start com.tessaloom.Sweepwell.path", systemctl + "enable com.tessaloom.Sweepwell.service",
                     systemctl + "start com.tessaloom.Sweepwell.service"},
                    false}),
    printTo);

// The older "unload" command takes the property list as its argument, so it can be tried only
// while that file exists. It serves both when bootout fails and when print reports the agent as
// not loaded; with neither a loaded agent nor a file, the query is the only call.
TEST_F(LaunchAgentServiceTest, UnloadingFallsBackOnlyWhileThePropertyListExists) {
    struct Case {
        const char* name;
        bool plistExists;
        std::deque<int> statuses;
        std::vector<std::string> calls;
    };
    const std::string print = "/bin/launchctl print gui/501/com.tessaloom.Sweepwell";
    const std::string bootout = "/bin/launchctl bootout gui/501/com.tessaloom.Sweepwell";
    const std::vector<Case> cases = {
        {"loaded, bootout works", true, {0, 0}, {print, bootout}},
        {"loaded, bootout fails", true, {0, 1}, {print, bootout, "/bin/launchctl unload {P}"}},
        {"not loaded, property list there", true, {1}, {print, "/bin/launchctl unload {P}"}},
        {"not loaded, no property list", false, {1}, {print}},
    };
    for (const auto& testCase : cases) {
        runner->calls.clear();
        auto service = makeService(Manager::launchd);
        // The file written for one case would otherwise still be there for the case that needs it
        // absent.
        fs::remove(registrar->registrationFile());
        if (testCase.plistExists) writeFile(registrar->registrationFile(), "plist");
        // Assigning replaces the whole queue, so no status left from an earlier case can shift the
        // answers.
        runner->statuses = testCase.statuses;
        service->unloadAgent();
        EXPECT_EQ(calls(), testCase.calls) << testCase.name;
    }
}

TEST_F(LaunchAgentServiceTest, UninstallUnloadsAndRemovesBothUnitFiles) {
    auto service = makeService();
    const auto units = PlatformPaths::configHome() / "systemd/user";
    writeFile(units / "com.tessaloom.Sweepwell.path", "p");
    writeFile(units / "com.tessaloom.Sweepwell.service", "s");
    writeFile(stamp(), "42");
    service->uninstallAgent();
    // The path unit is disabled with --now, which also stops it. A reload ends the list because
    // systemd keeps using the unit definitions it has loaded until told to read them again.
    EXPECT_EQ(calls(), (std::vector<std::string>{isActive, systemctl + "disable --now com.tessaloom.Sweepwell.path",
                                                 systemctl + "disable com.tessaloom.Sweepwell.service",
                                                 systemctl + "daemon-reload"}));
    EXPECT_FALSE(fs::exists(units / "com.tessaloom.Sweepwell.path"));
    EXPECT_FALSE(fs::exists(units / "com.tessaloom.Sweepwell.service"));
    EXPECT_TRUE(fs::exists(stamp())) << "the agent removes its stamp itself";
}

// The old file is removed in every case, even when it cannot be used. Only an array of strings
// replaces the current manifest and leads to an installation; the other rows leave "/m/current"
// alone and run no command. The migrated text is the paths joined by line breaks without one at
// the end, "x\ny", unlike what writeManifest produces.
TEST_F(LaunchAgentServiceTest, TheLegacyManifestIsMigratedOnlyWhenItIsAnArrayOfTexts) {
    struct Case {
        const char* name;
        std::string legacy;
        bool migrates;
    };
    const std::vector<Case> cases = {
        {"two paths", R"(["x","y"])", true},
        {"invalid JSON", R"(["x",)", false},
        {"an array of numbers", "[1, 2]", false},
        {"an object", R"({"x": "y"})", false},
    };
    for (const auto& testCase : cases) {
        runner->calls.clear();
        fs::remove_all(support());
        auto service = makeService();
        // The systemd units are kept under configHome() and not in the support folder, so clearing
        // that folder does not remove them.
        fs::remove(registrar->registrationFile());
        writeFile(manifest(), "/m/current\n");
        writeFile(legacyManifest(), testCase.legacy);
        // Answers the is-active query with "not loaded", so a migrating case goes on to load
        // without unloading first.
        runner->statuses = {1};
        service->migrateLegacyManifest();
        EXPECT_FALSE(fs::exists(legacyManifest())) << testCase.name;
        EXPECT_EQ(readFile(manifest()), testCase.migrates ? "x\ny" : "/m/current\n") << testCase.name;
        EXPECT_EQ(fs::exists(registrar->registrationFile()), testCase.migrates) << testCase.name << ": a full install";
        EXPECT_EQ(runner->calls.empty(), !testCase.migrates) << testCase.name;
    }
}

TEST_F(LaunchAgentServiceTest, ExecuteBitsAreAddedToTheCopysPermissions) {
    // The copy's mode is the source's with 0111 added: 0600 becomes 0711, so read and write access
    // for group and others is not widened. The three rounds copy over the same target, so
    // replacing an existing copy is covered too.
    for (const auto& [before, after] : std::vector<std::pair<unsigned, unsigned>>{{0644, 0755}, {0700, 0711}, {0600, 0711}}) {
        fs::permissions(agentSource(), fs::perms(before));
        auto service = makeService();
        ASSERT_TRUE(service->copyAgentBinary());
        EXPECT_EQ(permissionsOf(agentCopy()), after) << std::oct << before;
        EXPECT_EQ(readFile(agentCopy()), readFile(agentSource()));
    }
}

// The agent is still unloaded, but the existing property list stays as it was. No stamp may
// appear: together with the property list, a current stamp would make installAgentIfNeeded treat
// the agent as installed.
TEST_F(LaunchAgentServiceTest, WithoutTheAgentProgramTheAgentIsUnloadedAndNothingIsWritten) {
    fs::remove(agentSource());
    auto service = makeService(Manager::launchd);
    writeFile(registrar->registrationFile(), "plist");
    runner->statuses = {0, 0};
    service->installAgent();
    EXPECT_EQ(calls(), (std::vector<std::string>{"/bin/launchctl print gui/501/com.tessaloom.Sweepwell",
                                                 "/bin/launchctl bootout gui/501/com.tessaloom.Sweepwell"}));
    EXPECT_EQ(readFile(registrar->registrationFile()), "plist");
    EXPECT_FALSE(fs::exists(stamp()));
    EXPECT_FALSE(fs::exists(agentCopy()));
    EXPECT_TRUE(log.empty()) << "a missing program is not logged";
}

TEST_F(LaunchAgentServiceTest, ABuildTreeRunOrLoomcutRegistersNothingAndSaysSoOnce) {
    for (const bool loomcut : {false, true}) {
        runner->calls.clear();
        log.clear();
        std::unique_ptr<SystemLaunchAgentService> service;
        if (loomcut) {
            // This registrar believes it belongs to an installed build, so registersAgent = false
            // is the only thing that can hold back registration. The other branch reverses this:
            // the service may register, but the registrar sees a build tree.
            registrar = makeRegistrar(Manager::systemd);
            service = std::make_unique<SystemLaunchAgentService>(SystemLaunchAgentService::Configuration{
                .registrar = registrar,
                .agentSource = agentSource(),
                .registersAgent = false,
                .log = [this](const std::string& line) { log.push_back(line); }});
        } else {
            service = makeService(Manager::systemd, false);
        }
        // A legacy manifest in the valid form is present, the kind whose migration ends in a full
        // installation, and still no command may run.
        writeFile(legacyManifest(), R"(["x"])");
        service->installAgentIfNeeded();
        service->uninstallAgent();
        service->installAgentIfNeeded();
        EXPECT_TRUE(runner->calls.empty()) << loomcut;
        // Three requests on one service produce a single message, counted across the service and
        // its registrar.
        EXPECT_EQ(log.size(), 1u) << loomcut;
        EXPECT_FALSE(fs::exists(agentCopy())) << loomcut;
        EXPECT_FALSE(fs::exists(PlatformPaths::configHome() / "systemd")) << loomcut;
        service->writeManifest(pluginsOf({plugin(1, {"/m/a"})}));
        EXPECT_EQ(readFile(manifest()), "/m/a\n") << "the manifest is still kept";
        fs::remove(legacyManifest());
    }
}

// MARK: - Round trip with the agent's test build

// ExecStart's words, unquoted as systemd reads them.
std::vector<std::string> execStartWords(const std::string& unit) {
    const auto start = unit.find("ExecStart=");
    const auto end = unit.find('\n', start);
    // Skips the ten characters of "ExecStart=" and stops before the line break. For a rest of `"/a
    // b/x" 50%%` the loop yields two words, `/a b/x` and `50%`.
    const std::string line = unit.substr(start + 10, end - start - 10);
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a backslash makes the next character literal, so an escaped quote does not
        // end the quoted part.
        if (quoted && c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else if (c == '"') {
            quoted = !quoted;
            // Set by the quote itself, so an empty pair of quotes still counts as a word, while a
            // run of spaces does not create any.
            inWord = true;
        } else if (!quoted && c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if ((c == '%' || c == '$') && i + 1 < line.size() && line[i + 1] == c) {
            // systemd expands % and $ in this line, so literal ones are written doubled; each pair
            // is reduced to one character.
            word += c;
            ++i;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// Returns the exit status, or -1 if the program could not be started or did not end by exiting.
// posix_spawn does not search PATH, so the first argument must be a path to the program. The child
// gets HOME and PATH and nothing else of the tester's environment.
int runProgram(const std::vector<std::string>& arguments, const std::string& home, const fs::path& output) {
    std::vector<std::string> environment = {"HOME=" + home, "PATH=/usr/bin:/bin"};
    // A copy, because argv needs writable character pointers. They point into `words` and
    // `environment`, so neither may change until the child has been spawned.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv, envp;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added, so the output file already exists, created and
    // emptied by the action before; hence no O_CREAT here.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.c_str(), O_WRONLY | O_APPEND, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Written beside its place and renamed into it: the agent's own tests install the same fake.
void installFakeSystemctl() {
    const fs::path target = SWEEPWELL_FAKE_SYSTEMCTL;
    fs::create_directories(target.parent_path());
    fs::path staging = target;
    // The process id keeps test programs that run at the same time from writing to the same
    // staging file.
    staging += ".install-" + std::to_string(::getpid());
    writeFile(staging, "#!/bin/sh\nexit 0\n");
    // Made executable before the rename, so the final name never refers to a script that cannot be
    // run yet.
    fs::permissions(staging, fs::perms(0755));
    fs::rename(staging, target);
}

TEST_F(LaunchAgentServiceTest, TheAgentRemovesExactlyTheFilesOfTheManifestThisServiceWrote) {
    installFakeSystemctl();
    const auto titles = tessaloom::FilesManager::templatesFolderURL("Titles");
    const auto effects = tessaloom::FilesManager::templatesFolderURL("Effects");
    writeFile(titles / "Glitch/Glitch.moti", "template");
    writeFile(titles / "Lower Third.moti", "template");
    writeFile(effects / "Blur & Glow 100%/Blur.moef", "effect");
    // Lies beside the installed templates but is not in the manifest; it shows that the agent does
    // not clear the whole folder.
    writeFile(titles / "Not Ours.moti", "someone else's");

    registrar = makeRegistrar(Manager::systemd);
    SystemLaunchAgentService service({.registrar = registrar,
                                      .agentSource = SWEEPWELL_TESTBUILD_AGENT,
                                      .log = [this](const std::string& line) { log.push_back(line); }});
    // One entry is a folder with a file in it and one name contains a space, an ampersand and a
    // percent sign, so the round trip covers recursive removal and names that must pass through
    // the manifest unchanged.
    service.writeManifest(pluginsOf({plugin(7, {titles / "Glitch", titles / "Lower Third.moti"}),
                                     plugin(9, {effects / "Blur & Glow 100%"})}));
    service.installAgentIfNeeded();
    // Ends the test here if the copy is missing, because the command line below starts that very
    // file.
    ASSERT_TRUE(fs::exists(agentCopy()));

    auto words = execStartWords(readFile(PlatformPaths::configHome() / "systemd/user/com.tessaloom.Sweepwell.service"));
    ASSERT_EQ(words.size(), 7u);
    EXPECT_EQ(words[0], agentCopy().string());
    // The words go to the program directly, without a shell, and HOME is the sandbox's home
    // folder.
    const int status = runProgram(words, PlatformPaths::home().string(), root() / "agent.out");
    EXPECT_EQ(status, 0) << readFile(root() / "agent.out");

    EXPECT_FALSE(fs::exists(titles / "Glitch"));
    EXPECT_FALSE(fs::exists(titles / "Lower Third.moti"));
    EXPECT_FALSE(fs::exists(effects / "Blur & Glow 100%"));
    EXPECT_FALSE(fs::exists(manifest()));
    EXPECT_TRUE(fs::exists(titles / "Not Ours.moti"));
    // The folder that held an installed effect stays, even though that effect was its only
    // content.
    EXPECT_TRUE(fs::exists(effects));
}

}  // namespace
