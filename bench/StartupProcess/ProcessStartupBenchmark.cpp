// Start-up as a user sees it: the time from exec to the first viewable top-level window of the real
// `tessaloom`, each run paired with a bare Qt Widgets window of the same size started the same way
// (the ratio of each pair is robust against a machine whose speed drifts), and the number of shared
// libraries the application has mapped when its window becomes viewable (its /proc/<pid>/maps).
//
// Everything runs in private surroundings the benchmark starts itself: an X server (Xvfb), a session
// bus and an unlocked keyring (gnome-keyring-daemon) in a temporary HOME, so the keychain reads at
// start-up are real Secret Service calls. The keyring holds no plugin dictionary, or one of 5,000
// plugins with installed files (as the in-process start-up benchmark does).
//
// Counters (per pair; run with --benchmark_repetitions and read the medians):
//   app_ms, bare_ms  exec to the viewable window
//   ratio            app_ms / bare_ms
//   libraries        shared objects mapped by the application at that moment (bare_libraries: the
//                    bare window's)
//
// Two builds compared on a noisy machine are best run alternately: STARTUP_PROCESS_APPLICATION names
// another application program to start in place of this build's, and STARTUP_PROCESS_LIBRARIES a
// file that receives the shared objects the application had mapped at its window (the last run's).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Storage/KeychainStorage.h"
#include "tests/Tessaloom/StoredPlugins.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// --- child processes ---

std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text(*entry);
        const auto name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [key, value] : overrides) replaced = replaced || key == name;
        if (!replaced) result.push_back(text);
    }
    for (const auto& [key, value] : overrides) result.push_back(key + "=" + value);
    return result;
}

// Starts `arguments` with `environment`; its standard output and error go to `output` (or nowhere),
// and `stdinText`, when given, is written to its standard input. Descriptors opened without
// O_CLOEXEC (the answer pipes of Xvfb and the bus) are inherited as they are.
pid_t spawnProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& output = "/dev/null", const std::optional<std::string>& stdinText = {}) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    int input[2] = {-1, -1};
    if (stdinText && ::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (stdinText) posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (stdinText) {
        ::close(input[0]);
        if (failed == 0) {
            const auto written = ::write(input[1], stdinText->data(), stdinText->size());
            (void)written;
        }
        ::close(input[1]);
    }
    if (failed != 0) throw std::runtime_error("cannot start " + arguments.front() + ": " + std::strerror(failed));
    return pid;
}

void stopProcess(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A line the child writes to the descriptor it was given (Xvfb's display number, the bus address).
std::string readLine(int fd, std::chrono::seconds limit) {
    std::string line;
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        pollfd descriptor{fd, POLLIN, 0};
        if (::poll(&descriptor, 1, 100) <= 0) continue;
        char c = 0;
        if (::read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    if (line.empty()) throw std::runtime_error("a helper process did not answer");
    return line;
}

// --- the surroundings: X server, session bus, keyring ---

class Surroundings {
public:
    Surroundings() {
        char pattern[] = "/tmp/startup-process-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
        root_ = pattern;
        for (const char* folder : {"home", "config", "data", "cache", "state", "runtime"}) fs::create_directories(root_ / folder);
        fs::permissions(root_ / "runtime", fs::perms::owner_all);

        int display[2];
        if (::pipe(display) != 0) throw std::runtime_error("pipe failed");
        xvfb_ = spawnProcess({STARTUP_XVFB, "-displayfd", std::to_string(display[1]), "-screen", "0", "1440x900x24",
                              "-nolisten", "tcp"},
                             environmentWith({}));
        ::close(display[1]);
        display_ = ":" + readLine(display[0], std::chrono::seconds(20));
        ::close(display[0]);

        int address[2];
        if (::pipe(address) != 0) throw std::runtime_error("pipe failed");
        bus_ = spawnProcess({STARTUP_DBUS_DAEMON, "--session", "--nofork", "--print-address=" + std::to_string(address[1])},
                            environment());
        ::close(address[1]);
        busAddress_ = readLine(address[0], std::chrono::seconds(20));
        ::close(address[0]);

        // A new login keyring, created unlocked with this password.
        keyring_ = spawnProcess({STARTUP_GNOME_KEYRING, "--foreground", "--unlock", "--components=secrets"},
                                environment(), (root_ / "keyring.log").string(), std::string("startup\n"));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));

        // This process talks to the same keyring through the application's own keychain code.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);

        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot reach the X server " + display_);
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        const auto pidAtomCookie = xcb_intern_atom(connection_, 0, 11, "_NET_WM_PID");
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection_, pidAtomCookie, nullptr), &std::free);
        pidAtom_ = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    ~Surroundings() {
        if (connection_) xcb_disconnect(connection_);
        stopProcess(keyring_);
        stopProcess(bus_);
        stopProcess(xvfb_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;

    std::vector<std::string> environment() const {
        return environmentWith({{"HOME", (root_ / "home").string()},
                                {"XDG_CONFIG_HOME", (root_ / "config").string()},
                                {"XDG_DATA_HOME", (root_ / "data").string()},
                                {"XDG_CACHE_HOME", (root_ / "cache").string()},
                                {"XDG_STATE_HOME", (root_ / "state").string()},
                                {"XDG_RUNTIME_DIR", (root_ / "runtime").string()},
                                {"DISPLAY", display_},
                                {"DBUS_SESSION_BUS_ADDRESS", busAddress_},
                                {"QT_QPA_PLATFORM", "xcb"},
                                {"QT_SCALE_FACTOR", "1"}});
    }

    struct Run {
        double milliseconds = 0;
        std::size_t libraries = 0;
        std::set<std::string> objects;
    };

    // Starts `program`, waits for its first viewable top-level window of a real size, counts its
    // shared objects at that moment, then ends it.
    Run measure(const std::string& program) {
        drainEvents();
        const auto start = Clock::now();
        const pid_t pid = spawnProcess({program}, environment(), (root_ / "program.log").string());
        Run run;
        const auto deadline = start + std::chrono::seconds(30);
        bool shown = false;
        while (!shown && Clock::now() < deadline) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(connection_), &std::free);
            if (!event) {
                if (xcb_connection_has_error(connection_)) break;
                pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
                ::poll(&descriptor, 1, 5);
                if (int status = 0; ::waitpid(pid, &status, WNOHANG) == pid) {
                    throw std::runtime_error(program + " exited before its window (" +
                                             (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                                  : "status " + std::to_string(WEXITSTATUS(status))) +
                                             "); its output is in " + (root_ / "program.log").string());
                }
                continue;
            }
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (map->override_redirect || !belongsTo(map->window, pid) || !isWindowSized(map->window)) continue;
            run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            run.objects = sharedObjects(pid);
            run.libraries = run.objects.size();
            shown = true;
        }
        stopProcess(pid);
        if (!shown) throw std::runtime_error(program + " showed no window");
        return run;
    }

private:
    void drainEvents() {
        while (auto* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    bool belongsTo(xcb_window_t window, pid_t pid) {
        const auto cookie = xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) < 4) return false;
        std::uint32_t value = 0;
        std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
        return static_cast<pid_t>(value) == pid;
    }

    bool isWindowSized(xcb_window_t window) {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &std::free);
        return geometry && geometry->width >= 200 && geometry->height >= 200;
    }

    // Distinct shared objects among the file mappings.
    static std::set<std::string> sharedObjects(pid_t pid) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        std::set<std::string> objects;
        std::string line;
        while (std::getline(maps, line)) {
            const auto slash = line.find('/');
            if (slash == std::string::npos) continue;
            const std::string path = line.substr(slash);
            const std::string name = fs::path(path).filename().string();
            if (name.find(".so") != std::string::npos) objects.insert(path);
        }
        return objects;
    }

    fs::path root_;
    pid_t xvfb_ = -1;
    pid_t bus_ = -1;
    pid_t keyring_ = -1;
    std::string display_;
    std::string busAddress_;
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

