// The real program, run as the service manager runs it: a copy in the support folder, started
// with its absolute path, a temporary HOME and nothing else in its environment. The test build
// has the fake systemctl below compiled in and keeps its system-wide locations in the build folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/SweepwellAgent/FakeInstallation.h"

namespace fs = std::filesystem;
using testsupport::present;
using testsupport::readFile;
using testsupport::startedLine;
using testsupport::writeFile;

namespace {

// Records each call under the temporary home and writes to both of its output streams, which
// must reach neither the agent's log nor its standard error.
constexpr std::string_view fakeSystemctl =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$*\" >> \"$HOME/systemctl-calls.txt\"\n"
    "echo 'systemctl output'\n"
    "echo 'systemctl error' >&2\n"
    "exit 0\n";

// Written beside its place and renamed into it, so tests running in parallel never execute a
// half-written script.
void installFakeSystemctl() {
    // The path comes from the build, which compiles the same one into the agent, so the program
    // under test runs this script instead of the real tool.
    const fs::path target = SWEEPWELL_FAKE_SYSTEMCTL;
    fs::create_directories(target.parent_path());
    // The process id keeps the staging files of parallel test processes apart: process 4321 writes
    // to the target's name followed by ".4321".
    fs::path staging = target;
    staging += "." + std::to_string(::getpid());
    writeFile(staging, fakeSystemctl);
    // The mode is set before the rename, so the script is already executable when it appears under
    // its final name.
    fs::permissions(staging, fs::perms(0755));
    // Both names are in one folder, so the rename replaces an earlier script in one step. A shell
    // still reading the old script keeps the old file.
    fs::rename(staging, target);
}

// Compares the start of the line with a pattern in which 'd' stands for one digit and every other
// character for itself. Only the shape counts: a month of 99 would pass.
bool hasTimeStamp(const std::string& line) {
    constexpr std::string_view shape = "[dddd-dd-ddTdd:dd:ddZ] ";
    // A line shorter than the 23 characters of the pattern would otherwise be read past its end.
    if (line.size() < shape.size()) return false;
    for (std::size_t index = 0; index < shape.size(); ++index) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold for bytes outside ASCII.
        const bool matches = shape[index] == 'd' ? std::isdigit(static_cast<unsigned char>(line[index])) != 0
                                                 : line[index] == shape[index];
        if (!matches) return false;
    }
    return true;
}

struct ProgramRun {
    // Stays -1 if the program could not be started or was ended by a signal, so it can't be
    // mistaken for a real exit status.
    int status = -1;
    std::vector<std::string> lines;  // without the time stamps
    std::string errors;
};

// The fake installation with the test build of the program as the agent's copy, a manifest that
// lists a folder, a file, a link out of the templates folder, a missing item and an unsafe path,
// and the fake systemctl in place.
struct Installation : testsupport::FakeInstallation {
    Installation() {
        // The link leads to the folder that holds keep.txt, so a deletion that followed it would
        // destroy a file the first test expects to survive.
        fs::create_directory_symlink(outside, titles + "/Shortcut");
        // The agent logs one line per entry in this order, which the first test repeats.
        // Missing.moti is never created, and keep.txt exists but lies outside the templates
        // folder.
        writeManifest(titles + "/Glitch\n" + titles + "/Lower Third.moti\n" + titles + "/Shortcut\n" + titles
                      + "/Missing.moti\n" + outside + "/keep.txt\n");
        // The base class has already put a placeholder at the agent's path, and this replaces it
        // with the real program.
        installAgentProgram(SWEEPWELL_TESTBUILD_AGENT);
        installFakeSystemctl();
    }

