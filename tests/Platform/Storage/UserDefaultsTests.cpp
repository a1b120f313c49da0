#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QtGlobal>

#include "BaseKit/EncodingError.h"
#include "BaseKit/InMemoryUserDefaults.h"
#include "BaseKit/StorageUnavailableError.h"
#include "BaseKit/UserDefaultsStorage.h"
#include "Platform/PlatformPaths.h"
#include "Platform/Storage/UserDefaults.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;
using basekit::toBytes;

namespace {

// The INI suites and the in-memory double answer the same questions the same way.
struct Kind {
    std::string name;
    std::function<std::shared_ptr<basekit::UserDefaults>(const fs::path& folder)> make;
};

class UserDefaultsKinds : public ::testing::TestWithParam<Kind> {
protected:
    testsupport::TemporaryDirectory folder;
    std::shared_ptr<basekit::UserDefaults> defaults = GetParam().make(folder.path());
};

}  // namespace

TEST_P(UserDefaultsKinds, EachKindRoundTripsAndStaysApartFromTheOthers) {
    const basekit::Bytes bytes = {std::byte{0}, std::byte{0xff}, std::byte{'\n'}, std::byte{'='}};
    defaults->setData(bytes, "data");
    defaults->setString("true", "text");
    defaults->setBoolean(false, "flag");
    defaults->setString("", "empty");

    EXPECT_EQ(defaults->data("data"), bytes);
    EXPECT_EQ(defaults->string("text"), "true");
    EXPECT_EQ(defaults->boolean("flag"), false);
    EXPECT_EQ(defaults->string("empty"), "");

    EXPECT_EQ(defaults->string("data"), std::nullopt);
    EXPECT_EQ(defaults->boolean("text"), std::nullopt);
    EXPECT_EQ(defaults->data("text"), std::nullopt);
    EXPECT_EQ(defaults->string("flag"), std::nullopt);
    EXPECT_EQ(defaults->data("missing"), std::nullopt);
}

TEST_P(UserDefaultsKinds, ANewEntryReplacesTheKeysEntryOfAnyKindAndRemovalForgetsIt) {
    defaults->setString("text", "key");
    defaults->setBoolean(true, "key");
    EXPECT_EQ(defaults->boolean("key"), true);
    EXPECT_EQ(defaults->string("key"), std::nullopt);

    defaults->removeObject("key");
    EXPECT_EQ(defaults->boolean("key"), std::nullopt);
    defaults->removeObject("never-set");
}

TEST_P(UserDefaultsKinds, TextsThatLookLikeOtherFormatsComeBackUnchanged) {
    for (const std::string text : {"a, b", "@ByteArray(x)", "  padded  ", "line\nbreak", "quote \" and ; semicolon",
                                   "\xc3\xa9t\xc3\xa9"}) {
        defaults->setString(text, "key");
        EXPECT_EQ(defaults->string("key"), text);
    }
}

TEST_P(UserDefaultsKinds, KeysWithGroupSeparatorsStayFlat) {
    defaults->setString("a", "group/key");
    defaults->setString("b", "group\\key");
    defaults->setString("c", "group%2Fkey");
    EXPECT_EQ(defaults->string("group/key"), "a");
    EXPECT_EQ(defaults->string("group\\key"), "b");
    EXPECT_EQ(defaults->string("group%2Fkey"), "c");
}

INSTANTIATE_TEST_SUITE_P(
    , UserDefaultsKinds,
    ::testing::Values(Kind{"IniSuite",
                           [](const fs::path& folder) {
                               return std::make_shared<platform::UserDefaults>(folder / "suite.ini");
                           }},
                      Kind{"InMemory", [](const fs::path&) { return std::make_shared<basekit::InMemoryUserDefaults>(); }}),
    [](const auto& info) { return info.param.name; });

class UserDefaultsFiles : public ::testing::Test {
protected:
    void SetUp() override { platform::PlatformPaths::redirectForTesting(root.path()); }
    void TearDown() override { platform::PlatformPaths::resetRedirection(); }

    testsupport::TemporaryDirectory root;
};

TEST_F(UserDefaultsFiles, TheApplicationGroupSuiteIsAnOwnerOnlyFileInTheConfigFolder) {
    const auto suite = platform::UserDefaults::suite(platform::UserDefaults::applicationGroupSuite);
    ASSERT_TRUE(suite);
    EXPECT_EQ(suite->file(), platform::PlatformPaths::configHome() / "ZK4WQP8N2H.Tessaloom.ini");

    ::umask(022);
    basekit::UserDefaultsStorage storage(suite);
    storage.saveString("signed-in", "user");

    struct stat status {};
    ASSERT_EQ(::stat(suite->file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(UserDefaultsFiles, SuiteNamesThatAreNotPlainFileNamesAreRefused) {
    EXPECT_FALSE(platform::UserDefaults::suite(""));
    EXPECT_FALSE(platform::UserDefaults::suite(".."));
    EXPECT_FALSE(platform::UserDefaults::suite("../escape"));
    EXPECT_TRUE(platform::UserDefaults::standard());
}

TEST_F(UserDefaultsFiles, TwoHandlesOnOneSuiteSeeEachOthersWrites) {
    const auto first = platform::UserDefaults::suite("shared");
    const auto second = platform::UserDefaults::suite("shared");
    first->setString("one", "key");
    EXPECT_EQ(second->string("key"), "one");
    second->setBoolean(true, "key");
    EXPECT_EQ(first->boolean("key"), true);
    second->removeObject("key");
    EXPECT_EQ(first->boolean("key"), std::nullopt);
}

TEST_F(UserDefaultsFiles, ConcurrentWritersThroughSeparateHandlesLoseNothing) {
    constexpr int threads = 4;
    constexpr int writesEach = 10;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            const auto handle = platform::UserDefaults::suite("busy");
            for (int i = 0; i < writesEach; ++i) {
                handle->setString(std::to_string(i), "k" + std::to_string(t) + "-" + std::to_string(i));
            }
        });
    }
    for (auto& writer : writers) writer.join();

    const auto reader = platform::UserDefaults::suite("busy");
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < writesEach; ++i) {
            EXPECT_EQ(reader->string("k" + std::to_string(t) + "-" + std::to_string(i)), std::to_string(i));
        }
    }
}

