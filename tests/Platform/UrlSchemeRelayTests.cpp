#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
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

    UrlSchemeRelay second(folder);
    EXPECT_EQ(second.start({"--flag", "com.norlith.tessaloom://plugin/2"}), UrlSchemeRelay::Role::handedOver);
    processEventsUntil([&] { return !received.empty(); });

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
    sendRaw(first.socketPath(), "https://evil.example/\nfile:///etc/passwd\n" + overlong + "\n");
    sendRaw(first.socketPath(), "com.norlith.tessaloom://plugin/ok\n");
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
    UrlSchemeRelay later(folder);
    EXPECT_EQ(later.start({"com.norlith.tessaloom://later"}), UrlSchemeRelay::Role::handedOver);
    processEventsUntil([&] { return !received.empty(); });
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

// Peers that connect and never finish a line are closed after the idle time, their half line never
// delivered; past the cap of open connections, new ones are closed at once.
TEST_F(UrlSchemeRelayTest, IdleConnectionsAreClosedAndTheirNumberIsCapped) {
    UrlSchemeRelay first(folder);
    ASSERT_EQ(first.start({}), UrlSchemeRelay::Role::primary);
    std::vector<std::string> received;
    first.setHandler([&](const std::string& url) { received.push_back(url); });

    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < UrlSchemeRelay::maxConnections + 6; ++i) idle.push_back(connectIdle(first.socketPath()));
    idle.front()->write("com.norlith.tessaloom://never-ended");
    const auto closed = [&] {
        return std::count_if(idle.begin(), idle.end(),
                             [](const auto& socket) { return socket->state() == QLocalSocket::UnconnectedState; });
    };
    processEventsUntil([&] { return closed() >= 6; });
    EXPECT_EQ(closed(), 6);  // only those past the cap, long before the idle time is up

    processEventsUntil([&] { return closed() == static_cast<long>(idle.size()); });
    EXPECT_EQ(closed(), static_cast<long>(idle.size()));
    EXPECT_TRUE(received.empty());

    UrlSchemeRelay second(folder);
    EXPECT_EQ(second.start({"com.norlith.tessaloom://after-idle"}), UrlSchemeRelay::Role::handedOver);
    processEventsUntil([&] { return !received.empty(); });
    EXPECT_EQ(received, std::vector<std::string>{"com.norlith.tessaloom://after-idle"});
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

    UrlSchemeRelay second(folder);
    EXPECT_EQ(second.start({"com.norlith.tessaloom://after-removal"}), UrlSchemeRelay::Role::handedOver);
    processEventsUntil([&] { return !received.empty(); });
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
    EXPECT_EQ(second.start({"com.norlith.tessaloom://after-flood"}), UrlSchemeRelay::Role::handedOver);
    EXPECT_TRUE(first.waitForFinished(20000));
    output += first.readAllStandardOutput();
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains("com.norlith.tessaloom://after-flood\n")) << output.toStdString();
    if (first.state() != QProcess::NotRunning) first.kill();
}