    // Starts the installed copy, waits for it to end and collects its exit status and both output
    // streams. The name must differ between runs of one installation, or the second run overwrites
    // the first one's output files.
    ProgramRun runAgent(const std::vector<std::string>& arguments, const std::string& name) const {
        const fs::path output = root + "/" + name + ".out";
        const fs::path errors = root + "/" + name + ".err";
        std::vector<std::string> environmentWords = {"HOME=" + home, "PATH=/usr/bin:/bin"};
        // posix_spawn wants pointers to writable characters, hence the copy. The strings must stay
        // unchanged until the call, since argv and envp only point into them.
        std::vector<std::string> argumentWords = arguments;
        std::vector<char*> argv;
        for (auto& word : argumentWords) argv.push_back(word.data());
        // Both arrays must end with a null pointer, which is how the called program finds their
        // end.
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& word : environmentWords) envp.push_back(word.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // The child's streams go to files rather than pipes, so it can't block on a full pipe
        // while the test waits for it.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        // The path is used as it stands, without a PATH search. What the agent sees as its first
        // argument comes from the caller's list, not from this path.
        const int spawned = posix_spawn(&child, agent.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << "could not start " << agent;

        ProgramRun run;
        int status = 0;
        // posix_spawn returns an error number instead of setting errno. Only a started child is
        // waited for, and only a normal exit gives a status.
        if (spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
        // Read only after the child has ended, so the file is complete. A file that was never made
        // reads as empty.
        std::istringstream lines(readFile(output));
        for (std::string line; std::getline(lines, line);) {
            EXPECT_TRUE(hasTimeStamp(line)) << line;
            // 23 is the length of the stamp with its trailing space. The minimum keeps substr from
            // throwing on a shorter line, which the check above has already reported.
            run.lines.push_back(line.substr(std::min<std::size_t>(23, line.size())));
        }
        run.errors = readFile(errors);
        return run;
    }

    // The fake script creates this file on its first call, so its absence proves that the tool
    // never ran.
    std::string calls = home + "/systemctl-calls.txt";
};

}  // namespace

// Both runs use one installation and the same arguments. What differs is the manifest: the first
// run finds it and removes it, so the second goes on to remove the agent.
TEST(AgentProgram, FirstRunDeletesThePluginsAndTheNextRemovesTheAgent) {
    Installation installation;
    const auto arguments = installation.registeredArguments();
    const std::string& titles = installation.titles;

    const ProgramRun first = installation.runAgent(arguments, "first");
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.errors, "");
    EXPECT_EQ(first.lines, (std::vector<std::string>{
                               startedLine(arguments),
                               "App not found at any known path",
                               "Phase 1: Manifest found at " + installation.manifest,
                               "Deleted plugin: " + titles + "/Glitch",
                               "Deleted plugin: " + titles + "/Lower Third.moti",
                               "Deleted plugin: " + titles + "/Shortcut",
                               "Plugin not found: " + titles + "/Missing.moti",
                               "Skipped unsafe path: " + installation.outside + "/keep.txt",
                               "Phase 1 complete — manifest removed",
                           }));
    // Shortcut itself has to go, while keep.txt behind it is among the items checked next as kept.
    for (const std::string& gone : {titles + "/Glitch", titles + "/Lower Third.moti", titles + "/Shortcut", installation.manifest}) {
        EXPECT_FALSE(present(gone)) << gone;
    }
    // The agent and its registration must outlast phase 1, since the second run still needs them.
    for (const std::string& kept : {installation.outside + "/keep.txt", installation.pathUnit, installation.serviceUnit,
                                   installation.stamp, installation.agent}) {
        EXPECT_TRUE(present(kept)) << kept;
    }
    EXPECT_FALSE(present(installation.calls)) << "phase 1 must not touch the service manager";

    const ProgramRun second = installation.runAgent(arguments, "second");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.errors, "");
    EXPECT_EQ(second.lines, (std::vector<std::string>{
                                startedLine(arguments),
                                "App not found at any known path",
                                "Phase 2: Self-uninstall",
                                "Deleted plist: " + installation.pathUnit,
                                "Deleted build stamp",
                                "Deleted self at " + installation.agent,
                            }));
    // The script joins its arguments with spaces and appends one line per call, so this checks the
    // order of the calls too. The tool's own path is not recorded.
    EXPECT_EQ(readFile(installation.calls),
              "--user disable --now com.tessaloom.Sweepwell.path\n"
              "--user disable com.tessaloom.Sweepwell.service\n"
              "--user daemon-reload\n");
    // The service unit has no log line of its own, so only this check shows that it was deleted.
    for (const std::string& gone : {installation.pathUnit, installation.serviceUnit, installation.stamp, installation.agent}) {
        EXPECT_FALSE(present(gone)) << gone;
    }
    EXPECT_TRUE(present(installation.support));
    EXPECT_TRUE(present(installation.outside + "/keep.txt"));
}

TEST(AgentProgram, InstalledApplicationInTheHomeFolderStopsTheRun) {
    Installation installation;
    // The flag puts the path under the temporary home, giving home + "/.local/share/tessaloom".
    installation.installApplicationAt({"/.local/share/tessaloom", true});
    const auto arguments = installation.registeredArguments();

    const ProgramRun run = installation.runAgent(arguments, "installed");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{startedLine(arguments), "App found — no cleanup needed"}));
    // The manifest is still there, so only the application check can have kept the plugins from
    // being deleted.
    for (const std::string& kept : {installation.manifest, installation.titles + "/Glitch", installation.pathUnit,
                                   installation.agent}) {
        EXPECT_TRUE(present(kept)) << kept;
    }
}

TEST(AgentProgram, MissingValueEndsWithStatusOne) {
    Installation installation;
    // --plist comes last and so has no value. The other two options are complete, which leaves
    // this as the sole reason for status 1.
    const std::vector<std::string> arguments = {installation.agent, "--manifest", installation.manifest,
                                                "--app-support", installation.support, "--plist"};

    const ProgramRun run = installation.runAgent(arguments, "missing");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.lines, (std::vector<std::string>{startedLine(arguments), "Missing required arguments"}));
    EXPECT_TRUE(present(installation.manifest));
    EXPECT_TRUE(present(installation.agent));
}