TEST_F(UserDefaultsFiles, ASuiteWhosePathIsAFolderIsUnavailableForReadsAndWrites) {
    const auto suite = platform::UserDefaults::suite("folder");
    fs::create_directories(suite->file());

    EXPECT_THROW((void)suite->string("key"), basekit::StorageUnavailableError);
    EXPECT_THROW(suite->setString("value", "key"), basekit::StorageUnavailableError);
    EXPECT_THROW(suite->removeObject("key"), basekit::StorageUnavailableError);
    EXPECT_TRUE(fs::is_directory(suite->file()));
}

namespace {

int defaultsWarnings = 0;

void countDefaultsWarning(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtWarningMsg) ++defaultsWarnings;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Lines QSettings cannot parse, written by hand or by another program: the good entries stay
// readable, writes succeed and drop the bad line, and it is reported exactly once.
TEST_F(UserDefaultsFiles, AMalformedLineIsDroppedWithOneLogLineAndNeverFailsWrites) {
    const std::vector<std::string> files = {
        "[General]\nkept=text:a\ngarbage line\nother=text:b\n",
        "[General\nkept=text:a\n",
        "orphan\n[General]\nkept=text:a\n",
    };
    for (const auto& text : files) {
        SCOPED_TRACE(text);
        const auto suite = platform::UserDefaults::suite("malformed");
        fs::create_directories(suite->file().parent_path());
        std::ofstream(suite->file(), std::ios::binary) << text;
        defaultsWarnings = 0;
        const auto previous = qInstallMessageHandler(countDefaultsWarning);
        EXPECT_EQ(suite->string("kept"), "a");
        EXPECT_EQ(suite->string("kept"), "a");
        EXPECT_NO_THROW(suite->setString("new", "added"));
        EXPECT_NO_THROW(suite->setBoolean(true, "flag"));
        qInstallMessageHandler(previous);
        EXPECT_EQ(defaultsWarnings, 1);
        EXPECT_EQ(suite->string("kept"), "a");
        EXPECT_EQ(suite->string("added"), "new");
        EXPECT_EQ(suite->boolean("flag"), true);
        EXPECT_EQ(fileText(suite->file()).find("garbage"), std::string::npos);
        EXPECT_EQ(fileText(suite->file()).find("orphan"), std::string::npos);
        fs::remove(suite->file());
    }
}

TEST_F(UserDefaultsFiles, EmptyKeysAndTextThatIsNotUtf8AreRefusedAndStoreNothing) {
    const auto suite = platform::UserDefaults::suite("refusals");
    suite->setString("kept", "key");
    const std::string before = fileText(suite->file());
    const std::string broken = "caf\xe9";  // Latin-1, not UTF-8
    struct Row {
        const char* label;
        std::function<void()> write;
    };
    const std::vector<Row> rows = {
        {"empty key, text", [&] { suite->setString("x", ""); }},
        {"empty key, data", [&] { suite->setData(toBytes("x"), ""); }},
        {"empty key, flag", [&] { suite->setBoolean(true, ""); }},
        {"empty key, removal", [&] { suite->removeObject(""); }},
        {"key not UTF-8", [&] { suite->setString("x", broken); }},
        {"text not UTF-8", [&] { suite->setString(broken, "key"); }},
        {"truncated sequence", [&] { suite->setString("\xc3", "key"); }},
        {"surrogate", [&] { suite->setString("\xed\xa0\x80", "key"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_THROW(row.write(), basekit::EncodingError);
    }
    EXPECT_EQ(fileText(suite->file()), before);
    EXPECT_EQ(suite->string("key"), "kept");
    EXPECT_EQ(suite->string(""), std::nullopt);
    EXPECT_EQ(suite->string(broken), std::nullopt);
}

// Keys the INI format treats specially: each write either comes back exactly or fails loudly.
TEST_F(UserDefaultsFiles, EveryKeyThatWriteAcceptsReadsBackUnchanged) {
    const auto suite = platform::UserDefaults::suite("keys");
    for (const std::string key : {" padded ", "a=b", ";comment", "#hash", "[section]", "tab\there", "line\nbreak",
                                  "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "General/key", "%", "\"quoted\""}) {
        SCOPED_TRACE(key);
        try {
            suite->setString("value of " + key, key);
        } catch (const basekit::StorageUnavailableError&) {
            EXPECT_EQ(suite->string(key), std::nullopt);
            continue;
        }
        EXPECT_EQ(suite->string(key), "value of " + key);
    }
}
