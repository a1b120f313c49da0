/*
 * Checks the settings store at two levels. The parameterised tests put the same questions to the
 * INI-backed store and the in-memory double, so that code tested with the double can expect the
 * same answers from the real one. The fixture tests then look at the files themselves under a
 * redirected configuration root: permissions, rewriting only on change, sharing between handles,
 * and what happens to damaged content. The damage tests also count Qt warnings through a temporary
 * message handler and collect the store's reports, which are handed out once and then forgotten.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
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
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores, as GoogleTest requires.
    std::string name;
    // Builds a fresh store for each test; the folder is used only by the kind that keeps a file.
    std::function<std::shared_ptr<basekit::UserDefaults>(const fs::path& folder)> make;
};

class UserDefaultsKinds : public ::testing::TestWithParam<Kind> {
protected:
    // Must stay declared before defaults, whose initialiser uses its path. The reverse order of
    // destruction also lets go of the store before the folder object.
    testsupport::TemporaryDirectory folder;
    std::shared_ptr<basekit::UserDefaults> defaults = GetParam().make(folder.path());
};

}  // namespace

TEST_P(UserDefaultsKinds, EachKindRoundTripsAndStaysApartFromTheOthers) {
    // A zero byte, a byte that is not valid UTF-8, a line break and an equals sign: values that
    // would break an INI line if written raw.
    const basekit::Bytes bytes = {std::byte{0}, std::byte{0xff}, std::byte{'\n'}, std::byte{'='}};
    defaults->setData(bytes, "data");
    // Text that spells a boolean must remain text, so boolean("text") below is nullopt and not
    // true.
    defaults->setString("true", "text");
    defaults->setBoolean(false, "flag");
    defaults->setString("", "empty");

    EXPECT_EQ(defaults->data("data"), bytes);
    EXPECT_EQ(defaults->string("text"), "true");
    EXPECT_EQ(defaults->boolean("flag"), false);
    EXPECT_EQ(defaults->string("empty"), "");

    // Asking for a key as another kind gives nullopt; values are not converted between kinds.
    EXPECT_EQ(defaults->string("data"), std::nullopt);
    EXPECT_EQ(defaults->boolean("text"), std::nullopt);
    EXPECT_EQ(defaults->data("text"), std::nullopt);
    EXPECT_EQ(defaults->string("flag"), std::nullopt);
    EXPECT_EQ(defaults->data("missing"), std::nullopt);
}

// A key holds one entry whatever its kind: after the boolean is written, the earlier text is gone
// rather than hidden beside it.
TEST_P(UserDefaultsKinds, ANewEntryReplacesTheKeysEntryOfAnyKindAndRemovalForgetsIt) {
    defaults->setString("text", "key");
    defaults->setBoolean(true, "key");
    EXPECT_EQ(defaults->boolean("key"), true);
    EXPECT_EQ(defaults->string("key"), std::nullopt);

    defaults->removeObject("key");
    EXPECT_EQ(defaults->boolean("key"), std::nullopt);
    defaults->removeObject("never-set");
}

// Each sample means something to QSettings or to INI syntax: a comma makes a list, @ByteArray(
// marks a serialised value, outer spaces are trimmed, and a semicolon can start a comment. The
// last one is two accented letters in UTF-8.
TEST_P(UserDefaultsKinds, TextsThatLookLikeOtherFormatsComeBackUnchanged) {
    for (const std::string text : {"a, b", "@ByteArray(x)", "  padded  ", "line\nbreak", "quote \" and ; semicolon",
                                   "\xc3\xa9t\xc3\xa9"}) {
        defaults->setString(text, "key");
        EXPECT_EQ(defaults->string("key"), text);
    }
}

// QSettings treats both slashes as group separators. The third key is what a percent escape of the
// first would look like, so escaping "/" without also escaping "%" would make the two collide. All
// three are written before any is read: in a collision, "group/key" would return "c" instead of
// "a".
TEST_P(UserDefaultsKinds, KeysWithGroupSeparatorsStayFlat) {
    defaults->setString("a", "group/key");
    defaults->setString("b", "group\\key");
    defaults->setString("c", "group%2Fkey");
    EXPECT_EQ(defaults->string("group/key"), "a");
    EXPECT_EQ(defaults->string("group\\key"), "b");
    EXPECT_EQ(defaults->string("group%2Fkey"), "c");
}

// The empty first argument leaves the instantiation without a prefix, so names end in /IniSuite or
// /InMemory.
INSTANTIATE_TEST_SUITE_P(
    , UserDefaultsKinds,
    ::testing::Values(Kind{"IniSuite",
                           [](const fs::path& folder) {
                               return std::make_shared<platform::UserDefaults>(folder / "suite.ini");
                           }},
                      Kind{"InMemory", [](const fs::path&) { return std::make_shared<basekit::InMemoryUserDefaults>(); }}),
    [](const auto& info) { return info.param.name; });

// Points the platform paths at a temporary root for the length of one test. The root member
// outlives TearDown, so the redirection is undone before that object is destroyed.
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
    // With a umask of 022 an ordinarily created file would come out as 0644, so the 0600 found
    // below has to be set by the store itself.
    basekit::UserDefaultsStorage storage(suite);
    storage.saveString("signed-in", "user");

    struct stat status {};
    ASSERT_EQ(::stat(suite->file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Start-up saves every stored value back as it read it: the file is rewritten only when its text
// would change, and it is made owner-only either way.
TEST_F(UserDefaultsFiles, AWriteOfWhatTheFileAlreadyHoldsLeavesTheFileInPlace) {
    const auto suite = platform::UserDefaults::suite("kept");
    suite->setString("ann", "user");
    suite->setBoolean(true, "firstTime");
    // The inode number tells whether the path still names the same file: replacing the file by a
    // new one changes it, while leaving it in place does not.
    const auto inode = [&] {
        struct stat status {};
        EXPECT_EQ(::stat(suite->file().c_str(), &status), 0);
        return status.st_ino;
    };
    const auto before = inode();
    // Loosens the mode so that the repeated writes have something to repair: they must bring back
    // 0600 without replacing the file.
    ASSERT_EQ(::chmod(suite->file().c_str(), 0644), 0);

    suite->setString("ann", "user");
    suite->setBoolean(true, "firstTime");
    // Removing a key that is not there changes no text either, so it must not cause a rewrite.
    suite->removeObject("neverStored");
    EXPECT_EQ(inode(), before) << "an unchanged value replaced the file";
    struct stat status {};
    ASSERT_EQ(::stat(suite->file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A change of kind with the same text, a new text, a removal: each is written.
    suite->setBoolean(false, "firstTime");
    EXPECT_NE(inode(), before);
    EXPECT_EQ(suite->boolean("firstTime"), false);
    suite->setString("bob", "user");
    EXPECT_EQ(suite->string("user"), "bob");
    suite->removeObject("user");
    EXPECT_EQ(suite->string("user"), std::nullopt);
    EXPECT_EQ(platform::UserDefaults::suite("kept")->boolean("firstTime"), false);
}

// A refused name gives a null handle rather than an exception, so callers have to test the result.
// Names such as "../escape" would otherwise lead out of the config folder.
TEST_F(UserDefaultsFiles, SuiteNamesThatAreNotPlainFileNamesAreRefused) {
    EXPECT_FALSE(platform::UserDefaults::suite(""));
    EXPECT_FALSE(platform::UserDefaults::suite(".."));
    EXPECT_FALSE(platform::UserDefaults::suite("../escape"));
    EXPECT_TRUE(platform::UserDefaults::standard());
}

// Reads and writes alternate between the handles after both have been used, so a handle that kept
// answering from its own earlier read would return a stale value.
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

// Four threads with a handle each write ten keys of their own to one file, 40 entries in all. If
// two handles read the same state and each wrote it back with its own addition, one addition would
// vanish and its key would be missing below.
TEST_F(UserDefaultsFiles, ConcurrentWritersThroughSeparateHandlesLoseNothing) {
    constexpr int threads = 4;
    constexpr int writesEach = 10;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running. Thread 2 writes "k2-7" with the value "7", for example.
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

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry state. Each
// test that uses it sets it to 0 before installing the handler.
int defaultsWarnings = 0;

// While installed it takes the place of the previous handler, so messages of other types are
// neither counted nor printed.
void countDefaultsWarning(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtWarningMsg) ++defaultsWarnings;
}

// Returns the content without translation or skipped whitespace. A file that cannot be opened
// reads as empty text.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

namespace {

// The string keeps its full length, embedded NULs included, so damaged content can be compared
// byte for byte.
std::string fileBytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A settings file this version cannot read at all, or something that is not a settings file at its
// path: it is moved aside whole (never dropped), told once, and the suite starts empty and saves
// again. Each damage is made here: UTF-16 text, random bytes, a NUL in otherwise good text, a
// folder (with something in it), a link.
TEST_F(UserDefaultsFiles, AnUnreadableSettingsFileIsKeptAsideAndTheSuiteStillSaves) {
    // A little-endian byte order mark, then each ASCII character followed by a zero byte: the 22
    // characters below become 46 bytes in total.
    std::string utf16 = "\xff\xfe";
    for (const char c : std::string("[General]\nkept=text:a\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    std::string random;
    // A fixed seed makes the bytes the same on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps, and each step contributes its top eight bits.
    std::uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1664525u + 1013904223u;
        random += static_cast<char>(state >> 24);
    }
    // damage receives the path where the suite expects its file; checkKept receives the path the
    // damaged thing was moved to.
    struct Row {
        const char* label;
        std::function<void(const fs::path&)> damage;
        std::function<void(const fs::path&)> checkKept;
    };
    const auto keptBytes = [](const std::string& bytes) {
        // Copies the bytes into the returned check, which runs long after the argument may have
        // gone; the NUL row passes a temporary.
        return [bytes](const fs::path& aside) { EXPECT_EQ(fileBytesOf(aside), bytes); };
    };
    // The NUL row states its length because a string built from the literal alone would stop at
    // the NUL. Its 20 bytes are ten for the header line, eight for k=text:a, the NUL and the b.
    const std::vector<Row> rows = {
        {"UTF-16", [&](const fs::path& file) { std::ofstream(file, std::ios::binary) << utf16; }, keptBytes(utf16)},
        {"random bytes", [&](const fs::path& file) { std::ofstream(file, std::ios::binary) << random; }, keptBytes(random)},
        {"a NUL", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string("[General]\nk=text:a\0b\n", 20); },
         keptBytes(std::string("[General]\nk=text:a\0b\n", 20))},
        {"a folder",
         [](const fs::path& file) {
             // The folder takes the file's own path and is not empty, so it can only be kept by
             // moving it with its content.
             fs::create_directories(file);
             std::ofstream(file / "inside") << "kept";
         },
         [](const fs::path& aside) { EXPECT_EQ(fileBytesOf(aside / "inside"), "kept"); }},
        {"a link",
         [this](const fs::path& file) {
             // The target lies outside the suite's path. The link itself has to move, and what it
             // points to must stay as it was.
             std::ofstream(root.path() / "target") << "elsewhere";
             fs::create_symlink(root.path() / "target", file);
         },
         [this](const fs::path& aside) {
             EXPECT_TRUE(fs::is_symlink(aside));
             EXPECT_EQ(fileBytesOf(root.path() / "target"), "elsewhere");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        (void)platform::UserDefaults::takeReports();
        // The label is part of the suite name, so each row has its own file and its first copy
        // gets the plain .unreadable suffix.
        const auto suite = platform::UserDefaults::suite(std::string("damaged-") + row.label);
        fs::create_directories(suite->file().parent_path());
        row.damage(suite->file());

        defaultsWarnings = 0;
        const auto previous = qInstallMessageHandler(countDefaultsWarning);
        // This first access meets the damage. The suite then counts as empty, so even the UTF-16
        // text that spells a "kept" entry gives nothing.
        EXPECT_EQ(suite->string("kept"), std::nullopt);
        EXPECT_NO_THROW(suite->setString("new", "added"));
        EXPECT_EQ(suite->string("added"), "new");
        // The checks since the handler was installed are EXPECT ones, so a failed check still gets
        // here and later tests have the old handler back.
        qInstallMessageHandler(previous);
        // One warning for the read, the write and the second read together: once the damage is
        // moved aside, later calls find a good file.
        EXPECT_EQ(defaultsWarnings, 1);

        const fs::path aside = suite->file().native() + ".unreadable";
        // symlink_status looks at the entry itself, so a moved link counts as present whatever has
        // become of its target.
        ASSERT_TRUE(fs::exists(fs::symlink_status(aside)));
        row.checkKept(aside);
        const auto reports = platform::UserDefaults::takeReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports.front().find(aside.string()), std::string::npos);
        // Taking the reports empties the list, so the same damage is not told twice.
        EXPECT_TRUE(platform::UserDefaults::takeReports().empty());
    }
}

// Damage again and again: every copy keeps a name of its own, and when no name is left the file is
// neither read over nor written over.
TEST_F(UserDefaultsFiles, KeptAsideCopiesNeverReplaceEachOther) {
    const auto suite = platform::UserDefaults::suite("again");
    fs::create_directories(suite->file().parent_path());
    // Each round damages the file again, and the write that follows moves it aside and leaves a
    // good one. The first copy takes .unreadable, the second finds that name in use and takes
    // .unreadable.2, the third .unreadable.3.
    for (int round = 1; round <= 3; ++round) {
        std::ofstream(suite->file(), std::ios::binary) << std::string("\xff\xfe", 2) << round;
        suite->setString("v", "k");
    }
    // The literal is split because a hex escape takes in every hex digit after it: joined up,
    // \xfe1 would be a single escape.
    EXPECT_EQ(fileBytesOf(suite->file().native() + ".unreadable"), "\xff\xfe" "1");
    EXPECT_EQ(fileBytesOf(suite->file().native() + ".unreadable.2"), "\xff\xfe" "2");
    EXPECT_EQ(fileBytesOf(suite->file().native() + ".unreadable.3"), "\xff\xfe" "3");

    // Rounds one to three used the first three names; filling 4 to 16 leaves none for the next
    // copy.
    for (int number = 4; number <= 16; ++number) {
        std::ofstream(suite->file().native() + ".unreadable." + std::to_string(number)) << "taken";
    }
    std::ofstream(suite->file(), std::ios::binary) << "\xff\xfe" "last";
    // With nowhere to keep the damaged file, both reading and writing throw, and the file must
    // still hold its bytes afterwards.
    EXPECT_THROW((void)suite->string("k"), basekit::StorageUnavailableError);
    EXPECT_THROW(suite->setString("v", "k"), basekit::StorageUnavailableError);
    EXPECT_EQ(fileBytesOf(suite->file()), "\xff\xfe" "last");
    (void)platform::UserDefaults::takeReports();
}


// Lines QSettings cannot parse, written by hand or by another program: the good entries stay
// readable, writes succeed and drop the bad line once the file is copied aside, and it is reported
// exactly once.
TEST_F(UserDefaultsFiles, AMalformedLineIsDroppedWithOneLogLineAndNeverFailsWrites) {
    // Three kinds of damage: a stray line between good entries, a section header without its
    // closing bracket, and a stray line ahead of the header. "kept" must be readable in all three.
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
        // Read twice on purpose: the bad line is still in the file at this point, but the second
        // read must not warn again.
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
        // The file as it was, bad line and all, is kept beside it before the write dropped the line.
        const auto reports = platform::UserDefaults::takeReports();
        ASSERT_EQ(reports.size(), 1u);
        // The report ends in " as ", the path of the copy and one closing character. Adding 4
        // skips " as ", and the next line cuts the last character off.
        const auto kept = reports.front().substr(reports.front().rfind(" as ") + 4);
        EXPECT_EQ(fileText(kept.substr(0, kept.size() - 1)), text);
        fs::remove(suite->file());
    }
}

TEST_F(UserDefaultsFiles, EmptyKeysAndTextThatIsNotUtf8AreRefusedAndStoreNothing) {
    const auto suite = platform::UserDefaults::suite("refusals");
    suite->setString("kept", "key");
    // A snapshot of the whole file: comparing it after the refusals shows that none of them wrote
    // anything, not even a harmless rewrite with other text.
    const std::string before = fileText(suite->file());
    const std::string broken = "caf\xe9";  // Latin-1, not UTF-8
    struct Row {
        const char* label;
        std::function<void()> write;
    };
    // Bad text is aimed at the existing "key", so a write that got through would replace "kept".
    // "\xc3" announces a second byte that never comes, and ED A0 80 would encode U+D800, a
    // surrogate, which UTF-8 does not allow.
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
    // Reading with a key that writes refuse does not throw; since nothing can be stored under it,
    // the answer is simply absent.
    EXPECT_EQ(suite->string(""), std::nullopt);
    EXPECT_EQ(suite->string(broken), std::nullopt);
}

// Keys the INI format treats specially: each write either comes back exactly or fails loudly.
TEST_F(UserDefaultsFiles, EveryKeyThatWriteAcceptsReadsBackUnchanged) {
    const auto suite = platform::UserDefaults::suite("keys");
    // The keys share one suite, so earlier entries stay in the file while later ones are added.
    // Each value contains its key, which exposes an entry that comes back under the wrong one.
    for (const std::string key : {" padded ", "a=b", ";comment", "#hash", "[section]", "tab\there", "line\nbreak",
                                  "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "General/key", "%", "\"quoted\""}) {
        SCOPED_TRACE(key);
        try {
            // A refusal is acceptable only as StorageUnavailableError and only if the key then
            // reads as absent; any other exception fails the test.
            suite->setString("value of " + key, key);
        } catch (const basekit::StorageUnavailableError&) {
            EXPECT_EQ(suite->string(key), std::nullopt);
            continue;
        }
        EXPECT_EQ(suite->string(key), "value of " + key);
    }
}
