#include "Code/Common/Installation/SafeZipExtractor.h"

#include "Code/Common/Installation/InstallationError.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/ZipFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using tessaloom::InstallationError;
using tessaloom::InstallationLimits;
using tessaloom::SafeZipExtractor;
using testsupport::ZipFixture;
using Entry = ZipFixture::Entry;
using Kind = ZipFixture::Entry::Kind;

void saveFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string loadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string archiveOf(const std::vector<Entry>& entries) {
    ZipFixture zip;
    for (const auto& entry : entries) zip.add(entry);
    return zip.bytes();
}

// Every regular file and folder under `root`, relative, with the file bytes ("/" for folders).
std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_symlink()) {
            tree[relative] = "->" + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            tree[relative] = "/";
        } else {
            tree[relative] = loadFile(entry.path());
        }
    }
    return tree;
}

// The destination sits in a support folder beside the files an escaping entry would aim for: the
// clean-up agent's executable and the manifest it deletes from.
class InstallationExtractorTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(support());
        saveFile(support() / "SweepwellAgent", "#!/bin/sh\necho agent\n");
        saveFile(support() / "installed_plugins.txt", "/home/user/Movies/Motion Templates.localized/Titles.localized/A\n");
        sentinels_ = treeOf(folder_.path());
    }

    fs::path support() const { return folder_.path() / "support"; }
    fs::path archive() const { return support() / "ARCHIVE.zip"; }
    fs::path destination() const { return support() / "ARCHIVE"; }

    void extract(const std::string& bytes, InstallationLimits limits = {}, std::stop_token stop = {},
                 const SafeZipExtractor::Progress& progress = {}) {
        saveFile(archive(), bytes);
        SafeZipExtractor(limits).extract(archive(), destination(), std::move(stop), progress);
    }

    // Nothing beside the destination changed, and the destination is gone.
    void expectNothingLeft() {
        fs::remove(archive());
        EXPECT_EQ(treeOf(folder_.path()), sentinels_);
    }

    testsupport::TemporaryDirectory folder_;
    std::map<std::string, std::string> sentinels_;
};

struct RefusedCase {
    const char* label;
    std::string bytes;
    std::string error;  // a part of the error text: the rule
    InstallationLimits limits{};
};

std::string lyingStoredSize() {
    Entry entry{"good/lie.txt", std::string(1000, 'x')};
    entry.declaredSize = 10;
    return archiveOf({{"good/first.txt", "fine"}, entry});
}

std::string lyingDeflatedSize(std::uint32_t declared) {
    Entry entry{"good/lie.txt", std::string(1000, 'y')};
    entry.deflated = true;
    entry.declaredSize = declared;
    return archiveOf({{"good/first.txt", "fine"}, entry});
}

std::string corruptDeflatedData() {
    Entry entry{"good/data.bin", std::string(5000, 'z') + "tail"};
    entry.deflated = true;
    std::string bytes = archiveOf({{"good/first.txt", "fine"}, entry});
    // The deflated data starts after the second local header (30 bytes + name).
    const std::size_t second = bytes.find("good/data.bin") + std::string("good/data.bin").size();
    bytes[second + 2] = static_cast<char>(bytes[second + 2] ^ 0x5A);
    bytes[second + 3] = static_cast<char>(bytes[second + 3] ^ 0x5A);
    return bytes;
}

