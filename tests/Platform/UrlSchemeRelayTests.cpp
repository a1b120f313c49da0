#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QLocalSocket>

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
