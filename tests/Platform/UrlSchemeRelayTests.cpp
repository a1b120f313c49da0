#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <atomic>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QLocalSocket>
#include <QProcess>

#include "Platform/UrlSchemeRelay.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;
using platform::UrlSchemeRelay;

namespace {

class UrlSchemeRelayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "UrlSchemeRelayTests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) application = new QCoreApplication(argc, argv);
    }

    // Runs the event loop until `done` holds; the deadline only keeps a broken relay from hanging
    // the suite.
    template <class Done>
    static void processEventsUntil(Done done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // A later launch, on a thread of its own as if in its own process, while this thread serves the
    // first instance's event loop (which must answer before the launch counts as handed over).
    UrlSchemeRelay::Role launch(std::vector<std::string> arguments) const {
        std::atomic<bool> done = false;
        UrlSchemeRelay::Role role = UrlSchemeRelay::Role::failed;
        std::thread later([&] {
            role = UrlSchemeRelay(folder).start(arguments);
            done = true;
        });
        processEventsUntil([&] { return done.load(); });
        later.join();
        return role;
    }

    static void sendRaw(const fs::path& socketPath, const std::string& bytes) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(socketPath.string()));
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(QByteArray::fromStdString(bytes));
        ASSERT_TRUE(socket.waitForBytesWritten(2000));
        socket.disconnectFromServer();
    }

    // Starts the helper program as the first instance in `folder` under a descriptor limit; returns
    // what it printed once it listens (empty when it did not).
    QByteArray startHelper(QProcess& helper, int descriptorLimit) const {
        helper.start(QStringLiteral(URL_RELAY_HELPER),
                     {QString::fromStdString(folder.string()), QString::number(descriptorLimit)});
        if (!helper.waitForStarted(10000)) return {};
        QByteArray output;
        processEventsUntil([&] {
            helper.waitForReadyRead(50);
            output += helper.readAllStandardOutput();
            return output.contains("listening\n") || helper.state() == QProcess::NotRunning;
        });
        return output.contains("listening\n") ? output : QByteArray();
    }

    static inline QCoreApplication* application = nullptr;
    testsupport::TemporaryDirectory root;
    fs::path folder = root.path() / "relay";
};

}  // namespace