std::vector<RefusedCase> refusedCases() {
    const std::string component = "has a \".\" or \"..\" component";
    const std::string control = "holds a control character";
    const std::string same = "names the same path as an earlier entry";
    const std::string both = "is both a file and a folder";
    const std::string good = archiveOf({{"Plugin/Titles/A/a.moti", "title"}, {"Plugin/Titles/A/b.png", "png"}});
    return {
        {"parent", archiveOf({{"../SweepwellAgent", "evil"}}), component},
        {"parent inside", archiveOf({{"a/../../installed_plugins.txt", "/home/user\n"}}), component},
        {"absolute", archiveOf({{"/abs/x", "evil"}}), "is absolute"},
        {"dot", archiveOf({{"./a", "x"}}), component},
        {"symlink out", archiveOf({{"link", "../SweepwellAgent", Kind::symlink}, {"link", "evil"}}),
         "is a symbolic link"},
        {"symlink folder", archiveOf({{"dir", "..", Kind::symlink}, {"dir/SweepwellAgent", "evil"}}),
         "is a symbolic link"},
        {"line feed", archiveOf({{"Titles/A\n/home/user", "x"}}), control},
        {"carriage return", archiveOf({{"Titles/A\r", "x"}}), control},
        {"control", archiveOf({{"Titles/\x01" "A", "x"}}), control},
        {"nul", archiveOf({{std::string("Titles/A\0.txt", 13), "x"}}), control},
        {"twice", archiveOf({{"a/b", "1"}, {"a/b", "2"}}), same},
        {"double slash", archiveOf({{"a/b", "1"}, {"a//b", "2"}}), same},
        {"folder twice", archiveOf({{"a/", "", Kind::directory}, {"a/", "", Kind::directory}}), same},
        {"file then folder", archiveOf({{"a", "1"}, {"a/b", "2"}}), both},
        {"folder then file", archiveOf({{"a/b", "1"}, {"a", "2"}}), both},
        {"file then folder entry", archiveOf({{"a", "1"}, {"a/", "", Kind::directory}}), both},
        {"truncated", good.substr(0, good.size() / 2), "not a zip archive"},
        {"html error page", "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>\n",
         "not a zip archive"},
        {"lying stored size", lyingStoredSize(), "fails its checksum"},
        {"lying deflated size, smaller", lyingDeflatedSize(10), "fails its checksum"},
        {"lying deflated size, larger", lyingDeflatedSize(5000), "does not match its declared size"},
        {"corrupt data", corruptDeflatedData(), "is truncated or corrupt"},
        {"byte limit", archiveOf({{"a/one", std::string(60, 'a')}, {"a/two", std::string(60, 'b')}}),
         "unpacks past the limit of 100 bytes", InstallationLimits{100, 10}},
        {"entry limit", archiveOf({{"a/1", ""}, {"a/2", ""}, {"a/3", ""}, {"a/4", ""}}),
         "holds more than 3 entries", InstallationLimits{1000, 3}},
    };
}

TEST_F(InstallationExtractorTest, HostileArchivesAreRefusedWholeAndWriteNothing) {
    for (const auto& row : refusedCases()) {
        SCOPED_TRACE(row.label);
        try {
            extract(row.bytes, row.limits);
            ADD_FAILURE() << "not refused";
        } catch (const InstallationError& error) {
            EXPECT_NE(error.localizedDescription().find(row.error), std::string::npos) << error.localizedDescription();
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(destination())));
        EXPECT_FALSE(fs::exists("/abs/x"));
        expectNothingLeft();
    }
}

TEST_F(InstallationExtractorTest, ErrorsNameTheEntryWithoutItsControlCharacters) {
    try {
        extract(archiveOf({{std::string("Titles/A\n/home\0x", 16), "x"}}));
        FAIL() << "not refused";
    } catch (const InstallationError& error) {
        EXPECT_EQ(error.localizedDescription(),
                  "The archive was refused: entry \"Titles/A\\n/home\\0x\" holds a control character.");
    }
}

TEST_F(InstallationExtractorTest, NestedDeflatedTreeComesOutByteIdentical) {
    std::string binary;
    for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
    const std::map<std::string, std::string> source = {
        {"Plugin/Titles/Glitch...Title/Glitch...Title.moti", "<moti>" + std::string(3000, 'g') + "</moti>"},
        {"Plugin/Titles/Glitch...Title/Media/poster.png", binary},
        {"Plugin/Titles/Glitch...Title/empty", ""},
        {"Plugin/Effects/..Blur../blur.moef", "blur"},
    };
    std::vector<Entry> entries = {{"Plugin/", "", Kind::directory}, {"Plugin/Effects/Empty/", "", Kind::directory}};
    for (const auto& [name, bytes] : source) {
        Entry entry{name, bytes};
        entry.deflated = true;
        entries.push_back(entry);
    }
    extract(archiveOf(entries));

    std::map<std::string, std::string> expected = {
        {"Plugin", "/"},
        {"Plugin/Titles", "/"},
        {"Plugin/Titles/Glitch...Title", "/"},
        {"Plugin/Titles/Glitch...Title/Media", "/"},
        {"Plugin/Effects", "/"},
        {"Plugin/Effects/Empty", "/"},
        {"Plugin/Effects/..Blur..", "/"},
    };
    expected.insert(source.begin(), source.end());
    EXPECT_EQ(treeOf(destination()), expected);
}