Surroundings& surroundings() {
    static Surroundings value;
    return value;
}

void storePluginsInKeyring(std::size_t count) {
    platform::KeychainStorage keychain(platform::KeychainStorage::sharedService());
    if (count == 0) {
        keychain.remove(tessaloom::AllPlugins::storageKey);
    } else {
        tessaloom::testing::storePlugins(keychain, count, count);
    }
    keychain.drain();
}

std::string applicationProgram() {
    const char* other = std::getenv("STARTUP_PROCESS_APPLICATION");
    return other != nullptr && *other != '\0' ? std::string(other) : std::string(STARTUP_APPLICATION);
}

void writeLibraries(const std::set<std::string>& objects) {
    const char* file = std::getenv("STARTUP_PROCESS_LIBRARIES");
    if (file == nullptr || *file == '\0') return;
    std::ofstream out(file);
    for (const auto& object : objects) out << object << '\n';
}

void measurePairs(benchmark::State& state) {
    const auto stored = static_cast<std::size_t>(state.range(0));
    const auto application = applicationProgram();
    auto& place = surroundings();
    storePluginsInKeyring(stored);
    // One pair first, so both programs start from a warm page cache.
    place.measure(STARTUP_BARE_WINDOW);
    place.measure(application);

    double app = 0;
    double bare = 0;
    double ratio = 0;
    double libraries = 0;
    double bareLibraries = 0;
    for (auto _ : state) {
        const auto bareRun = place.measure(STARTUP_BARE_WINDOW);
        const auto appRun = place.measure(application);
        writeLibraries(appRun.objects);
        state.SetIterationTime(appRun.milliseconds / 1000.0);
        app += appRun.milliseconds;
        bare += bareRun.milliseconds;
        ratio += appRun.milliseconds / bareRun.milliseconds;
        libraries += static_cast<double>(appRun.libraries);
        bareLibraries += static_cast<double>(bareRun.libraries);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["app_ms"] = app / runs;
    state.counters["bare_ms"] = bare / runs;
    state.counters["ratio"] = ratio / runs;
    state.counters["libraries"] = libraries / runs;
    state.counters["bare_libraries"] = bareLibraries / runs;
}

// A program that fails (exits or shows nothing) ends the benchmark with the reason; exit() still runs
// the static destructors, which take the X server, bus and keyring down.
void execToViewableWindow(benchmark::State& state) {
    try {
        measurePairs(state);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "StartupProcess_bench: %s\n", error.what());
        std::exit(1);
    }
}
BENCHMARK(execToViewableWindow)
    ->Arg(0)
    ->Arg(5000)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