TEST_F(UrlSchemeRelayTest, ASecondLaunchHandsItsUrlToTheFirstOnce) {
    UrlSchemeRelay first(folder);
    ASSERT_EQ(first.start({"com.norlith.tessaloom://plugin/1"}), UrlSchemeRelay::Role::primary);
    std::vector<std::string> received;
    first.setHandler([&](const std::string& url) { received.push_back(url); });

    EXPECT_EQ(launch({"--flag", "com.norlith.tessaloom://plugin/2"}), UrlSchemeRelay::Role::handedOver);

    EXPECT_EQ(received, std::vector<std::string>{"com.norlith.tessaloom://plugin/2"});
    EXPECT_EQ(first.takeLaunchURL(), "com.norlith.tessaloom://plugin/1");
    EXPECT_EQ(first.takeLaunchURL(), std::nullopt);

    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // Only the user may connect to the socket itself, too.
    ASSERT_EQ(::lstat(first.socketPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0077, 0u);
}

// A first instance that ends removes its socket and lets the lock go: the next launch is the first
// instance at once, with its own link.
TEST_F(UrlSchemeRelayTest, AnEndedFirstInstanceLeavesTheWayFreeForTheNext) {
    {
        UrlSchemeRelay first(folder);
        ASSERT_EQ(first.start({}), UrlSchemeRelay::Role::primary);
        ASSERT_TRUE(fs::is_socket(first.socketPath()));
    }
    EXPECT_FALSE(fs::exists(folder / "url-relay"));
    UrlSchemeRelay next(folder);
    EXPECT_EQ(next.start({"com.norlith.tessaloom://next"}), UrlSchemeRelay::Role::primary);
    EXPECT_EQ(next.takeLaunchURL(), "com.norlith.tessaloom://next");
}

TEST_F(UrlSchemeRelayTest, ALinkHandedOverBeforeTheFirstListensStillArrives) {
    UrlSchemeRelay first(folder);
    ASSERT_EQ(first.start({}, /*listenNow=*/false), UrlSchemeRelay::Role::primary);
    std::vector<std::string> received;
    first.setHandler([&](const std::string& url) { received.push_back(url); });
    EXPECT_FALSE(fs::exists(first.socketPath()));

    // A later launch while the first is still starting: it finds no socket yet and tries again.
    UrlSchemeRelay::Role secondRole = UrlSchemeRelay::Role::failed;
    std::thread second([&] { secondRole = UrlSchemeRelay(folder).start({"com.norlith.tessaloom://plugin/early"}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(first.startListening());
    EXPECT_TRUE(first.startListening());  // once is enough
    processEventsUntil([&] { return !received.empty(); });
    second.join();

    EXPECT_EQ(secondRole, UrlSchemeRelay::Role::handedOver);
    EXPECT_EQ(received, std::vector<std::string>{"com.norlith.tessaloom://plugin/early"});
}

TEST_F(UrlSchemeRelayTest, ForeignSchemesAndOverlongUrlsAreRefused) {
    UrlSchemeRelay first(folder);
    ASSERT_EQ(first.start({}), UrlSchemeRelay::Role::primary);
    std::vector<std::string> received;
    first.setHandler([&](const std::string& url) { received.push_back(url); });

    const std::string overlong = "com.norlith.tessaloom://" + std::string(UrlSchemeRelay::maxLength, 'a');
    for (const std::string& line : {std::string("open https://evil.example/"), std::string("open file:///etc/passwd"),
                                    "open " + overlong, std::string("com.norlith.tessaloom://plugin/bare")}) {
        sendRaw(first.socketPath(), line + "\n");
    }
    sendRaw(first.socketPath(), "open com.norlith.tessaloom://plugin/ok\n");
    processEventsUntil([&] { return !received.empty(); });

    EXPECT_EQ(received, std::vector<std::string>{"com.norlith.tessaloom://plugin/ok"});
    EXPECT_EQ(UrlSchemeRelay::urlArgument({"https://evil.example/", "javascript:x"}), std::nullopt);
}

TEST_F(UrlSchemeRelayTest, WhatACrashLeftBehindDoesNotBlockTheNextStart) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    // A socket file with no listener, and this host's lock naming a process that has ended.
    std::ofstream(folder / "url-relay") << "";
    const QString lockPath = QString::fromStdString((folder / "url-relay.lock").string());
    QByteArray lockContents;
    {
        QLockFile lock(lockPath);
        ASSERT_TRUE(lock.tryLock(0));
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        lockContents = file.readAll();
    }
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    lockContents = QByteArray::number(ended) + lockContents.mid(lockContents.indexOf('\n'));
    {
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lockContents);
    }
    UrlSchemeRelay relay(folder);
    EXPECT_EQ(relay.start({"com.norlith.tessaloom://after-crash"}), UrlSchemeRelay::Role::primary);
    EXPECT_EQ(relay.takeLaunchURL(), "com.norlith.tessaloom://after-crash");
}

// A first instance killed outright leaves its socket file and its lock file behind; the lock itself
// went with the process, so the next launch becomes the first instance and listens.
TEST_F(UrlSchemeRelayTest, AKilledFirstInstanceDoesNotBlockTheNextStart) {
    QProcess killed;
    ASSERT_FALSE(startHelper(killed, 64).isEmpty()) << killed.readAllStandardError().toStdString();
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));
    ASSERT_TRUE(fs::is_socket(folder / "url-relay"));

    UrlSchemeRelay next(folder);
    EXPECT_EQ(next.start({"com.norlith.tessaloom://after-kill"}), UrlSchemeRelay::Role::primary);
    std::vector<std::string> received;
    next.setHandler([&](const std::string& url) { received.push_back(url); });
    EXPECT_EQ(launch({"com.norlith.tessaloom://later"}), UrlSchemeRelay::Role::handedOver);
    EXPECT_EQ(received, std::vector<std::string>{"com.norlith.tessaloom://later"});
}

