// Start-up as a user sees it: the time from exec to the first frame in which the real program's window
// shows its populated first screen, each run paired with a bare Qt Widgets window of the same size
// started the same way (to its first painted frame; the ratio of each pair is robust against a machine
// whose speed drifts), and the number of shared libraries the program has mapped at that moment (its
// /proc/<pid>/maps).
//
// The populated screen is told from the pixels the window shows, read back from the X server every
// couple of milliseconds once it is mapped, in a few small bands (a frame is flushed to the server in
// one piece, so a band is never half drawn):
//   Tessaloom  the side bar (its selected "Main catalog" item), the header (the search field) and the
//              catalog's first state (its heading), together; until then the window shows its loading
//              state, an empty dark frame with a menu bar;
//   Loomcut    the captions root: its "Captions" heading and the drop zone's dashed border.
//
// Everything runs in private surroundings the benchmark starts itself: an X server (Xvfb), a session
// bus and an unlocked keyring (gnome-keyring-daemon) in a temporary HOME, so the keychain reads at
// start-up are real Secret Service calls. The keyring holds no plugin dictionary, or one of 5,000
// plugins with installed files (as the in-process start-up benchmark does).
//
// Counters (per pair; run with --benchmark_repetitions and read the medians):
//   app_ms, bare_ms  exec to the populated screen, and to the bare window's first frame
//   mapped_ms        exec to the program's window being mapped (its loading state, if any)
//   ratio            app_ms / bare_ms
//   libraries        shared objects mapped by the program at its populated frame (bare_libraries: the
//                    bare window's at its first frame)
//
// Two builds compared on a noisy machine are best run alternately: STARTUP_PROCESS_APPLICATION names
// another Tessaloom program to start in place of this build's (STARTUP_PROCESS_LOOMCUT another
// Loomcut), and STARTUP_PROCESS_LIBRARIES a file that receives the shared objects the application had
// mapped at its populated frame (the last run's).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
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
        double milliseconds = 0;  // to the first frame that shows what `shown` looks for
        double mappedMilliseconds = 0;
        std::size_t libraries = 0;
        std::set<std::string> objects;
    };

    // A band of the window's pixels (x, y, width, height, in window coordinates) and the pixels in it
    // that must match for the frame to count.
    struct Band {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool (*matches)(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = nullptr;
        int atLeast = 0;
    };
    using Look = std::vector<Band>;

    // Starts `program`, waits for its first viewable top-level window of a real size, then for the
    // first frame in which every band of `shown` holds its pixels; counts its shared objects at that
    // moment, then ends it.
    Run measure(const std::string& program, const Look& shown) {
        drainEvents();
        const auto start = Clock::now();
        const pid_t pid = spawnProcess({program}, environment(), (root_ / "program.log").string());
        Run run;
        const auto deadline = start + std::chrono::seconds(30);
        xcb_window_t window = XCB_WINDOW_NONE;
        bool populated = false;
        while (!populated && Clock::now() < deadline) {
            if (int status = 0; ::waitpid(pid, &status, WNOHANG) == pid) {
                throw std::runtime_error(program + " exited before its window (" +
                                         (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                              : "status " + std::to_string(WEXITSTATUS(status))) +
                                         "); its output is in " + (root_ / "program.log").string());
            }
            if (window == XCB_WINDOW_NONE) {
                std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(connection_), &std::free);
                if (!event) {
                    if (xcb_connection_has_error(connection_)) break;
                    pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
                    ::poll(&descriptor, 1, 5);
                    continue;
                }
                if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
                if (map->override_redirect || !belongsTo(map->window, pid) || !isWindowSized(map->window)) continue;
                window = map->window;
                run.mappedMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            if (shows(window, shown)) {
                run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                run.objects = sharedObjects(pid);
                run.libraries = run.objects.size();
                populated = true;
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(1500));
            }
        }
        stopProcess(pid);
        if (window == XCB_WINDOW_NONE) throw std::runtime_error(program + " showed no window");
        if (!populated) {
            throw std::runtime_error(program + " never showed its first screen; its output is in " +
                                     (root_ / "program.log").string());
        }
        return run;
    }

