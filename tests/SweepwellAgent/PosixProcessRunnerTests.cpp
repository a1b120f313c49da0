/*
 * Runs small shell scripts through the real process runner and checks what it passes to them and
 * what it returns. Each test writes its scripts into its own temporary folder. As the runner gives
 * a tool no usable output stream, the scripts report through files, which are read once the run is
 * over.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SweepwellAgent/PosixProcessRunner.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

fs::path writeScript(const fs::path& path, const std::string& body, mode_t mode = 0755) {
    {
        // The inner block closes the file before anyone runs it, since Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream stream(path, std::ios::binary);
        stream << "#!/bin/sh\n" << body;
    }
    ::chmod(path.c_str(), mode);
    return path;
}

}  // namespace

TEST(PosixProcessRunner, PassesTheArgumentsAndReturnsTheExitStatus) {
    testsupport::TemporaryDirectory folder;
    const fs::path record = folder.path() / "arguments.txt";
    // Each argument gets its own line in angle brackets, so a split or dropped argument shows.
    const fs::path tool = writeScript(folder.path() / "tool",
                                      "for a in \"$@\"; do printf '<%s>\\n' \"$a\" >> '" + record.string() + "'; done\n"
                                      "exit 7\n");

    sweepwell::PosixProcessRunner runner;
    EXPECT_EQ(runner.run(tool, {"--user", "disable", "two words", ""}), 7);
    EXPECT_EQ(readAll(record), "<--user>\n<disable>\n<two words>\n<>\n");
}

TEST(PosixProcessRunner, TheToolReadsAndWritesOnlyTheNullDevice) {
    testsupport::TemporaryDirectory folder;
    const fs::path record = folder.path() / "streams.txt";
    // Inside $(...) the variable $$ is still the script's own process id, so readlink looks at the
    // script's streams and not at the pipe of the substitution.
    const fs::path tool = writeScript(folder.path() / "tool",
                                      "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                      "printf '%s\\n' \"$streams\" > '" + record.string() + "'\n");

    sweepwell::PosixProcessRunner runner;
    EXPECT_EQ(runner.run(tool, {}), 0);
    EXPECT_EQ(readAll(record), "/dev/null\n/dev/null\n/dev/null\n");
}

TEST(PosixProcessRunner, AToolThatCannotStartOrDoesNotExitNormallyGivesMinusOne) {
    testsupport::TemporaryDirectory folder;
    const fs::path notExecutable = writeScript(folder.path() / "plain", "exit 0\n", 0644);
    const fs::path killed = writeScript(folder.path() / "killed", "kill -9 $$\n");

    sweepwell::PosixProcessRunner runner;
    // In turn: no such file, a file without execute permission, a folder, and a script that kills
    // itself and so has no exit status.
    EXPECT_EQ(runner.run(folder.path() / "missing", {"bootout"}), -1);
    EXPECT_EQ(runner.run(notExecutable, {}), -1);
    EXPECT_EQ(runner.run(folder.path(), {}), -1);
    EXPECT_EQ(runner.run(killed, {}), -1);
}

TEST(PosixProcessRunner, AToolOutlivingTheTimeOutIsKilledAndReapedAndTheNextRunWorks) {
    testsupport::TemporaryDirectory folder;
    const fs::path pidFile = folder.path() / "pid";
    // exec lets sleep take over the shell's process id, so the recorded id is that of the process
    // the runner has to kill.
    const fs::path hung = writeScript(folder.path() / "hung", "echo $$ > '" + pidFile.string() + "'\nexec sleep 30\n");
    const fs::path quick = writeScript(folder.path() / "quick", "exit 3\n");

    sweepwell::PosixProcessRunner runner(std::chrono::milliseconds(500));
    EXPECT_EQ(runner.run(hung, {}), -1);
    const auto pid = static_cast<pid_t>(std::stol(readAll(pidFile)));
    // Signal 0 only asks whether the process exists. An ended child that nobody had waited for
    // would still count, and the call would return 0.
    EXPECT_EQ(::kill(pid, 0), -1);  // reaped, not a zombie waiting for us
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(runner.run(quick, {}), 3);
}