namespace {

int relayWarnings = 0;

void countRelayWarning(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtWarningMsg) ++relayWarnings;
}

std::unique_ptr<QLocalSocket> connectIdle(const fs::path& socketPath) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(QString::fromStdString(socketPath.string()));
    return socket;
}

}  // namespace

// Peers that hold connections open: each is closed idleMilliseconds after it came whatever it sends
// (an empty line every 300 ms, a line never ended, nothing), none of it reaches the handler or
// raises the window, and a launch past the cap evicts the oldest and is answered at once.
TEST_F(UrlSchemeRelayTest, HeldOpenConnectionsNeverLockALaunchOut) {
    UrlSchemeRelay first(folder);
    ASSERT_EQ(first.start({}), UrlSchemeRelay::Role::primary);
    std::vector<std::string> received;
    int raised = 0;
    first.setHandler([&](const std::string& url) { received.push_back(url); });
    first.setLaunchedAgainHandler([&] { ++raised; });

    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int i = 0; i < UrlSchemeRelay::maxConnections; ++i) held.push_back(connectIdle(first.socketPath()));
    held.front()->write("open com.norlith.tessaloom://never-ended");
    processEventsUntil([&] {
        return std::all_of(held.begin(), held.end(), [](const auto& socket) { return socket->state() == QLocalSocket::ConnectedState; });
    });
    const auto closed = [&] {
        return std::count_if(held.begin(), held.end(),
                             [](const auto& socket) { return socket->state() == QLocalSocket::UnconnectedState; });
    };
    // Every cap's worth of connections is busy: a launch still gets through, evicting one of them.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(launch({"com.norlith.tessaloom://past-the-cap"}), UrlSchemeRelay::Role::handedOver);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(UrlSchemeRelay::idleMilliseconds));
    EXPECT_EQ(received, std::vector<std::string>{"com.norlith.tessaloom://past-the-cap"});
    EXPECT_EQ(raised, 1);
    processEventsUntil([&] { return closed() >= 1; });
    EXPECT_GE(closed(), 1);

    // Empty lines keep nothing alive: all are gone once the idle time is up.
    QDeadlineTimer keepAlive(UrlSchemeRelay::idleMilliseconds + 1500);
    while (closed() < static_cast<long>(held.size()) && !keepAlive.hasExpired()) {
        // The first one never ends its line; the others send empty lines.
        for (std::size_t i = 1; i < held.size(); ++i) {
            if (held[i]->state() == QLocalSocket::ConnectedState) held[i]->write("\n");
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    }
    EXPECT_EQ(closed(), static_cast<long>(held.size()));
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(raised, 1);
}

