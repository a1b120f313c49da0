/*
 * Installs the two title templates below a temporary directory and checks which files and stored
 * versions remain after a first run, a repeated run and several failures. The fixture supplies the
 * resources, the defaults store and the counters that the environment's callbacks use. A test
 * prepares the state of an earlier run with leave, calls install and then reads files, versions
 * and counters. The template at place 0 is handled before the one at place 1 and an error ends the
 * run, so the failure tests also look at what became of the second template.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "BaseKit/InMemoryUserDefaults.h"
#include "Modules/Root/TitleTemplateInstaller.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "tests/Platform/FatalStop.h"
#include "tests/support/DiskFullAfter.h"
#include "tests/support/TemporaryDirectory.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using Installer = TitleTemplateInstaller;

// A file that cannot be opened reads as an empty text, so a missing file shows up as a failed
// comparison with the expected text.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parent folders are created first because an output stream does not create them. The
// temporary stream is closed at the end of its statement, so the text is written out before the
// function returns.
void putFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class TitleTemplateInstallerTest : public ::testing::Test {
protected:
    // Has to come before the first use of templatesFolder, whose result depends on this
    // redirection; otherwise the tests would work in the user's own folders.
    void SetUp() override { platform::PlatformPaths::redirectForTesting(root_.path()); }
    void TearDown() override { platform::PlatformPaths::resetRedirection(); }

    // The callbacks capture this, so an environment must not outlive the fixture. Tests pass their
    // own file operations to make a copy fail and leave the pointer null otherwise.
    Installer::Environment environment(platform::FileOperations* operations = nullptr) {
        Installer::Environment made;
        made.folder = Installer::templatesFolder();
        made.expectedVersion = "7";
        // Shares the store held at this moment, so a test that replaces defaults_ has to build a
        // new environment afterwards.
        made.defaults = defaults_;
        made.readResource = [this](std::string_view name, std::string_view extension) -> std::optional<std::string> {
            // Counted before the lookup, so a failed read counts as well and a test can tell
            // whether a second template was asked for.
            ++resourceReads_;
            const auto found = resources_.find(std::string(name) + "." + std::string(extension));
            if (found == resources_.end()) return std::nullopt;
            return found->second;
        };
        made.installingAssets = [this] { ++installingAssets_; };
        made.fileOperations = operations;
        return made;
    }

    static fs::path file(std::size_t place) { return Installer::templatesFolder() / Installer::templates()[place].fileName; }
    static std::string key(std::size_t place) { return std::string(Installer::templates()[place].versionKey); }
    static std::string resource(std::size_t place) { return place == 0 ? "<box/>" : "<effects/>"; }

    // The template at `place` as the previous run left it.
    void leave(std::size_t place, const std::optional<std::string>& text, const std::optional<std::string>& version) {
        if (text) putFile(file(place), *text);
        if (version) defaults_->setString(*version, key(place));
    }

    testsupport::TemporaryDirectory root_;
    std::shared_ptr<basekit::InMemoryUserDefaults> defaults_ = std::make_shared<basekit::InMemoryUserDefaults>();
    // Keyed by resource name and extension joined with a dot, as readResource looks them up.
    // Erasing an entry makes that resource missing.
    std::map<std::string, std::string> resources_{{"TextBackgroundBox.moti", resource(0)},
                                                  {"TextEffectsTitle.moti", resource(1)}};
    int resourceReads_ = 0;
    int installingAssets_ = 0;
};

TEST_F(TitleTemplateInstallerTest, TheTableAndTheFolderAreTheOnesTheDocumentsName) {
    EXPECT_EQ(Installer::templatesFolder(), root_.path() / "Movies" / "Motion Templates.localized" / "Titles.localized" /
                                                "TessaloomTitles.localized");
    const auto& table = Installer::templates();
    EXPECT_EQ(table[0].fileName, "TextBackgroundBox.moti");
    EXPECT_EQ(table[0].resourceName, "TextBackgroundBox");
    EXPECT_EQ(table[0].versionKey, "TextBackgroundBoxVersion");
    EXPECT_EQ(table[1].fileName, "TextEffectsTitle.moti");
    EXPECT_EQ(table[1].resourceName, "TextEffectsTitle");
    EXPECT_EQ(table[1].versionKey, "TextEffectsTitleVersion");
    EXPECT_EQ(table[0].resourceExtension, "moti");
    EXPECT_EQ(table[1].resourceExtension, "moti");
}

TEST_F(TitleTemplateInstallerTest, AFirstRunCreatesTheFolderChainInstallsBothAndSaysSoOnce) {
    Installer::install(environment());
    EXPECT_TRUE(fs::is_directory(Installer::templatesFolder()));
    for (std::size_t place : {0u, 1u}) {
        EXPECT_EQ(fileText(file(place)), resource(place)) << place;
        EXPECT_EQ(defaults_->string(key(place)), "7") << place;
    }
    // Two templates are installed but the notice comes once. It goes with the template at place 0;
    // the next test shows that reinstalling only place 1 gives none.
    EXPECT_EQ(installingAssets_, 1);

    // Everything current now: the second run reads nothing, writes nothing and says nothing.
    const auto written = fs::last_write_time(file(0));
    // Only the read counter starts again; installingAssets_ stays at 1 from the first run and must
    // not rise.
    resourceReads_ = 0;
    Installer::install(environment());
    EXPECT_EQ(resourceReads_, 0);
    EXPECT_EQ(installingAssets_, 1);
    EXPECT_EQ(fs::last_write_time(file(0)), written);
}

// Each template over {file present, absent} x {version missing, equal, different}; the other
// template is current and must stay as it is.
TEST_F(TitleTemplateInstallerTest, ATemplateIsReinstalledUnlessItsFileIsPresentAndItsVersionEqual) {
    // Versions are compared as texts for equality and not by order: the older "6" and the
    // non-numeric "seven" both lead to a reinstall.
    const std::optional<std::string> versions[] = {std::nullopt, std::string("7"), std::string("6"), std::string("seven")};
    for (std::size_t place : {0u, 1u}) {
        for (const bool present : {true, false}) {
            for (const auto& version : versions) {
                const std::string context = "template " + std::to_string(place) + (present ? " present" : " absent") +
                                            ", stored " + version.value_or("nothing");
                // Every combination starts without folders, with a new defaults store and a zero
                // counter, so none sees what the one before it left. Two templates, two file
                // states and four versions make 16 runs.
                fs::remove_all(root_.path() / "Movies");
                defaults_ = std::make_shared<basekit::InMemoryUserDefaults>();
                installingAssets_ = 0;
                const std::size_t other = 1 - place;
                // "<kept/>" differs from the template's resource, so a needless reinstall of the
                // current template would show in its text.
                leave(other, std::string("<kept/>"), std::string("7"));
                leave(place, present ? std::optional<std::string>("<old/>") : std::nullopt, version);

                Installer::install(environment());

                // A present file with "7" keeps "<old/>". A present file with "6", or an absent
                // one with "7", gets the resource's text and the stored version "7".
                const bool reinstalled = !(present && version == "7");
                EXPECT_EQ(fileText(file(place)), reinstalled ? resource(place) : "<old/>") << context;
                EXPECT_EQ(defaults_->string(key(place)), reinstalled ? std::optional<std::string>("7") : version) << context;
                EXPECT_EQ(installingAssets_, reinstalled && place == 0 ? 1 : 0) << context;
                EXPECT_EQ(fileText(file(other)), "<kept/>") << context;
                EXPECT_EQ(defaults_->string(key(other)), "7") << context;
            }
        }
    }
}

TEST_F(TitleTemplateInstallerTest, AMissingFirstResourceEndsTheInstallationBeforeTheSecond) {
    resources_.erase("TextBackgroundBox.moti");
    leave(1, std::string("<old/>"), std::string("6"));
    EXPECT_THROW(Installer::install(environment()), Installer::Error);
    EXPECT_FALSE(fs::exists(file(0)));
    EXPECT_EQ(defaults_->string(key(0)), std::nullopt);
    EXPECT_EQ(fileText(file(1)), "<old/>") << "the second template is not attempted";
    EXPECT_EQ(defaults_->string(key(1)), "6");
    // The one read is the failed attempt for the first template; a second would mean that the run
    // had gone on.
    EXPECT_EQ(resourceReads_, 1);
}

TEST_F(TitleTemplateInstallerTest, AMissingSecondResourceLeavesTheSecondAsItWas) {
    resources_.erase("TextEffectsTitle.moti");
    leave(1, std::string("<old/>"), std::string("6"));
    EXPECT_THROW(Installer::install(environment()), Installer::Error);
    // The first template was installed before the failure and stays so: its file and version are
    // not rolled back when the second one fails.
    EXPECT_EQ(fileText(file(0)), resource(0));
    EXPECT_EQ(defaults_->string(key(0)), "7");
    EXPECT_EQ(fileText(file(1)), "<old/>");
    EXPECT_EQ(defaults_->string(key(1)), "6");
}

TEST_F(TitleTemplateInstallerTest, AFailedCopyKeepsTheOldFileAndVersionAndTheNextRunRetries) {
    leave(0, std::string("<old/>"), std::string("6"));
    // Makes writing below the templates folder fail, while the old file there can still be read.
    testsupport::DiskFullAfter diskFull(0, Installer::templatesFolder());
    EXPECT_THROW(Installer::install(environment(&diskFull)), Installer::Error);
    EXPECT_EQ(fileText(file(0)), "<old/>");
    EXPECT_EQ(defaults_->string(key(0)), "6");
    EXPECT_FALSE(fs::exists(file(1))) << "the second template is not attempted after the first failed";
    // The single entry is the old file of the first template.
    EXPECT_EQ(std::distance(fs::directory_iterator(Installer::templatesFolder()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    // The stored version is still "6", so a run with ordinary file operations sees a difference
    // and installs again. Had "7" been stored before the copy failed, the old file would now pass
    // as current.
    Installer::install(environment());
    EXPECT_EQ(fileText(file(0)), resource(0));
    EXPECT_EQ(defaults_->string(key(0)), "7");
    EXPECT_EQ(fileText(file(1)), resource(1));
}

TEST_F(TitleTemplateInstallerTest, AMoviesFolderThatIsAFileFailsWithoutStoringAVersion) {
    // A plain file stands where the first folder of the chain belongs, so the folders cannot be
    // created.
    putFile(root_.path() / "Movies", "not a folder");
    EXPECT_THROW(Installer::install(environment()), Installer::Error);
    EXPECT_EQ(defaults_->string(key(0)), std::nullopt);
    EXPECT_EQ(defaults_->string(key(1)), std::nullopt);
    EXPECT_EQ(fileText(root_.path() / "Movies"), "not a folder");
}

TEST_F(TitleTemplateInstallerTest, ABuildWithoutTheTemplateVersionStopsWithTheMissingKeysMessage) {
    // The replacement bundle has an identifier but no template version. It stays in place for
    // later tests until resetMain is called at the end.
    platform::BundleInfo::setMain(platform::BundleInfo({{"CFBundleIdentifier", platform::InfoValue(std::string("com.example.T"))}}));
    // Turns a fatal stop into an exception, so the message can be compared without ending the test
    // process.
    platformtests::ThrowingFatalHandler fatal;
    try {
        // The result is not used; if the call returns at all, the next line reports the failure.
        Installer::Environment::live(defaults_, {});
        ADD_FAILURE() << "no fatal stop";
    } catch (const platformtests::FatalStop& stop) {
        EXPECT_STREQ(stop.what(), "Object not found by key TEXT_BACKGROUND_VERSION");
    }
    platform::BundleInfo::resetMain();
}

}  // namespace
}  // namespace tessaloom
