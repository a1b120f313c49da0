/*
 * Starts a tool with posix_spawn, waits for it and turns its end into one number. Without a
 * time-out the wait is a plain waitpid; with one, exitsBefore() first watches the child without
 * reaping it, and run() then either collects the status or kills the process group.
 */
#include "SweepwellAgent/PosixProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace sweepwell {

namespace {

// Waits for the child to exit until `deadline`; false when it is still running then. A pidfd lets
// poll() sleep until the exit; without one (an old kernel) the child is looked at every 10 ms.
bool exitsBefore(pid_t child, std::chrono::steady_clock::time_point deadline) {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    for (;;) {
        siginfo_t info{};
        // WNOWAIT leaves the exited child waitable, so run() can still fetch its status. With
        // WNOHANG the call also gives 0 while the child runs; si_pid then stays 0 and tells the
        // two apart.
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child) {
            if (pidfd >= 0) ::close(pidfd);
            return true;
        }
        // Rounding up turns a remaining 0.4 ms into 1 ms; rounding down would give 0 and end the
        // wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            if (pidfd >= 0) ::close(pidfd);
            return false;
        }
        if (pidfd >= 0) {
            // The cap keeps the value within an int; a longer wait simply goes round the loop
            // again.
            pollfd watched{pidfd, POLLIN, 0};
            ::poll(&watched, 1, static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 60'000)));
        } else {
            const timespec pause{0, 10'000'000};
            ::nanosleep(&pause, nullptr);
        }
    }
}

}  // namespace

int PosixProcessRunner::run(const std::filesystem::path& tool, const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(tool.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // These pointers refer into words, which must not change or go away before posix_spawn
    // returns.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Actions run in the order added, so standard error copies the output already redirected.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    // The agent ignores SIGPIPE for itself; the tool gets the default back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    short flags = POSIX_SPAWN_SETSIGDEF;
    if (timeout_) {
        // Group 0 means a new group whose id is the child's own pid, which is what lets
        // kill(-child) below reach it.
        posix_spawnattr_setpgroup(&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes, flags);

    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;

    if (timeout_ && !exitsBefore(child, std::chrono::steady_clock::now() + *timeout_)) {
        ::kill(-child, SIGKILL);
        int ignored = 0;
        // SIGKILL does not reap, so this wait keeps a zombie from being left behind.
        while (waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // An exit with status 3 gives 3; an end by signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sweepwell
