/*
 * Checks how a cached value is read from, saved to and removed from its file, using real files in
 * a temporary folder. The fixture swaps time and background work for a manual clock and executor,
 * so a delayed save happens when a test calls advance(). A recording file manager counts writes
 * and can make them fail. A typical test changes the value, advances the clock and then looks at
 * the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "Platform/PlatformPaths.h"
#include "Unaflow/persistence/Cached.h"
#include "Unaflow/persistence/FileCache.h"
#include "Unaflow/persistence/FileManager.h"
#include "UnaflowCore/runtime/GlobalQueue.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/Timer.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::PlatformPaths;

// The real file system, counting writes, and failing them while `failWrites` is set.
class RecordingFileManager final : public unaflow::FileManager {
public:
    std::atomic<int> writes{0};
    std::atomic<bool> failWrites{false};

    void write(const fs::path& file, std::string_view bytes) override {
        // Counted before the failure check, so a refused write counts too.
        ++writes;
        if (failWrites) {
            throw fs::filesystem_error("write", file, std::make_error_code(std::errc::no_space_on_device));
        }
        // The qualified name reaches the base version; without it the call would recurse.
        FileManager::write(file, bytes);
    }
};

struct Increment {
    friend bool operator==(const Increment&, const Increment&) = default;
};
// Neither an action Tally counts nor a Tally itself, so it can stand for a part of the wrong type.
struct Other {
    friend bool operator==(const Other&, const Other&) = default;
};

// A small reducer with a JSON form, which lets it be cached. The friend functions are found
// through the argument's type, and a missing "count" throws on reading.
struct Tally {
    int count = 0;
    void reduce(const unaflow::AnyAction& action) {
        if (action.is<Increment>()) ++count;
    }
    friend bool operator==(const Tally&, const Tally&) = default;
    friend void to_json(nlohmann::json& json, const Tally& tally) { json = nlohmann::json{{"count", tally.count}}; }
    friend void from_json(const nlohmann::json& json, Tally& tally) { json.at("count").get_to(tally.count); }
};

class CachedTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the folder exists by the time paths are
    // redirected to it.
    CachedTest() { PlatformPaths::redirectForTesting(folder.path()); }
    // Runs before the members are destroyed, so the redirection ends while the folder is still
    // there.
    ~CachedTest() override { PlatformPaths::resetRedirection(); }

    fs::path stored(const std::string& key) const { return folder.path() / "Documents" / "StateData" / key; }
    std::string contents(const std::string& key) const {
        std::ifstream file(stored(key));
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    void store(const std::string& key, const std::string& text) const {
        // An output stream does not create missing folders, so they are made first.
        fs::create_directories(stored(key).parent_path());
        std::ofstream(stored(key)) << text;
    }
    // Time moves first and the pool is drained after it, so work that has just become due is
    // finished on return.
    void advance(std::chrono::milliseconds step) {
        clock->advance(step);
        pool->drain();
    }
    unaflow::FileCache cache(const std::string& key) { return unaflow::FileCache(key, files); }

    testsupport::TemporaryDirectory folder;
    std::shared_ptr<unaflow::ManualClock> clock = std::make_shared<unaflow::ManualClock>();
    std::shared_ptr<unaflow::ManualExecutor> pool = std::make_shared<unaflow::ManualExecutor>();
    // Must stay below clock and pool: members are initialised in declaration order, and this one
    // is built from both.
    unaflow::ScopedGlobalQueue global{pool, unaflow::Timer::create(clock)};
    std::shared_ptr<RecordingFileManager> files = std::make_shared<RecordingFileManager>();
};

TEST_F(CachedTest, AMissingFileGivesTheDefaultAndNothingIsWrittenBeforeAChange) {
    unaflow::Cached<int> value("count", 7, 1.0, cache("count"));
    EXPECT_EQ(value.wrappedValue(), 7);
    advance(5s);
    EXPECT_FALSE(fs::exists(stored("count")));
    EXPECT_EQ(files->writes, 0);
}

TEST_F(CachedTest, TwoQuickChangesAreWrittenOnceWithTheSecondValueAfterTheInterval) {
    unaflow::Cached<int> value("count", 0, 1.0, cache("count"));
    value.setWrappedValue(1);
    advance(100ms);
    value.modify([](int& v) { v = 2; });
    // The second change restarts the wait. Changes at 0 and 100 ms with a 1 s interval mean
    // nothing is written at 1099 ms, and one write holding 2 happens at 1100 ms.
    advance(999ms);
    EXPECT_EQ(files->writes, 0);
    advance(1ms);
    EXPECT_EQ(files->writes, 1);
    EXPECT_EQ(contents("count"), "2");
    EXPECT_EQ(fs::directory_iterator(stored("count").parent_path())->path().filename(), "count");

    unaflow::Cached<int> reloaded("count", 0, 1.0, cache("count"));
    EXPECT_EQ(reloaded.wrappedValue(), 2);
}

TEST_F(CachedTest, ResetRemovesTheFileAtOnceAndSavesTheDefaultAfterTheInterval) {
    // Stored text is JSON, so the quotes belong to the file's contents.
    store("name", "\"stored\"");
    unaflow::Cached<std::string> value("name", "default", 1.0, cache("name"));
    EXPECT_EQ(value.wrappedValue(), "stored");
    value.reset();
    // Checked before the clock moves, so the removal cannot depend on the interval.
    EXPECT_FALSE(fs::exists(stored("name")));
    EXPECT_EQ(value.wrappedValue(), "default");
    advance(1s);
    EXPECT_EQ(contents("name"), "\"default\"");
}

TEST_F(CachedTest, AnUndecodableFileGivesTheDefault) {
    // Covers text that is not JSON, JSON of another type, and an empty file.
    for (const char* text : {"not json", "\"a text, not a number\"", ""}) {
        store("count", text);
        unaflow::Cached<int> value("count", 3, 1.0, cache("count"));
        EXPECT_EQ(value.wrappedValue(), 3) << text;
    }
}

TEST_F(CachedTest, AFailedWritePrintsOneLineKeepsTheValueAndTheNextChangeTriesAgain) {
    unaflow::Cached<int> value("count", 0, 1.0, cache("count"));
    files->failWrites = true;
    value.setWrappedValue(5);
    ::testing::internal::CaptureStdout();
    advance(1s);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("count"), std::string::npos) << printed;
    // A failed save loses nothing in memory, although no file exists.
    EXPECT_EQ(value.wrappedValue(), 5);
    EXPECT_FALSE(fs::exists(stored("count")));

    files->failWrites = false;
    value.setWrappedValue(6);
    advance(1s);
    EXPECT_EQ(contents("count"), "6");
}

TEST_F(CachedTest, StandsInTheStateForAPartAndDropsPartsOfAnotherType) {
    static_assert(unaflow::WrappedReducer<unaflow::Cached<Tally>>);
    unaflow::Cached<Tally> tally("tally", Tally{}, 1.0, cache("tally"));
    // The part is not a Tally, so it is dropped and schedules no save, even after twice the
    // interval.
    tally.setReducer(Other{});
    advance(2s);
    EXPECT_EQ(files->writes, 0);

    tally.reduce(Increment{});
    tally.reduce(Increment{});
    EXPECT_EQ(tally.wrappedValue().count, 2);
    advance(1s);
    EXPECT_EQ(contents("tally"), R"({"count":2})");
}

TEST_F(CachedTest, EqualityIgnoresTheStorage) {
    unaflow::Cached<int> a("k", 1, 1.0, cache("k"));
    // Same key, value and interval but another folder name, and still equal.
    unaflow::Cached<int> b("k", 1, 1.0, unaflow::FileCache("k", files, "Elsewhere"));
    EXPECT_EQ(a, b);
    b.setWrappedValue(2);
    EXPECT_NE(a, b);
    // The interval does take part in the comparison, unlike the storage.
    unaflow::Cached<int> otherInterval("k", 1, 2.0, cache("k"));
    EXPECT_NE(a, otherInterval);
}

TEST_F(CachedTest, TheFileCacheUsesItsKeyAsLabelAndFileName) {
    unaflow::FileCache file("settings.json");
    EXPECT_EQ(file.queue->label(), "settings.json");
    EXPECT_FALSE(file.queue->isSerial());
    EXPECT_EQ(file.fileURL(), folder.path() / "Documents" / "StateData" / "settings.json");
    file.remove();  // no file: ignored
}

}  // namespace
