// Ending Qt's global thread pool at the end of main(): its threads must be gone from the system, not
// only from the pool, before the process starts to exit; other pools' threads are not its business.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <QThreadPool>

#include "Platform/GlobalThreadPool.h"

namespace platform {
namespace {

class GlobalThreadPool : public ::testing::Test {
protected:
    void SetUp() override { nameGlobalThreadPool(); }

    static void waitWhile(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (condition() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST_F(GlobalThreadPool, EndingWaitsForTheJobsAndUntilTheThreadsAreGone) {
    std::atomic<int> finished{0};
    std::atomic<bool> release{false};
    constexpr int jobs = 3;
    QThreadPool::globalInstance()->setMaxThreadCount(jobs);
    for (int i = 0; i < jobs; ++i) {
        QThreadPool::globalInstance()->start([&] {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++finished;
        });
    }
    waitWhile([&] { return globalThreadPoolThreadsAlive() < jobs; });  // a thread takes its name as it starts
    EXPECT_EQ(globalThreadPoolThreadsAlive(), jobs) << "each job holds a thread of the pool";

    // Another pool's thread, still busy, is neither counted nor waited for.
    QThreadPool other;
    std::atomic<bool> releaseOther{false};
    other.start([&] {
        while (!releaseOther) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });

    release = true;
    EXPECT_TRUE(endGlobalThreadPool());
    EXPECT_EQ(finished, jobs) << "the jobs ran to their end first";
    EXPECT_EQ(globalThreadPoolThreadsAlive(), 0);
    releaseOther = true;
    other.waitForDone();

    // An ended pool starts threads again for a later job, and ending it again works.
    std::atomic<bool> ranAgain{false};
    QThreadPool::globalInstance()->start([&] { ranAgain = true; });
    EXPECT_TRUE(endGlobalThreadPool());
    EXPECT_TRUE(ranAgain);
    EXPECT_EQ(globalThreadPoolThreadsAlive(), 0);
}

TEST_F(GlobalThreadPool, AJobThatOutlastsTheLimitIsReported) {
    std::atomic<bool> release{false};
    QThreadPool::globalInstance()->start([&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_FALSE(endGlobalThreadPool(std::chrono::milliseconds(30)));
    release = true;
    EXPECT_TRUE(endGlobalThreadPool());
    EXPECT_EQ(globalThreadPoolThreadsAlive(), 0);
}

}  // namespace
}  // namespace platform
