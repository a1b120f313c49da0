/*
 * Installs and removes plugin archives through FilesManager on a real file system, with its
 * folders redirected into a temporary one. The usual path is that a test describes zip entries,
 * archive() writes them where a download would land, installPlugin() places the first item of each
 * category and returns the paths, and the test compares these with what is on disk.
 * ScriptedOperations sits below FilesManager, so a test can fail a rename or removal, or change
 * the disk just before it. The redirection, the bundle and the operations are process-wide, so
 * SetUp must install them before any path is asked for and TearDown must undo them.
 */
#include "Code/Common/Installation/FilesManager.h"

#include "Code/Common/Installation/ApplicationSupportError.h"
#include "Code/Common/Installation/BackgroundCleanUp.h"
#include "Code/Common/Installation/FileOperations.h"
#include "Code/Common/Installation/InstallationError.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/ZipFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::BundleInfo;
using platform::InfoValue;
using platform::PlatformPaths;
using tessaloom::FilesManager;
using tessaloom::InstallationError;
using tessaloom::detail::FileOperations;
using testsupport::ZipFixture;
using Entry = ZipFixture::Entry;
using Kind = ZipFixture::Entry::Kind;

// Binary mode keeps the bytes as given, which matters for zip data. An existing file is replaced;
// the parent folder must already exist.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A missing file reads as an empty string, so a comparison with non-empty text also proves that
// the file is there.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real operations, with hooks a test sets to fail a call or to act just before it.
class ScriptedOperations : public FileOperations {
public:
    // Gets the source and target paths. A returned error becomes the result and the real rename is
    // not run; an empty code lets it go ahead.
    std::function<std::error_code(const fs::path&, const fs::path&)> beforeRename;
    std::function<std::error_code(const fs::path&)> beforeRemove;
    // Counts attempts, failed ones included. It is raised before the hook runs, so the hook sees
    // the number of the current call, starting at 1.
    int renames = 0;

    // The hook is shown only the two paths; the folder argument goes on unchanged to the real
    // operation, which still refuses to replace a target.
    std::error_code renameNoReplace(const fs::path& from, int folder, const fs::path& to) override {
        ++renames;
        if (beforeRename) {
            if (auto error = beforeRename(from, to)) return error;
        }
        return FileOperations::renameNoReplace(from, folder, to);
    }

    std::error_code removeAll(const fs::path& path) override {
        if (beforeRemove) {
            if (auto error = beforeRemove(path)) return error;
        }
        return FileOperations::removeAll(path);
    }
};

