// Start-up work moved off the first window's path: the thread pool that starts with its first job,
// the font configuration read ahead on a thread of its own, and the session bus connection opened
// ahead of the menu bar's question.
#include <dirent.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>

#include "Tessaloom/DeferredThreadPool.h"
#include "Tessaloom/FontConfigurationWarmUp.h"
#include "Tessaloom/SessionBusWarmUp.h"

namespace tessaloom {
namespace {

// The threads of this process, from /proc/self/task.
int startupWorkThreadCount() {
    int count = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(tasks);
    return count;
}

// Whether the count of threads comes to `expected`: a joined thread leaves the task list a moment
// after its join returns.
bool startupWorkThreadsSettleAt(int expected) {
    for (int i = 0; i < 200 && startupWorkThreadCount() != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return startupWorkThreadCount() == expected;
}

TEST(DeferredThreadPool, ItsThreadsStartWithTheFirstJobWhichRunsOnOneOfThem) {
    const int before = startupWorkThreadCount();
    auto pool = std::make_unique<DeferredThreadPool>();
    EXPECT_FALSE(pool->started());
    EXPECT_EQ(startupWorkThreadCount(), before);

    std::mutex mutex;
    std::condition_variable ran;
    std::thread::id worker;
    int jobs = 0;
    for (int i = 0; i < 2; ++i) {
        pool->post([&] {
            const std::lock_guard lock(mutex);
            worker = std::this_thread::get_id();
            ++jobs;
            ran.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(ran.wait_for(lock, std::chrono::seconds(10), [&] { return jobs == 2; }));
        EXPECT_NE(worker, std::this_thread::get_id());
    }
    EXPECT_TRUE(pool->started());
    EXPECT_EQ(startupWorkThreadCount(), before + static_cast<int>(unaflow::ThreadPool::defaultThreadCount()));
    // Going away, it waits for its workers, as the pool does.
    pool.reset();
    EXPECT_TRUE(startupWorkThreadsSettleAt(before));
}

TEST(FontConfigurationWarmUp, ReadsAheadUnlessTheLaunchCarriesAStartupNotificationId) {
    struct Case {
        const char* startupId;
        bool readsAhead;
    };
    const char* kept = std::getenv("DESKTOP_STARTUP_ID");
    const std::string previous = kept != nullptr ? kept : "";
    for (const Case& item : {Case{nullptr, true}, Case{"launcher-42_TIME1234", false}}) {
        SCOPED_TRACE(item.startupId != nullptr ? item.startupId : "no id");
        if (item.startupId != nullptr) {
            ::setenv("DESKTOP_STARTUP_ID", item.startupId, 1);
        } else {
            ::unsetenv("DESKTOP_STARTUP_ID");
        }
        const int before = startupWorkThreadCount();
        {
            FontConfigurationWarmUp warmUp;
            EXPECT_EQ(warmUp.readsAhead(), item.readsAhead);
            warmUp.wait();
            warmUp.wait();  // once read, waiting again returns at once
        }
        EXPECT_TRUE(startupWorkThreadsSettleAt(before));  // no thread outlives it
    }
    if (kept != nullptr) {
        ::setenv("DESKTOP_STARTUP_ID", previous.c_str(), 1);
    } else {
        ::unsetenv("DESKTOP_STARTUP_ID");
    }
}

TEST(SessionBusWarmUp, OpensQtsSessionBusConnectionBeforeTheWindowAsks) {
    // A bus of this test's own, which goes away once the warm-up is over: a connection the main
    // thread opened only now would find no bus, and have no name on it.
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForStarted(10000));
    ASSERT_TRUE(bus.waitForReadyRead(10000));
    const QByteArray address = bus.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    {
        SessionBusWarmUp warmUp;
        warmUp.wait();
    }
    bus.kill();
    bus.waitForFinished(10000);

    EXPECT_FALSE(QDBusConnection::sessionBus().baseService().isEmpty()) << "the bus gave the connection its name";
}

}  // namespace
}  // namespace tessaloom
