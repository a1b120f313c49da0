/*
 * Checks that the agent's launchd property list and systemd units are rendered with exact
 * escaping, and that the registrar writes, loads and removes the units through "systemctl --user".
 * Rendering is compared with golden files, while registration works on real folders inside a
 * temporary InstalledSandbox. Commands take two routes: a recording runner captures the command
 * lines and answers with scripted statuses, and a null runner makes the registrar start a shell
 * script placed at the systemctl path. Tests that build a registrar declare the sandbox first,
 * because the log callback writes into it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/LaunchdPropertyList.h"
#include "Platform/SystemdAgentRegistrar.h"
#include "SweepwellAgent/PosixProcessRunner.h"
#include "tests/support/RecordingProcessRunner.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;
using platform::AgentFiles;
using platform::SystemdAgentRegistrar;

namespace {

// A home whose path needs every kind of escaping: XML ("&"), quoting (spaces), systemd specifiers
// ("%") and variables ("$").
const fs::path awkwardHome = "/home/Ann & Bob/100% $HOME";

AgentFiles awkwardFiles() {
    const fs::path support = awkwardHome / ".local/share/com.norlith.Tessaloom";
    return {support / "SweepwellAgent", support / "installed_plugins.txt", support};
}

// Gives an empty string when the file can't be opened, so a missing unit or golden file shows up
// as a failed comparison rather than an exception.
std::string readAll(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

// Compares with a golden file; TESSALOOM_UPDATE_GOLDEN=1 rewrites it instead.
void expectGolden(const std::string& actual, const std::string& name) {
    const fs::path golden = fs::path(TESSALOOM_SOURCE_DIR) / "tests/Platform/golden" / name;
    // Being set is enough, whatever the value, so 0 rewrites the file too. The comparison below
    // then reads back what was just written, so an update run passes with any output and the
    // changed golden file has to be read by hand.
    if (std::getenv("TESSALOOM_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << actual;
    }
    EXPECT_EQ(actual, readAll(golden)) << name;
}

void writeScript(const fs::path& path, const std::string& body) {
    // Linux refuses to execute a file that is open for writing. The unnamed stream is closed at
    // the end of this statement, before the mode is set and the script can be run.
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
}

// A registrar that takes itself for an installed build inside `root`.
struct InstalledSandbox {
    testsupport::TemporaryDirectory root;
    std::vector<std::string> log;

    // Builds the installed layout on disk and describes it. The running and installed executables
    // are the same path, which is what makes isInstalledBuild() true. Nothing is created at the
    // systemctl path or for the unit and log folders, so a test can tell what the registrar itself
    // made.
    SystemdAgentRegistrar::Configuration configuration() const {
        const auto prefix = root.path() / "prefix";
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share/tessaloom");
        std::ofstream(prefix / "bin/tessaloom") << "";
        return {.systemctl = root.path() / "systemctl",
                .installedExecutable = prefix / "bin/tessaloom",
                .installedDataLocation = prefix / "share/tessaloom",
                .runningExecutable = prefix / "bin/tessaloom",
                .unitFolder = root.path() / "config/systemd/user",
                .logFolder = root.path() / "state/com.norlith.Tessaloom",
                .home = root.path() / "home"};
    }

    // The callback holds a pointer to this sandbox, so the sandbox must neither move nor die while
    // a registrar can still log.
    SystemdAgentRegistrar::Log logger() {
        return [this](const std::string& line) { log.push_back(line); };
    }
};

}  // namespace

TEST(AgentRegistrar, ThePropertyListIsRenderedByteForByte) {
    expectGolden(platform::renderLaunchdPropertyList(awkwardFiles(),
                                                     awkwardHome / "Library/LaunchAgents/com.tessaloom.Sweepwell.plist",
                                                     awkwardHome),
                 "com.tessaloom.Sweepwell.plist");
}

TEST(AgentRegistrar, TheUnitsQuoteAndEscapeEveryPath) {
    const fs::path units = awkwardHome / ".config/systemd/user";
    expectGolden(platform::renderServiceUnit(awkwardFiles(), units / "com.tessaloom.Sweepwell.path",
                                             awkwardHome / ".local/state/com.norlith.Tessaloom"),
                 "com.tessaloom.Sweepwell.service");
    expectGolden(platform::renderPathUnit({"/usr/share/tessaloom", awkwardHome / ".local/share/tessaloom"}),
                 "com.tessaloom.Sweepwell.path");
}

TEST(AgentRegistrar, RegistrationWritesBothUnitsWatchingTheAgentsLocations) {
    InstalledSandbox sandbox;
    auto configuration = sandbox.configuration();
    auto runner = std::make_shared<testsupport::RecordingProcessRunner>();
    SystemdAgentRegistrar registrar(configuration, runner, sandbox.logger());

    ASSERT_TRUE(registrar.isInstalledBuild());
    ASSERT_TRUE(registrar.writeRegistration(awkwardFiles()));
    EXPECT_EQ(registrar.registrationFile(), configuration.unitFolder / "com.tessaloom.Sweepwell.path");
    const auto pathUnit = readAll(configuration.unitFolder / "com.tessaloom.Sweepwell.path");
    // The line break in the searched text makes the path match to its end, so a longer path with
    // the same beginning does not count.
    EXPECT_NE(pathUnit.find("PathChanged=/usr/share/tessaloom\n"), std::string::npos);
    EXPECT_NE(pathUnit.find("PathChanged=" + (configuration.home / ".local/share/tessaloom").string() + "\n"),
              std::string::npos);
    EXPECT_NE(pathUnit.find("PathChanged=" + configuration.installedDataLocation.string() + "\n"), std::string::npos);
    EXPECT_NE(readAll(configuration.unitFolder / "com.tessaloom.Sweepwell.service").find("--plist \"" +
                                                                                         registrar.registrationFile().string()),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(configuration.logFolder));
    // Writing the units runs no command; telling systemd about them is left to load(), which
    // starts with a daemon-reload.
    EXPECT_TRUE(runner->calls.empty());
}

TEST(AgentRegistrar, APathWithALineBreakIsNotWrittenIntoAUnit) {
    InstalledSandbox sandbox;
    SystemdAgentRegistrar registrar(sandbox.configuration(), std::make_shared<testsupport::RecordingProcessRunner>(),
                                    sandbox.logger());
    auto files = awkwardFiles();
    // A unit file has one directive per line, so this path would end its own line and turn the
    // rest into a separate ExecStartPre directive. The whole registration is refused, and the path
    // unit is not created either.
    files.agent = "/tmp/agent\nExecStartPre=/bin/evil";
    EXPECT_FALSE(registrar.writeRegistration(files));
    EXPECT_FALSE(fs::exists(registrar.registrationFile()));
}

namespace {

// One registrar call, the statuses its commands return in order, and the exact command lines it
// must issue. The operation checks its own result, so the test body compares only the calls. With
// no statuses listed the commands succeed.
struct OperationCase {
    std::string name;
    std::function<void(SystemdAgentRegistrar&)> operation;
    std::deque<int> statuses;
    std::vector<std::string> expectedCalls;
};

const std::string tool = "systemctl --user ";

}  // namespace

class AgentRegistrarOperations : public ::testing::TestWithParam<OperationCase> {};

TEST_P(AgentRegistrarOperations, MapOntoSystemctlUser) {
    InstalledSandbox sandbox;
    auto configuration = sandbox.configuration();
    // A bare name instead of the sandbox path keeps the recorded lines equal to "tool" plus the
    // arguments.
    configuration.systemctl = "systemctl";
    auto runner = std::make_shared<testsupport::RecordingProcessRunner>();
    runner->statuses = GetParam().statuses;
    SystemdAgentRegistrar registrar(configuration, runner, sandbox.logger());

    GetParam().operation(registrar);
    EXPECT_EQ(runner->calls, GetParam().expectedCalls);
}

// In the load fallback, 0, 1, 0 mean that daemon-reload works, "enable --now" fails and the plain
// start of the path unit works; the service is then enabled and started as usual and load() is
// true. In the unload fallback, 1 and -1 fail both "disable --now" and "stop", so unload() is
// false, yet the service is still disabled. Status 3 is what "systemctl is-active" returns for an
// inactive unit. Row names become test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    , AgentRegistrarOperations,
    ::testing::Values(
        OperationCase{"Load",
                      [](auto& r) { EXPECT_TRUE(r.load()); },
                      {},
                      {tool + "daemon-reload", tool + "enable --now com.tessaloom.Sweepwell.path",
                       tool + "enable com.tessaloom.Sweepwell.service", tool + "start com.tessaloom.Sweepwell.service"}},
        OperationCase{"LoadFallsBackToStartingThePathUnit",
                      [](auto& r) { EXPECT_TRUE(r.load()); },
                      {0, 1, 0},
                      {tool + "daemon-reload", tool + "enable --now com.tessaloom.Sweepwell.path",
                       tool + "start com.tessaloom.Sweepwell.path", tool + "enable com.tessaloom.Sweepwell.service",
                       tool + "start com.tessaloom.Sweepwell.service"}},
        OperationCase{"Unload",
                      [](auto& r) { EXPECT_TRUE(r.unload()); },
                      {},
                      {tool + "disable --now com.tessaloom.Sweepwell.path",
                       tool + "disable com.tessaloom.Sweepwell.service"}},
        OperationCase{"UnloadFallsBackToStoppingThePathUnit",
                      [](auto& r) { EXPECT_FALSE(r.unload()); },
                      {1, -1},
                      {tool + "disable --now com.tessaloom.Sweepwell.path", tool + "stop com.tessaloom.Sweepwell.path",
                       tool + "disable com.tessaloom.Sweepwell.service"}},
        OperationCase{"LoadedTest",
                      [](auto& r) { EXPECT_FALSE(r.isLoaded()); },
                      {3},
                      {tool + "is-active --quiet com.tessaloom.Sweepwell.path"}},
        OperationCase{"Removal", [](auto& r) { r.removeRegistration(); }, {}, {tool + "daemon-reload"}}),
    [](const auto& info) { return info.param.name; });

TEST(AgentRegistrar, ABuildThatIsNotInstalledRegistersNothingAndSaysSoOnce) {
    InstalledSandbox sandbox;
    auto configuration = sandbox.configuration();
    // Only the running path differs from the installed one, and that alone turns the operations
    // below into refusals. The notice is logged once per registrar, although five calls are made
    // on it.
    configuration.runningExecutable = sandbox.root.path() / "build/tessaloom";
    auto runner = std::make_shared<testsupport::RecordingProcessRunner>();
    SystemdAgentRegistrar registrar(configuration, runner, sandbox.logger());

    EXPECT_FALSE(registrar.isInstalledBuild());
    EXPECT_FALSE(registrar.writeRegistration(awkwardFiles()));
    EXPECT_FALSE(registrar.load());
    EXPECT_FALSE(registrar.unload());
    registrar.removeRegistration();
    EXPECT_TRUE(runner->calls.empty());
    EXPECT_FALSE(fs::exists(configuration.unitFolder));
    EXPECT_EQ(sandbox.log.size(), 1u);
}

TEST(AgentRegistrar, RemovalDeletesBothUnits) {
    InstalledSandbox sandbox;
    auto configuration = sandbox.configuration();
    SystemdAgentRegistrar registrar(configuration, std::make_shared<testsupport::RecordingProcessRunner>(),
                                    sandbox.logger());
    ASSERT_TRUE(registrar.writeRegistration(awkwardFiles()));
    registrar.removeRegistration();
    EXPECT_FALSE(fs::exists(configuration.unitFolder / "com.tessaloom.Sweepwell.path"));
    EXPECT_FALSE(fs::exists(configuration.unitFolder / "com.tessaloom.Sweepwell.service"));
}

TEST(AgentRegistrar, RunsARealSystemctlProgramWithTheUserFlag) {
    InstalledSandbox sandbox;
    auto configuration = sandbox.configuration();
    const fs::path record = sandbox.root.path() / "calls.txt";
    // "$*" joins the arguments with spaces and ">>" appends, so the record holds one line per run
    // in call order. The echo's status 0 makes unload() and isLoaded() true. isAvailable() leaves
    // no line, so it must decide without running the tool.
    writeScript(configuration.systemctl, "echo \"$*\" >> '" + record.string() + "'\n");
    SystemdAgentRegistrar registrar(configuration, nullptr, sandbox.logger());

    EXPECT_TRUE(registrar.isAvailable());
    EXPECT_TRUE(registrar.unload());
    EXPECT_TRUE(registrar.isLoaded());
    EXPECT_EQ(readAll(record),
              "--user disable --now com.tessaloom.Sweepwell.path\n"
              "--user disable com.tessaloom.Sweepwell.service\n"
              "--user is-active --quiet com.tessaloom.Sweepwell.path\n");
}

TEST(AgentRegistrar, AHungSystemctlIsKilledAfterTheTimeOutAndTheNextCallRuns) {
    InstalledSandbox sandbox;
    auto configuration = sandbox.configuration();
    configuration.timeout = std::chrono::milliseconds(300);
    const fs::path hang = sandbox.root.path() / "hang";
    // While the marker file exists the script sleeps far beyond the 300 ms limit; without it the
    // script exits at once. "exec" replaces the shell with sleep, so killing the started process
    // ends the sleep itself and leaves no child behind.
    writeScript(configuration.systemctl, "if [ -e '" + hang.string() + "' ]; then exec sleep 30; fi\nexit 0\n");
    SystemdAgentRegistrar registrar(configuration, nullptr, sandbox.logger());

    std::ofstream(hang) << "";
    EXPECT_FALSE(registrar.isLoaded());
    fs::remove(hang);
    EXPECT_TRUE(registrar.isLoaded());
}

TEST(AgentRegistrar, AMissingToolIsNotAvailable) {
    InstalledSandbox sandbox;
    // The sandbox names a systemctl path but puts no file there; isLoaded() must then answer false
    // instead of throwing.
    SystemdAgentRegistrar registrar(sandbox.configuration(), nullptr, sandbox.logger());
    EXPECT_FALSE(registrar.isAvailable());
    EXPECT_FALSE(registrar.isLoaded());
}