TEST_F(InstallationExtractorTest, ExistingFilesInTheDestinationAreOverwritten) {
    fs::create_directories(destination() / "Titles");
    saveFile(destination() / "Titles" / "A.moti", std::string(5000, 'o'));
    saveFile(destination() / "kept.txt", "kept");
    extract(archiveOf({{"Titles/A.moti", "new"}}));
    EXPECT_EQ(loadFile(destination() / "Titles" / "A.moti"), "new");
    EXPECT_EQ(loadFile(destination() / "kept.txt"), "kept");
}

TEST_F(InstallationExtractorTest, LinksAlreadyInTheDestinationAreNeverWrittenThrough) {
    struct Row {
        const char* label;
        std::string link;    // made in the destination, pointing at the support folder
        std::string target;  // relative to the destination
        std::string entry;
        std::string error;
    };
    const std::vector<Row> rows = {
        {"file link", "agent", "../SweepwellAgent", "agent", "would overwrite something that is not a regular file"},
        {"folder link", "dir", "..", "dir/SweepwellAgent", "would be written through something that is not a real folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        fs::create_directories(destination());
        fs::create_symlink(row.target, destination() / row.link);
        try {
            extract(archiveOf({{"fresh/first.txt", "fine"}, {row.entry, "evil"}}));
            ADD_FAILURE() << "not refused";
        } catch (const InstallationError& error) {
            EXPECT_NE(error.localizedDescription().find(row.error), std::string::npos) << error.localizedDescription();
        }
        EXPECT_EQ(loadFile(support() / "SweepwellAgent"), "#!/bin/sh\necho agent\n");
        // Only the planted link is left: the run took back what it had created.
        EXPECT_EQ(treeOf(destination()).size(), 1u);
        fs::remove_all(destination());
        expectNothingLeft();
    }
}

TEST_F(InstallationExtractorTest, ModesLoseSetIdAndWriteBitsForOthers) {
    struct Row {
        std::optional<std::uint32_t> archived;
        mode_t expected;
    };
    const std::vector<Row> rows = {
        {0104755, 0755}, {0102777, 0755}, {0100777, 0755}, {0100666, 0644},
        {0100600, 0600}, {0100444, 0644}, {0100000, 0644}, {std::nullopt, 0644},
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Entry entry{"file" + std::to_string(i), "x"};
        entry.mode = rows[i].archived;
        entries.push_back(entry);
    }
    extract(archiveOf(entries));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        struct stat info {};
        ASSERT_EQ(::lstat((destination() / ("file" + std::to_string(i))).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, rows[i].expected) << "row " << i;
    }
}

TEST_F(InstallationExtractorTest, CancelInsideAnEntryLeavesNothing) {
    Entry large{"Plugin/Titles/Large/movie.mov", std::string(std::size_t{3} << 20, 'm')};
    large.deflated = true;
    std::stop_source stop;
    std::uint64_t seen = 0;
    EXPECT_THROW(extract(archiveOf({{"Plugin/Titles/Small/a.moti", "title"}, large}), {}, stop.get_token(),
                         [&](std::uint64_t written) {
                             seen = written;
                             if (written > (std::uint64_t{1} << 20)) stop.request_stop();
                         }),
                 unaflow::CancellationError);
    EXPECT_GT(seen, std::uint64_t{1} << 20);
    EXPECT_LT(seen, std::uint64_t{3} << 20);
    EXPECT_FALSE(fs::exists(destination()));
    expectNothingLeft();
}

TEST_F(InstallationExtractorTest, CancelBeforeTheStartOpensNothing) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(extract(archiveOf({{"a", "b"}}), {}, stop.get_token()), unaflow::CancellationError);
    expectNothingLeft();
}

}  // namespace
