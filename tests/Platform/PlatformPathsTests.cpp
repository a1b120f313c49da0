/*
 * Checks how folders are worked out from the environment, the bundle identifier and the user
 * directories file. All of these inputs except the file are state of the whole process, so the
 * fixture clears the variables and sets a known identifier before each test and undoes it
 * afterwards. The tests then point the variables into a temporary folder and compare paths. Some
 * ask twice with a change in between, so an answer kept from the first call would fail them.
 */
#include "Platform/PlatformPaths.h"

#include "Platform/BundleInfo.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::BundleInfo;
using platform::InfoValue;
using platform::PlatformPaths;

// Every variable a test sets has to be listed here, since only these are saved, cleared and
// restored. One left out would let the user's own setting into the test and the test's value out
// of it.
const char* const variables[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME",
                                 "TMPDIR"};

class PlatformPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : variables) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv. A
            // variable that was not set is kept as nullopt, so TearDown unsets it again and does
            // not leave it behind as an empty one.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
            ::unsetenv(name);
        }
        useIdentifier("com.example.Paths");
    }

    void TearDown() override {
        PlatformPaths::resetRedirection();
        BundleInfo::resetMain();
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    // Replaces the main bundle by one that holds only this identifier, which becomes the last part
    // of the data, cache and state folders.
    static void useIdentifier(const std::string& identifier) {
        BundleInfo::setMain(BundleInfo({{"CFBundleIdentifier", InfoValue(identifier)}}));
    }

    static void set(const char* name, const fs::path& value) { ::setenv(name, value.c_str(), 1); }

    // Built before SetUp clears TMPDIR and destroyed after TearDown has restored it.
    testsupport::TemporaryDirectory folder_;
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(PlatformPathsTest, RedirectionPutsEveryRootUnderOneFolder) {
    // Real variables must not leak through a redirection.
    set("HOME", "/nonexistent/home");
    set("XDG_DATA_HOME", "/nonexistent/data");
    set("TMPDIR", "/nonexistent/tmp");
    const fs::path root = folder_.path();
    PlatformPaths::redirectForTesting(root);

    EXPECT_EQ(PlatformPaths::home(), root / "home");
    EXPECT_EQ(PlatformPaths::applicationSupport(), root / "data" / "com.example.Paths");
    EXPECT_EQ(PlatformPaths::caches(), root / "cache" / "com.example.Paths");
    EXPECT_EQ(PlatformPaths::logs(), root / "state" / "com.example.Paths");
    EXPECT_EQ(PlatformPaths::configHome(), root / "config");
    EXPECT_EQ(PlatformPaths::movies(), root / "Movies");
    EXPECT_EQ(PlatformPaths::documents(), root / "Documents");
    EXPECT_EQ(PlatformPaths::temporary(), root / "tmp");
    // Nothing in the test creates these two folders, so the platform code has to do it.
    EXPECT_TRUE(fs::is_directory(PlatformPaths::home()));
    EXPECT_TRUE(fs::is_directory(PlatformPaths::temporary()));

    PlatformPaths::resetRedirection();
    EXPECT_EQ(PlatformPaths::home(), "/nonexistent/home");
    EXPECT_EQ(PlatformPaths::applicationSupport(), "/nonexistent/data/com.example.Paths");
}

TEST_F(PlatformPathsTest, FollowsTheXdgVariables) {
    const fs::path root = folder_.path();
    set("HOME", root / "home");
    set("XDG_DATA_HOME", root / "xdg-data");
    set("XDG_CACHE_HOME", root / "xdg-cache");
    set("XDG_STATE_HOME", root / "xdg-state");
    set("XDG_CONFIG_HOME", root / "xdg-config");
    set("TMPDIR", root / "xdg-tmp");
    fs::create_directories(root / "xdg-tmp");

    EXPECT_EQ(PlatformPaths::home(), root / "home");
    EXPECT_EQ(PlatformPaths::applicationSupport(), root / "xdg-data" / "com.example.Paths");
    EXPECT_EQ(PlatformPaths::caches(), root / "xdg-cache" / "com.example.Paths");
    EXPECT_EQ(PlatformPaths::logs(), root / "xdg-state" / "com.example.Paths");
    EXPECT_EQ(PlatformPaths::configHome(), root / "xdg-config");
    EXPECT_EQ(PlatformPaths::temporary(), root / "xdg-tmp");
}

// A relative path for data does not count, and state and config have no variable at all. Each
// falls back to its own default below HOME; config is the bare root, without the identifier.
TEST_F(PlatformPathsTest, UnsetOrRelativeXdgVariablesFallBackToTheHomeFolder) {
    const fs::path home = folder_.path() / "home";
    set("HOME", home);
    set("XDG_DATA_HOME", "relative/data");
    set("XDG_CACHE_HOME", "");

    EXPECT_EQ(PlatformPaths::applicationSupport(), home / ".local" / "share" / "com.example.Paths");
    EXPECT_EQ(PlatformPaths::caches(), home / ".cache" / "com.example.Paths");
    EXPECT_EQ(PlatformPaths::logs(), home / ".local" / "state" / "com.example.Paths");
    EXPECT_EQ(PlatformPaths::configHome(), home / ".config");
}

TEST_F(PlatformPathsTest, MoviesFollowsTheUserDirectoriesFile) {
    const fs::path home = folder_.path() / "home";
    const fs::path config = folder_.path() / "config";
    fs::create_directories(home);
    fs::create_directories(config);
    set("HOME", home);
    set("XDG_CONFIG_HOME", config);
    EXPECT_EQ(PlatformPaths::movies(), home / "Videos");

    // $HOME stands in the file literally and has to be expanded, which gives home/Clips. The
    // stream is a temporary that closes at the end of the statement, so the line is on disk before
    // the next lookup.
    std::ofstream(config / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"$HOME/Clips\"\n";
    EXPECT_EQ(PlatformPaths::movies(), home / "Clips");
}

TEST_F(PlatformPathsTest, DocumentsFollowsTheUserDirectoriesFile) {
    const fs::path home = folder_.path() / "home";
    const fs::path config = folder_.path() / "config";
    fs::create_directories(home);
    fs::create_directories(config);
    set("HOME", home);
    set("XDG_CONFIG_HOME", config);
    EXPECT_EQ(PlatformPaths::documents(), home / "Documents");

    std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    EXPECT_EQ(PlatformPaths::documents(), home / "Papers");
}

TEST_F(PlatformPathsTest, NoIdentifierOrAnUnsafeOneGivesNoApplicationFolders) {
    set("HOME", folder_.path());
    // The identifier becomes a folder name, so one that leads out of its root is refused with an
    // empty path. Joined to /data, ".." would give / and "com.example/../../escape" would give
    // /escape, while "." would give the shared root itself.
    for (const char* identifier : {"", "..", ".", "com.example/../../escape"}) {
        SCOPED_TRACE(identifier);
        useIdentifier(identifier);
        EXPECT_TRUE(PlatformPaths::applicationSupport().empty());
        EXPECT_TRUE(PlatformPaths::caches().empty());
        EXPECT_TRUE(PlatformPaths::logs().empty());
    }
    // A bundle without any identifier is treated like a refused one. dataHome does not depend on
    // the identifier, so it still answers.
    BundleInfo::setMain(BundleInfo());
    EXPECT_TRUE(PlatformPaths::applicationSupport().empty());
    EXPECT_EQ(PlatformPaths::dataHome(), folder_.path() / ".local" / "share");
}

}  // namespace