// Every test runs with its home, support and Movies folders under one temporary folder.
class InstallationFilesManagerTest : public ::testing::Test {
protected:
    // The hooks start out empty, so a test that sets none gets the real file operations.
    void SetUp() override {
        PlatformPaths::redirectForTesting(folder_.path() / "root");
        BundleInfo::setMain(BundleInfo({{"CFBundleIdentifier", InfoValue(std::string("com.example.Install"))}}));
        FileOperations::setForTesting(&operations_);
    }

    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the registered pointer is
        // withdrawn while operations_ still exists.
        FileOperations::setForTesting(nullptr);
        BundleInfo::resetMain();
        PlatformPaths::resetRedirection();
    }

    static fs::path templates() { return FilesManager::templatesRoot(); }
    // A sibling of "root", hence outside every redirected folder: a change here means that
    // something escaped.
    fs::path outside() const { return folder_.path() / "outside"; }

    // A new archive at the path the download would stream to.
    static fs::path archive(const std::vector<Entry>& entries) {
        // Call it once for each install, since an install removes the archive it was given.
        ZipFixture zip;
        for (const auto& entry : entries) zip.add(entry);
        const fs::path path = FilesManager::newArchivePath();
        writeFile(path, zip.bytes());
        return path;
    }

    // The placed items: "<category folder>/<item>" under the Motion Templates folder.
    static std::set<std::string> placedItems() {
        std::set<std::string> items;
        // No install may have created the folder yet, and iterating over a missing folder throws.
        if (!fs::exists(templates())) return items;
        for (const auto& category : fs::directory_iterator(templates())) {
            // is_directory() follows links, so without the first test a category that is a link
            // would list the files of its target as placed items.
            if (fs::is_symlink(category.path()) || !category.is_directory()) continue;
            for (const auto& item : fs::directory_iterator(category.path())) {
                items.insert(category.path().filename().string() + "/" + item.path().filename().string());
            }
        }
        return items;
    }

    // Keeps the order of the paths, which the set from placedItems() loses. The calculation is
    // purely textual: it neither needs the paths to exist nor resolves links.
    static std::vector<std::string> relativeToTemplates(const std::vector<fs::path>& paths) {
        std::vector<std::string> relative;
        for (const auto& path : paths) relative.push_back(path.lexically_relative(templates()).string());
        return relative;
    }

    // The temporary archive and its unpacking folder are gone.
    static void expectNoTemporaryFiles() {
        tessaloom::detail::BackgroundCleanUp::waitUntilIdle();  // a cancel's clean-up runs apart
        // The archive and the unpacking folder both live directly in this folder, so its being
        // empty covers the two at once. It must exist, which newArchivePath() has seen to.
        EXPECT_TRUE(fs::is_empty(PlatformPaths::applicationSupport()));
    }

    void makeOutsideFolder() {
        fs::create_directories(outside());
        writeFile(outside() / "mine.txt", "the user's own file");
    }

    void expectOutsideUntouched() {
        // The set of names shows that nothing was added or removed, the content below that the
        // file was not rewritten.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(outside())) names.insert(entry.path().filename().string());
        EXPECT_EQ(names, std::set<std::string>{"mine.txt"});
        EXPECT_EQ(readFile(outside() / "mine.txt"), "the user's own file");
    }

    testsupport::TemporaryDirectory folder_;
    ScriptedOperations operations_;
};

// One row of the layout table. A row expects either returned paths or an error; with an error,
// returned stays empty and nothing may remain placed.
struct InstallCase {
    const char* label;
    std::vector<Entry> entries;
    std::vector<std::string> returned;  // relative to the Motion Templates folder, in order
    std::string error;                  // a part of the error text, or empty for success
};