private:
    void drainEvents() {
        while (auto* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    // Whether the window's pixels show every band of `look` (the requests go out together).
    bool shows(xcb_window_t window, const Look& look) {
        std::vector<xcb_get_image_cookie_t> cookies;
        for (const Band& band : look) {
            cookies.push_back(xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(band.x),
                                            std::int16_t(band.y), std::uint16_t(band.width),
                                            std::uint16_t(band.height), ~0U));
        }
        bool all = true;
        for (std::size_t i = 0; i < look.size(); ++i) {
            std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
                xcb_get_image_reply(connection_, cookies[i], nullptr), &std::free);
            if (!reply || (reply->depth != 24 && reply->depth != 32)) {
                all = false;
                continue;
            }
            // 24-bit pixels in 32-bit units: blue, green, red, unused (the server's byte order here).
            const std::uint8_t* pixels = xcb_get_image_data(reply.get());
            const int count = xcb_get_image_data_length(reply.get()) / 4;
            int matching = 0;
            for (int p = 0; p < count; ++p) {
                matching += look[i].matches(pixels[4 * p + 2], pixels[4 * p + 1], pixels[4 * p]) ? 1 : 0;
            }
            all = all && matching >= look[i].atLeast;
        }
        return all;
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

std::string programOr(const char* variable, const char* built) {
    const char* other = std::getenv(variable);
    return other != nullptr && *other != '\0' ? std::string(other) : std::string(built);
}

void writeLibraries(const std::set<std::string>& objects) {
    const char* file = std::getenv("STARTUP_PROCESS_LIBRARIES");
    if (file == nullptr || *file == '\0') return;
    std::ofstream out(file);
    for (const auto& object : objects) out << object << '\n';
}

// --- what each window looks like once it shows its first screen (the kit's dark style) ---

bool isPainted(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return red + green + blue > 0; }
// The kit's accent: the selected side-bar item and the primary buttons.
bool isAccent(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return blue > 150 && blue > red + 50 && blue > green + 60;
}
// The search field's grey, lighter than the header behind it.
bool isFieldGrey(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return red >= 60 && red <= 130 && std::abs(red - green) < 12 && std::abs(green - blue) < 16;
}
// Headings and titles.
bool isWhite(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return red > 200 && green > 200 && blue > 200; }
// The drop zone's dashed border.
bool isDashGrey(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return red >= 90 && red <= 200 && std::abs(red - green) < 12 && std::abs(green - blue) < 16;
}

// The bare window: its first frame (the window's background painted over the whole band).
const Surroundings::Look kBareFirstFrame = {{0, 0, 400, 40, isPainted, 400 * 40}};
// Tessaloom's root screen: the selected "Main catalog" item in the side bar, the search field in the
// header, the catalog's heading.
const Surroundings::Look kRootScreen = {{8, 36, 165, 34, isAccent, 1500},
                                       {240, 40, 400, 30, isFieldGrey, 6000},
                                       {480, 130, 520, 60, isWhite, 800}};
// Loomcut's captions root: the "Captions" heading and the top of the drop zone's dashed border.
const Surroundings::Look kCaptionsRoot = {{40, 30, 180, 50, isWhite, 400}, {240, 205, 700, 16, isDashGrey, 400}};

// Pairs of runs of `program` (to `shown`) and the bare window, bare first, after one pair that warms
// the page cache.
void measurePairs(benchmark::State& state, const std::string& program, const Surroundings::Look& shown, bool listLibraries) {
    auto& place = surroundings();
    place.measure(STARTUP_BARE_WINDOW, kBareFirstFrame);
    place.measure(program, shown);

    double app = 0;
    double mapped = 0;
    double bare = 0;
    double ratio = 0;
    double libraries = 0;
    double bareLibraries = 0;
    for (auto _ : state) {
        const auto bareRun = place.measure(STARTUP_BARE_WINDOW, kBareFirstFrame);
        const auto appRun = place.measure(program, shown);
        if (listLibraries) writeLibraries(appRun.objects);
        state.SetIterationTime(appRun.milliseconds / 1000.0);
        app += appRun.milliseconds;
        mapped += appRun.mappedMilliseconds;
        bare += bareRun.milliseconds;
        ratio += appRun.milliseconds / bareRun.milliseconds;
        libraries += static_cast<double>(appRun.libraries);
        bareLibraries += static_cast<double>(bareRun.libraries);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["app_ms"] = app / runs;
    state.counters["mapped_ms"] = mapped / runs;
    state.counters["bare_ms"] = bare / runs;
    state.counters["ratio"] = ratio / runs;
    state.counters["libraries"] = libraries / runs;
    state.counters["bare_libraries"] = bareLibraries / runs;
}

// A program that fails (exits or shows nothing) ends the benchmark with the reason; exit() still runs
// the static destructors, which take the X server, bus and keyring down.
template <class Measure>
void orExit(Measure measure) {
    try {
        measure();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "StartupProcess_bench: %s\n", error.what());
        std::exit(1);
    }
}

// Tessaloom with no stored plugins, or 5,000.
void execToRootScreen(benchmark::State& state) {
    orExit([&] {
        storePluginsInKeyring(static_cast<std::size_t>(state.range(0)));
        measurePairs(state, programOr("STARTUP_PROCESS_APPLICATION", STARTUP_APPLICATION), kRootScreen, true);
    });
}
BENCHMARK(execToRootScreen)
    ->ArgName("storedPlugins")
    ->Arg(0)
    ->Arg(5000)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void execToCaptionsRoot(benchmark::State& state) {
    orExit([&] {
        storePluginsInKeyring(0);
        measurePairs(state, programOr("STARTUP_PROCESS_LOOMCUT", STARTUP_LOOMCUT), kCaptionsRoot, false);
    });
}
BENCHMARK(execToCaptionsRoot)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