// A process that keeps reconnecting (a new connection every few milliseconds, each left open) while
// a launch hands its link over: the launch is answered, and nothing else is taken for a request.
TEST_F(UrlSchemeRelayTest, AReconnectingFloodNeverLocksALaunchOut) {
    UrlSchemeRelay first(folder);
    ASSERT_EQ(first.start({}), UrlSchemeRelay::Role::primary);
    std::vector<std::string> received;
    int raised = 0;
    first.setHandler([&](const std::string& url) { received.push_back(url); });
    first.setLaunchedAgainHandler([&] { ++raised; });

    std::atomic<bool> flooding = true;
    std::thread flood([&] {
        std::vector<int> open;
        while (flooding) {
            const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = (folder / "url-relay").string();
            std::copy(path.begin(), path.end(), address.sun_path);
            if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                (void)::send(descriptor, "\n", 1, MSG_NOSIGNAL);
            }
            open.push_back(descriptor);
            if (open.size() > 200) {
                ::close(open.front());
                open.erase(open.begin());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (const int descriptor : open) ::close(descriptor);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(launch({"com.norlith.tessaloom://flooded/" + std::to_string(round)}), UrlSchemeRelay::Role::handedOver);
    }
    flooding = false;
    flood.join();
    EXPECT_EQ(received, (std::vector<std::string>{"com.norlith.tessaloom://flooded/0", "com.norlith.tessaloom://flooded/1",
                                                  "com.norlith.tessaloom://flooded/2"}));
    EXPECT_EQ(raised, 3);
}

// A first instance that takes the connection but never answers (stuck, or not ours): the launch
// says it failed instead of claiming a hand-over, within the bounded wait.
TEST_F(UrlSchemeRelayTest, ALaunchThatGetsNoAnswerFails) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    const int lock = ::open((folder / "url-relay.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder / "url-relay").string();
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 8), 0);

    // The lock is held by this process, so the launch runs in a child of its own.
    const pid_t child = ::fork();
    if (child == 0) {
        const auto role = UrlSchemeRelay(folder).start({"com.norlith.tessaloom://unanswered"});
        ::_exit(role == UrlSchemeRelay::Role::handOverFailed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(silent);
    ::close(lock);
}

// A socket file removed (or replaced) under a running first instance: it says so once and listens
// again, so the next launch still reaches it instead of starting a second instance.
TEST_F(UrlSchemeRelayTest, ARemovedSocketIsListenedOnAgain) {
    UrlSchemeRelay first(folder);
    ASSERT_EQ(first.start({}), UrlSchemeRelay::Role::primary);
    std::vector<std::string> received;
    first.setHandler([&](const std::string& url) { received.push_back(url); });

    relayWarnings = 0;
    const auto previous = qInstallMessageHandler(countRelayWarning);
    for (const bool replace : {false, true}) {
        fs::remove(first.socketPath());
        if (replace) std::ofstream(first.socketPath()) << "";
        processEventsUntil([&] { return fs::is_socket(first.socketPath()); });
    }
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    EXPECT_EQ(relayWarnings, 2);  // one line for each time it stopped

    EXPECT_EQ(launch({"com.norlith.tessaloom://after-removal"}), UrlSchemeRelay::Role::handedOver);
    EXPECT_EQ(received, std::vector<std::string>{"com.norlith.tessaloom://after-removal"});
}

// The first instance runs in a process of its own with few descriptors; a flood of idle connections
// uses them up, so accepting fails and the server closes. Once the flood is gone, a later launch
// must reach the same first instance.
TEST_F(UrlSchemeRelayTest, AFloodUnderALowDescriptorLimitNeverStopsTheRelay) {
    QProcess first;
    QByteArray output = startHelper(first, 48);
    ASSERT_FALSE(output.isEmpty()) << first.readAllStandardError().toStdString();

    const fs::path socketPath = folder / "url-relay";
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    for (int i = 0; i < 3 * UrlSchemeRelay::maxConnections; ++i) flood.push_back(connectIdle(socketPath));
    processEventsUntil([&] {
        return std::all_of(flood.begin(), flood.end(),
                           [](const auto& socket) { return socket->state() != QLocalSocket::ConnectingState; });
    });
    for (auto& socket : flood) socket->abort();
    flood.clear();

    UrlSchemeRelay second(folder);
    EXPECT_EQ(second.start({"com.norlith.tessaloom://after-flood"}), UrlSchemeRelay::Role::handedOver);  // the first runs apart
    EXPECT_TRUE(first.waitForFinished(20000));
    output += first.readAllStandardOutput();
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains("com.norlith.tessaloom://after-flood\n")) << output.toStdString();
    if (first.state() != QProcess::NotRunning) first.kill();
}