TEST_F(InstallationFilesManagerTest, ArchiveLayoutsPlaceTheFirstItemOfEachCategory) {
    // Order comes from the names, not from the archive: Titles is written first in the first row,
    // yet Effects is returned first, and of the items B and A, added in that order, A is the one
    // placed. Names such as .DS_Store and __MACOSX count neither as items nor as the root.
    const std::vector<InstallCase> rows = {
        {"two categories in byte order",
         {{"Plugin/Titles/A/A.moti", "a"}, {"Plugin/Effects/B/B.moef", "b"}},
         {"Effects.localized/B", "Titles.localized/A"},
         ""},
        {"a category with only .DS_Store",
         {{"Plugin/Titles/.DS_Store", "ds"}, {"Plugin/Effects/B/B.moef", "b"}},
         {"Effects.localized/B"},
         ""},
        {"two items in a category",
         {{"Plugin/Titles/B/B.moti", "b"}, {"Plugin/Titles/A/A.moti", "a"}},
         {"Titles.localized/A"},
         ""},
        {"a category already ending in .localized",
         {{"Plugin/Titles.localized/A/A.moti", "a"}},
         {"Titles.localized.localized/A"},
         ""},
        {"skipped names at every level",
         {{"__MACOSX/Plugin/Titles/._A", "fork"},
          {".DS_Store", "ds"},
          {"Plugin/.DS_Store", "ds"},
          {"Plugin/__MACOSX/", "", Kind::directory},
          {"Plugin/Titles/.DS_Store", "ds"},
          {"Plugin/Titles/Zed.moti", "zed"}},
         {"Titles.localized/Zed.moti"},
         ""},
        // A later failure takes back the categories already placed: nothing would ever list them.
        {"a root holding a plain file", {{"Plugin/Titles/A/A.moti", "a"}, {"Plugin/readme.txt", "hi"}}, {},
         "is not a folder"},
        {"no root", {{".DS_Store", "ds"}, {"__MACOSX/x", "x"}}, {}, "holds no plugin folder"},
        {"a hostile archive", {{"Plugin/Titles/A/A.moti", "a"}, {"Plugin/../../x", "x"}}, {}, "component"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Without this the names of earlier rows would be taken, and a second A would be placed as
        // "TL A".
        fs::remove_all(templates());
        const fs::path path = archive(row.entries);
        if (row.error.empty()) {
            EXPECT_EQ(relativeToTemplates(FilesManager::installPlugin(path)), row.returned);
            // The returned list and the disk are compared separately, so an item that was placed
            // but not returned would show up.
            EXPECT_EQ(placedItems(), std::set<std::string>(row.returned.begin(), row.returned.end()));
        } else {
            // The text of the error is needed as well as its type, which EXPECT_THROW would not
            // give. An exception of another type is not caught here and fails the test.
            try {
                FilesManager::installPlugin(path);
                ADD_FAILURE() << "installed";
            } catch (const InstallationError& error) {
                EXPECT_NE(error.localizedDescription().find(row.error), std::string::npos)
                    << error.localizedDescription();
            }
            EXPECT_THAT(placedItems(), ::testing::IsEmpty());
        }
        expectNoTemporaryFiles();
    }
}

TEST_F(InstallationFilesManagerTest, PlacedItemsKeepTheirContent) {
    const auto placed = FilesManager::installPlugin(archive({{"Plugin/Titles/A/A.moti", "<title/>"}}));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(readFile(placed.front() / "A.moti"), "<title/>");
}

// The same archive is installed once for each name in a row, so each install finds the earlier
// names taken: A, then "TL A", then "TL A - 1", then "TL A - 2". The number goes after the whole
// name, extension included, as in "TL Bold Title.moti - 1".
TEST_F(InstallationFilesManagerTest, TakenNamesGetTheTLPrefixThenANumber) {
    struct Row {
        const char* label;
        Entry entry;
        std::vector<std::string> names;
    };
    const std::vector<Row> rows = {
        {"folder item", {"Plugin/Titles/A/A.moti", "a"}, {"A", "TL A", "TL A - 1", "TL A - 2"}},
        {"file item", {"Plugin/Titles/Bold Title.moti", "b"}, {"Bold Title.moti", "TL Bold Title.moti", "TL Bold Title.moti - 1"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        fs::remove_all(templates());
        // The order of the names matters: each is reached only because those before it are on
        // disk.
        for (const auto& name : row.names) {
            const auto placed = FilesManager::installPlugin(archive({row.entry}));
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_EQ(placed.front(), FilesManager::templatesFolderURL("Titles") / name);
        }
        // As many items as installs means that none replaced an earlier one.
        EXPECT_EQ(placedItems().size(), row.names.size());
    }
}

// Tries a link in place of the templates folder and then in place of one category folder. In both,
// an install that followed the link would write into the outside folder.
TEST_F(InstallationFilesManagerTest, LinksOnThePlacementPathAreRefusedAndTheirTargetsUntouched) {
    struct Row {
        const char* label;
        std::function<void(const fs::path& outside)> plant;
        std::string error;
    };
    const std::vector<Row> rows = {
        {"root", [](const fs::path& outside) {
             // Only the parent is created, so that the link can take the place of the templates
             // folder itself.
             fs::create_directories(templates().parent_path());
             fs::create_directory_symlink(outside, templates());
         }, "is a link, not a real folder"},
        {"category", [](const fs::path& outside) {
             fs::create_directories(templates());
             fs::create_directory_symlink(outside, FilesManager::templatesFolderURL("Titles"));
         }, "is a link, not a real folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        fs::remove_all(outside());
        // Removes the link left by the root row. fs::remove() throws on a folder that is not
        // empty, so a row that leaves a real templates folder has to be the last one.
        fs::remove(templates());
        fs::remove_all(templates());
        // Made afresh after the clean-up and before planting, so the link has a real target that a
        // careless write would reach.
        makeOutsideFolder();
        row.plant(outside());
        try {
            FilesManager::installPlugin(archive({{"Plugin/Titles/A/A.moti", "a"}}));
            ADD_FAILURE() << "installed";
        } catch (const InstallationError& error) {
            EXPECT_NE(error.localizedDescription().find(row.error), std::string::npos) << error.localizedDescription();
        }
        expectOutsideUntouched();
        expectNoTemporaryFiles();
    }
}

// Calls moveItem() directly with a link as the source. Both ends are checked afterwards: the link
// is still where it was, and nothing arrived in the templates folder.
TEST_F(InstallationFilesManagerTest, AnItemThatIsALinkIsNotMoved) {
    makeOutsideFolder();
    fs::create_directories(folder_.path() / "unpacked" / "Titles");
    const fs::path link = folder_.path() / "unpacked" / "Titles" / "A";
    fs::create_directory_symlink(outside(), link);
    EXPECT_THROW(FilesManager::moveItem(link, "Titles"), InstallationError);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_THAT(placedItems(), ::testing::IsEmpty());
    expectOutsideUntouched();
}

TEST_F(InstallationFilesManagerTest, ATargetCreatedBetweenCheckAndMoveIsNeverOverwritten) {
    // Plays another program that takes the name at the last moment. The hook returns no error, so
    // the real rename must discover the taken name itself; the next attempt is for "TL A", which
    // the hook leaves alone.
    operations_.beforeRename = [](const fs::path&, const fs::path& to) {
        if (to.filename() == "A") {
            fs::create_directory(to);
            writeFile(to / "theirs.txt", "someone else's");
        }
        return std::error_code();
    };
    const auto placed = FilesManager::installPlugin(archive({{"Plugin/Titles/A/A.moti", "a"}}));
    EXPECT_EQ(relativeToTemplates(placed), std::vector<std::string>{"Titles.localized/TL A"});
    EXPECT_EQ(readFile(FilesManager::templatesFolderURL("Titles") / "A" / "theirs.txt"), "someone else's");
    // The other folder must not have been merged with the plugin's own A either.
    EXPECT_FALSE(fs::exists(FilesManager::templatesFolderURL("Titles") / "A" / "A.moti"));
}

TEST_F(InstallationFilesManagerTest, AMoveAcrossFileSystemsCopiesThenRemoves) {
    // Reports every rename as crossing file systems, which forces the copying path for a folder
    // with a nested file and for a plain file alike.
    operations_.beforeRename = [](const fs::path&, const fs::path&) {
        return std::make_error_code(std::errc::cross_device_link);
    };
    const auto placed = FilesManager::installPlugin(
        archive({{"Plugin/Titles/A/A.moti", "a"}, {"Plugin/Titles/A/Media/p.png", "png"}, {"Plugin/Effects/E.moef", "e"}}));
    ASSERT_EQ(relativeToTemplates(placed), (std::vector<std::string>{"Effects.localized/E.moef", "Titles.localized/A"}));
    EXPECT_EQ(readFile(placed[0]), "e");
    EXPECT_EQ(readFile(placed[1] / "Media" / "p.png"), "png");
    // Shows the second half of the move: the copied sources are gone from the unpacking folder.
    expectNoTemporaryFiles();
}

TEST_F(InstallationFilesManagerTest, AFailureOrCancelAfterTheFirstCategoryTakesItBack) {
    // Effects sorts before Titles, so the first rename places B and the second is the one for A.
    const std::vector<Entry> entries = {{"Plugin/Effects/B/B.moef", "b"}, {"Plugin/Titles/A/A.moti", "a"}};

    operations_.beforeRename = [this](const fs::path&, const fs::path&) {
        // Lets B through and fails on A, so there is a placed item to take back.
        return operations_.renames == 2 ? std::make_error_code(std::errc::io_error) : std::error_code();
    };
    EXPECT_THROW(FilesManager::installPlugin(archive(entries)), InstallationError);
    EXPECT_THAT(placedItems(), ::testing::IsEmpty());
    expectNoTemporaryFiles();

    std::stop_source stop;
    // The first install left its own count behind, and the hook below must see 1 at the first move
    // of this one.
    operations_.renames = 0;
    operations_.beforeRename = [&](const fs::path&, const fs::path&) {
        if (operations_.renames == 1) stop.request_stop();  // the first move still happens
        return std::error_code();
    };
    EXPECT_THROW(FilesManager::installPlugin(archive(entries), stop.get_token()), unaflow::CancellationError);
    // The cancel is noticed between the two categories, so the second move is not even tried.
    EXPECT_EQ(operations_.renames, 1);
    EXPECT_THAT(placedItems(), ::testing::IsEmpty());
    expectNoTemporaryFiles();
}

TEST_F(InstallationFilesManagerTest, ACleanUpFailureAfterPlacementIsLoggedNotReported) {
    fs::path unpacked;
    operations_.beforeRemove = [&](const fs::path& path) {
        // Picks out the unpacking folder: a direct child of the support folder that is not the
        // .zip archive. Other removals go through. The path is kept because the log line must name
        // it.
        if (path.extension() != ".zip" && path.parent_path() == PlatformPaths::applicationSupport()) {
            unpacked = path;
            return std::make_error_code(std::errc::io_error);
        }
        return std::error_code();
    };
    ::testing::internal::CaptureStdout();
    const auto placed = FilesManager::installPlugin(archive({{"Plugin/Titles/A/A.moti", "a"}}));
    // This also ends the capture, so it comes before the checks, whose own messages would
    // otherwise be swallowed.
    const std::string output = ::testing::internal::GetCapturedStdout();
    // The plugin is in place by then, so the install still returns its path as a success.
    EXPECT_EQ(relativeToTemplates(placed), std::vector<std::string>{"Titles.localized/A"});
    EXPECT_THAT(output, ::testing::HasSubstr("[FilesManager] Failed to remove \"" + unpacked.string() + "\""));
}

TEST_F(InstallationFilesManagerTest, NewArchivePathIsAnUpperCaseUUIDInTheCreatedSupportFolder) {
    const fs::path path = FilesManager::newArchivePath();
    EXPECT_EQ(path.parent_path(), folder_.path() / "root" / "data" / "com.example.Install");
    EXPECT_TRUE(fs::is_directory(path.parent_path()));
    // The fixed 4 and the choice of 8, 9, A or B are the version and variant digits of a random
    // UUID.
    EXPECT_TRUE(std::regex_match(path.filename().string(),
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\.zip")));
    EXPECT_NE(FilesManager::newArchivePath(), path);

    // The support folder is named after the bundle identifier, as the path above shows; with no
    // identifier there is no folder to name and the call throws. TearDown puts the main bundle
    // back.
    BundleInfo::setMain(BundleInfo());
    EXPECT_LOCALIZED_ERROR(FilesManager::newArchivePath(), tessaloom::ApplicationSupportError,
                           "There isn't access to Application Support Directory");
}

// The suffix is added without looking at the name, so "Titles.localized" gets it twice and stays a
// folder of its own, apart from that of "Titles".
TEST_F(InstallationFilesManagerTest, TemplatesFolderAppendsLocalizedEvenWhenPresent) {
    const fs::path root = folder_.path() / "root" / "Movies" / "Motion Templates.localized";
    EXPECT_EQ(FilesManager::templatesFolderURL("Titles"), root / "Titles.localized");
    EXPECT_EQ(FilesManager::templatesFolderURL("Titles.localized"), root / "Titles.localized.localized");
}

TEST_F(InstallationFilesManagerTest, FilesExistNeedsAPathForEveryItem) {
    fs::create_directories(folder_.path() / "a");
    writeFile(folder_.path() / "b", "b");
    // An empty list gives false, although "every item exists" would hold for it: with no recorded
    // paths nothing counts as installed.
    EXPECT_FALSE(FilesManager::filesExist({}));
    EXPECT_TRUE(FilesManager::filesExist({folder_.path() / "a", folder_.path() / "b"}));
    EXPECT_FALSE(FilesManager::filesExist({folder_.path() / "a", folder_.path() / "missing"}));
    EXPECT_FALSE(FilesManager::filesExist({folder_.path() / "missing"}));
}

// fs::exists() follows links and would call a dangling one free, though its name is occupied. A
// missing parent folder simply means free, without an exception.
TEST_F(InstallationFilesManagerTest, ItemExistsCountsADanglingLinkAsTaken) {
    fs::create_directories(folder_.path() / "f");
    fs::create_symlink(folder_.path() / "nowhere", folder_.path() / "f" / "dangling");
    EXPECT_TRUE(FilesManager::itemExists(folder_.path() / "f" / "dangling"));
    EXPECT_FALSE(FilesManager::itemExists(folder_.path() / "f" / "free"));
    EXPECT_FALSE(FilesManager::itemExists(folder_.path() / "missing" / "free"));
}

TEST_F(InstallationFilesManagerTest, RemovalStaysInsideTheTemplatesFolderAndNeverFollowsALink) {
    makeOutsideFolder();
    const fs::path titles = FilesManager::templatesFolderURL("Titles");
    fs::create_directories(titles / "A");
    writeFile(titles / "A" / "A.moti", "a");
    // A link inside an allowed folder, used twice: paths through it are refused, while the link
    // itself may be removed.
    fs::create_directory_symlink(outside(), titles / "Link");

    struct Refused {
        const char* label;
        fs::path path;
    };
    // These cover paths outside the folder, a path that looks inside but leads out through a link,
    // the templates folder itself, which would take everything with it, and a path that is not
    // absolute.
    const std::vector<Refused> refused = {
        {"outside", outside() / "mine.txt"},
        {"outside folder", outside()},
        {"through a link", titles / "Link" / "mine.txt"},
        {"dot-dot out", titles / ".." / ".." / ".." / "outside" / "mine.txt"},
        {"the root itself", templates()},
        {"relative", fs::path("Titles.localized") / "A"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.label);
        EXPECT_THROW(FilesManager::removeItem(row.path), InstallationError);
    }
    expectOutsideUntouched();

    FilesManager::removeItem(titles / "Link");  // the link goes, its target stays
    // symlink_status() looks at the link itself, so the check does not depend on what the link
    // points to.
    EXPECT_FALSE(fs::exists(fs::symlink_status(titles / "Link")));
    expectOutsideUntouched();

    FilesManager::removeItem(titles / "A");
    EXPECT_FALSE(fs::exists(titles / "A"));
    EXPECT_NO_THROW(FilesManager::removeItem(titles / "A"));  // a missing item counts as removed
}

TEST_F(InstallationFilesManagerTest, RemovingSeveralItemsGoesOnAfterAFailure) {
    const fs::path titles = FilesManager::templatesFolderURL("Titles");
    // The failing item is in the middle, so the outcome shows both that the first was removed and
    // that the third was still tried.
    std::vector<fs::path> items = {titles / "A", titles / "B", titles / "C"};
    for (const auto& item : items) {
        fs::create_directories(item);
        writeFile(item / "file", "x");
    }
    operations_.beforeRemove = [&](const fs::path& path) {
        // Only B's removal fails; A and C reach the real operation.
        return path == items[1] ? std::make_error_code(std::errc::io_error) : std::error_code();
    };
    const auto failures = FilesManager::removeItems(items);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front().path, items[1]);
    EXPECT_THAT(failures.front().reason, ::testing::HasSubstr("Could not remove"));
    EXPECT_FALSE(fs::exists(items[0]));
    EXPECT_TRUE(fs::exists(items[1]));
    EXPECT_FALSE(fs::exists(items[2]));
}

// The system reads a path only up to a NUL: "<category>/\0A" passes every check made on the whole
// text, yet removing it would remove the whole category, the user's own templates included.
TEST_F(InstallationFilesManagerTest, RemovalRefusesPathsHoldingControlCharacters) {
    const fs::path titles = FilesManager::templatesFolderURL("Titles");
    fs::create_directories(titles / "Own");
    writeFile(titles / "Own" / "Own.moti", "the user's own template");
    fs::create_directories(titles / "A");
    // The lengths are given because a string built from a plain literal would end at the NUL:
    // "/\0A" is 3 characters, and the second text is 1 + 17 + 2 = 20. The other rows use a
    // newline, an escape character and a delete character.
    const std::vector<fs::path> refused = {
        titles.native() + std::string("/\0A", 3),
        templates().native() + std::string("\0/Titles.localized/A", 20),
        titles.native() + "/A\n" + titles.native(),
        titles.native() + "/\x1b[2J",
        titles.native() + "/A\x7f",
    };
    for (const auto& path : refused) {
        // PrintToString() escapes the control characters, so the trace stays readable.
        SCOPED_TRACE(testing::PrintToString(path.native()));
        EXPECT_THROW(FilesManager::removeItem(path), InstallationError);
    }
    const auto failures = FilesManager::removeItems(refused);
    ASSERT_EQ(failures.size(), refused.size());
    EXPECT_THAT(failures.front().reason, ::testing::HasSubstr("holds a control character"));
    // The reason must not carry the raw NUL on, or a reader that stops at NUL would see only part
    // of it.
    EXPECT_EQ(failures.front().reason.find('\0'), std::string::npos);
    // The user's template would be lost if the first path had been cut at its NUL and treated as
    // the category folder.
    EXPECT_EQ(readFile(titles / "Own" / "Own.moti"), "the user's own template");
    EXPECT_TRUE(fs::exists(titles / "A"));
}

// Between the check of the category folder and the move, the folder is swapped for a link to the
// user's files; the move still goes into the folder that was checked, by a rename or by a copy, and
// the install records where the item really is, so removing it later finds it (the link's path
// would be refused as leading outside, and the item would stay for good).
TEST_F(InstallationFilesManagerTest, ACategorySwappedForALinkBeforeTheMoveRedirectsNothing) {
    struct Row {
        const char* label;
        std::error_code renameResult;
    };
    // An empty code lets the real rename run; the other makes FilesManager copy instead, so both
    // ways of moving meet the swapped folder.
    const std::vector<Row> rows = {{"rename", {}}, {"copy across file systems", std::make_error_code(std::errc::cross_device_link)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        makeOutsideFolder();
        const fs::path titles = FilesManager::templatesFolderURL("Titles");
        const fs::path moved = templates() / "Titles.moved";
        operations_.beforeRename = [&](const fs::path&, const fs::path&) {
            // The hook can run more than once in an install, and the swap must happen only the
            // first time: afterwards the name belongs to the link.
            if (!fs::is_symlink(titles)) {
                fs::rename(titles, moved);
                fs::create_directory_symlink(outside(), titles);
            }
            return row.renameResult;
        };
        const auto placed = FilesManager::installPlugin(archive({{"Plugin/Titles/A/A.moti", "a"}}));
        // The install asked for Titles.localized, but the folder it had checked is now called
        // Titles.moved, and that is the path it must return.
        EXPECT_EQ(relativeToTemplates(placed), std::vector<std::string>{"Titles.moved/A"});
        EXPECT_EQ(readFile(moved / "A" / "A.moti"), "a");
        expectOutsideUntouched();
        ASSERT_EQ(placed.size(), 1u);
        // Uses the returned path just as a later uninstall would, which is what makes recording
        // the real place worthwhile.
        EXPECT_NO_THROW(FilesManager::removeItem(placed.front()));
        EXPECT_FALSE(fs::exists(moved / "A"));
        expectOutsideUntouched();
        // The hook refers to variables of this loop pass, so it is dropped before they go out of
        // scope.
        operations_.beforeRename = nullptr;
        // Clears the link and the moved folder; a link left under the category's name would make
        // the next install refuse it before any move.
        fs::remove_all(templates());
    }
}

}  // namespace
