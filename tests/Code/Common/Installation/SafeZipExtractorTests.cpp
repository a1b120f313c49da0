/*
 * Runs a zip unpacker on well-formed, malformed and hostile archives built in memory. Small
 * helpers build them through `ZipFixture`, or take a finished archive apart with `ZipParts` to
 * forge its directory and end record. The test class writes the bytes to a file, extracts it
 * beside two sentinel files and compares the folder with a snapshot taken in `SetUp`. A refusal
 * arrives as `InstallationError` and a cancel as `CancellationError`. A cancel's roll-back runs on
 * another thread, so the comparison waits for that thread first.
 */
#include "Code/Common/Installation/SafeZipExtractor.h"

#include "Code/Common/Installation/BackgroundCleanUp.h"
#include "Code/Common/Installation/InstallationError.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/ZipFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <climits>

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
    // The stream is flushed and closed when `out` goes out of scope, so the archive is complete on
    // disk before the extractor opens it.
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
        // Links are tested first because is_directory() follows them: a link to a folder would
        // otherwise be recorded as "/" and pass for a real folder. The iterator doesn't descend
        // into linked folders by default.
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
        // Taken before an archive is written, so the snapshot holds just the support folder and
        // the two files in it.
        sentinels_ = treeOf(folder_.path());
    }

    fs::path support() const { return folder_.path() / "support"; }
    fs::path archive() const { return support() / "ARCHIVE.zip"; }
    fs::path destination() const { return support() / "ARCHIVE"; }

    // Overwrites the same archive file on each call, which lets a test feed many archives in a
    // loop. Exceptions from the extractor pass through to the caller, and the destination is not
    // created here, so a test can prepare it beforehand.
    void extract(const std::string& bytes, InstallationLimits limits = {}, std::stop_token stop = {},
                 const SafeZipExtractor::Progress& progress = {}) {
        saveFile(archive(), bytes);
        SafeZipExtractor(limits).extract(archive(), destination(), std::move(stop), progress);
    }

    // Nothing beside the destination changed, and the destination is gone (once a cancel's roll-back,
    // which runs on the clean-up thread, is over).
    void expectNothingLeft() {
        tessaloom::detail::BackgroundCleanUp::waitUntilIdle();
        // The archive was written after the snapshot and would show up as a difference. remove()
        // accepts a missing file, so this also works when extract() was not called since the last
        // check.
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
    // Rows that leave this out run with default-constructed limits.
    InstallationLimits limits{};
};

// Stores 1000 bytes under a declared size of 10. A valid entry comes first, so the refusal has to
// cover the whole archive and not just the lying entry.
std::string lyingStoredSize() {
    Entry entry{"good/lie.txt", std::string(1000, 'x')};
    entry.declaredSize = 10;
    return archiveOf({{"good/first.txt", "fine"}, entry});
}

// The real size is 1000 bytes. A declared 10 is expected to end in a checksum failure, a declared
// 5000 in a size mismatch, so the two directions are caught by different rules.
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
    // XOR with a non-zero value is certain to change the byte whatever it was. The first two bytes
    // of the data stay as they are.
    bytes[second + 2] = static_cast<char>(bytes[second + 2] ^ 0x5A);
    bytes[second + 3] = static_cast<char>(bytes[second + 3] ^ 0x5A);
    return bytes;
}


// Zip numbers are little-endian, so the loop goes from the highest byte down: the bytes 50 4B 05
// 06 give 0x06054b50. Without the cast to unsigned char, a byte of 0x80 or more could be
// sign-extended and overwrite the bits gathered so far.
std::uint32_t read32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The inverse of `read32`, lowest byte first. It overwrites four bytes in place without a bounds
// check, so `at` + 4 must not pass the end of the string.
void write32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A fixture archive taken apart, so a test can forge what the fixture never writes: directory
// records pointing at bytes another entry owns, and end records that miscount.
struct ZipParts {
    std::string body;                  // local headers and data
    std::vector<std::string> records;  // central directory records, in order

    explicit ZipParts(const std::string& archive) {
        const std::size_t end = archive.size() - 22;  // the fixture writes no comment
        // The end record keeps the directory's offset at byte 16. What lies before that offset is
        // kept unparsed as `body`.
        const std::size_t directory = read32(archive, end + 16);
        body = archive.substr(0, directory);
        for (std::size_t at = directory; at < end;) {
            // A directory record is 46 fixed bytes followed by name, extra field and comment,
            // whose 16-bit lengths sit at 28, 30 and 32. The mask drops the neighbouring field
            // that a 32-bit read brings along. A record for "a/one" with no extra field or comment
            // takes 46 + 5 = 51 bytes.
            const std::size_t length = 46 + (read32(archive, at + 28) & 0xFFFF) +
                                       (read32(archive, at + 30) & 0xFFFF) + (read32(archive, at + 32) & 0xFFFF);
            records.push_back(archive.substr(at, length));
            at += length;
        }
    }

    // The record of entry `index` again under another name, so both read the same bytes.
    void addAlias(std::size_t index, const std::string& name) {
        // The 46 fixed bytes carry the sizes, the checksum and the local header's offset, so
        // copying them unchanged is what makes the alias point at the same data.
        std::string record = records[index].substr(0, 46) + name;
        record[28] = static_cast<char>(name.size() & 0xFF);
        record[29] = static_cast<char>(name.size() >> 8);
        // Just the fixed part and the new name were copied, so the extra field and comment lengths
        // must become zero; otherwise a reader would look for the next record too far on.
        record[30] = record[31] = record[32] = record[33] = 0;
        records.push_back(record);
    }

    // Joins the parts again with a fresh end record. The two changes skew what the end record
    // states, while the directory itself stays intact: with three records, a `countChange` of -1
    // states two.
    std::string bytes(int countChange = 0, int sizeChange = 0) const {
        std::string directory;
        for (const auto& record : records) directory += record;
        std::string end(22, '\0');
        write32(end, 0, 0x06054b50);
        const auto count = static_cast<std::uint32_t>(static_cast<int>(records.size()) + countChange);
        // Fills two 16-bit fields at once, the entry count for this disk and the total count: 3
        // becomes 0x00030003. The count must therefore stay below 65536.
        write32(end, 8, count | (count << 16));
        write32(end, 12, static_cast<std::uint32_t>(static_cast<int>(directory.size()) + sizeChange));
        write32(end, 16, static_cast<std::uint32_t>(body.size()));
        return body + directory + end;
    }
};

// Two directory records for one local header: unpacking it writes the same data twice.
std::string sharedLocalHeader() {
    ZipParts parts(archiveOf({{"a/one", std::string(100, 'o')}}));
    parts.addAlias(0, "a/two");
    return parts.bytes();
}

// An entry whose stored data is itself a whole local header and data of a second entry, which the
// directory also lists: the classic overlapping bomb, each entry valid on its own.
std::string entryInsideAnother() {
    const std::string innerArchive = archiveOf({{"a/inner", "payload"}});
    ZipParts inner(innerArchive);
    ZipParts outer(archiveOf({{"a/outer", inner.body}}));
    std::string record = inner.records[0];
    // Byte 42 of a directory record holds the offset of the local header. The outer entry starts
    // at 0 and its data follows 30 fixed bytes and a 7-byte name, so the inner header lies at 37.
    write32(record, 42, static_cast<std::uint32_t>(30 + std::string("a/outer").size()));
    outer.records.push_back(record);
    return outer.bytes();
}

// A stored entry whose directory record claims more data than lies before the directory.
std::string dataReachingIntoTheDirectory() {
    ZipParts parts(archiveOf({{"a/one", "1"}, {"a/two", "2"}}));
    // Bytes 20 and 24 hold the packed and the unpacked size. Both are raised to 4000 so that they
    // still agree, as a stored entry requires, and the reach into the directory is what remains
    // wrong.
    write32(parts.records[1], 20, 4000);
    write32(parts.records[1], 24, 4000);
    return parts.bytes();
}

std::string miscounted(int countChange, int sizeChange) {
    return ZipParts(archiveOf({{"a/one", "1"}, {"a/two", "2"}, {"a/three", "3"}})).bytes(countChange, sizeChange);
}

std::vector<RefusedCase> refusedCases() {
    const std::string component = "has a \".\" or \"..\" component";
    // In the rows with this error, "\x01" and "A" are separate literals because A is a hex digit
    // and would join the escape. The name with a nul gets its length of 13 spelled out, since a
    // plain literal would end at the nul.
    const std::string control = "holds a control character";
    // Paths are compared, not raw names: `a//b` counts as `a/b`.
    const std::string same = "names the same path as an earlier entry";
    // The order of the entries makes no difference, and a folder merely implied by `a/b` clashes
    // with a file `a` just as a listed folder does.
    const std::string both = "is both a file and a folder";
    // The truncated row keeps the first half of this valid archive and so loses the end record,
    // without which it can't be recognised as a zip.
    const std::string good = archiveOf({{"Plugin/Titles/A/a.moti", "title"}, {"Plugin/Titles/A/b.png", "png"}});
    // Limits are given as bytes, entries, name length and depth. Each is passed narrowly: 60 + 60
    // bytes against 100; `a/b/c/d` as three implied folders and a file against 3 entries;
    // `Plugin/Titles/ABC` with 17 bytes against 16; four levels against 3.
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
        {"implied folders count as entries", archiveOf({{"a/b/c/d", ""}}), "holds more than 3 entries",
         InstallationLimits{1000, 3}},
        {"long name", archiveOf({{"Plugin/Titles/ABC", "x"}}), "has a name longer than 16 bytes",
         InstallationLimits{1000, 100, 16, 32}},
        {"deep name", archiveOf({{"a/b/c/d", "x"}}), "is nested deeper than 3 levels",
         InstallationLimits{1000, 100, 1024, 3}},
        {"deep folder", archiveOf({{"a/b/c/d/", "", Kind::directory}}), "is nested deeper than 3 levels",
         InstallationLimits{1000, 100, 1024, 3}},
        {"two records, one local header", sharedLocalHeader(), "shares bytes of the archive with entry \"a/one\""},
        {"entry inside another", entryInsideAnother(), "shares bytes of the archive with entry \"a/outer\""},
        {"data into the directory", dataReachingIntoTheDirectory(), "reaches into the archive's directory"},
        {"end record counts one less", miscounted(-1, 0), "its directory holds more than its end record counts"},
        {"end record counts one more", miscounted(1, 0), "its directory holds fewer entries than its end record counts"},
        {"directory longer than stated", miscounted(0, -1), "its directory does not end where its end record says"},
        {"directory shorter than stated", miscounted(0, 1), "its directory does not end where its end record says"},
    };
}

TEST_F(InstallationExtractorTest, HostileArchivesAreRefusedWholeAndWriteNothing) {
    for (const auto& row : refusedCases()) {
        SCOPED_TRACE(row.label);
        try {
            extract(row.bytes, row.limits);
            // ADD_FAILURE lets the loop go on to the next row, where FAIL would leave the test at
            // the first archive that was accepted.
            ADD_FAILURE() << "not refused";
        } catch (const InstallationError& error) {
            EXPECT_NE(error.localizedDescription().find(row.error), std::string::npos) << error.localizedDescription();
        }
        // exists() on a plain path follows links and reports a dangling one as absent;
        // symlink_status() looks at the link itself, so a link left at the destination is noticed
        // too.
        EXPECT_FALSE(fs::exists(fs::symlink_status(destination())));
        EXPECT_FALSE(fs::exists("/abs/x"));
        expectNothingLeft();
    }
}

TEST_F(InstallationExtractorTest, ErrorsNameTheEntryWithoutItsControlCharacters) {
    try {
        // The explicit length of 16 keeps the nul and the x behind it in the name. The message
        // must show the line feed and the nul as the two-character texts \n and \0.
        extract(archiveOf({{std::string("Titles/A\n/home\0x", 16), "x"}}));
        FAIL() << "not refused";
    } catch (const InstallationError& error) {
        EXPECT_EQ(error.localizedDescription(),
                  "The archive was refused: entry \"Titles/A\\n/home\\0x\" holds a control character.");
    }
}

TEST_F(InstallationExtractorTest, NestedDeflatedTreeComesOutByteIdentical) {
    std::string binary;
    // 7919 is odd, so each run of 256 bytes holds every byte value once, nul and line feed
    // included. Any handling of the data as text would show in the comparison.
    for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
    // Names such as `Glitch...Title` and `..Blur..` contain dots but have no component that is
    // exactly "." or "..", so a plain search for ".." would refuse them wrongly.
    const std::map<std::string, std::string> source = {
        {"Plugin/Titles/Glitch...Title/Glitch...Title.moti", "<moti>" + std::string(3000, 'g') + "</moti>"},
        {"Plugin/Titles/Glitch...Title/Media/poster.png", binary},
        {"Plugin/Titles/Glitch...Title/empty", ""},
        {"Plugin/Effects/..Blur../blur.moef", "blur"},
    };
    // `Plugin/Effects/Empty/` holds no file, so nothing but its own entry can bring it into being.
    // The Titles folders have no entries and must be created from the file names.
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
    // The map above lists folders alone; the source files are added with their bytes, so the
    // comparison also fails on a missing or an extra path.
    expected.insert(source.begin(), source.end());
    EXPECT_EQ(treeOf(destination()), expected);
}

TEST_F(InstallationExtractorTest, ExistingFilesInTheDestinationAreOverwritten) {
    fs::create_directories(destination() / "Titles");
    // The old file is longer than the new one on purpose: if it were not cut, "new" would be
    // followed by 4997 old bytes.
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
    // The link targets resolve from the destination, so `../SweepwellAgent` is the sentinel file
    // and `..` the support folder. The first row covers a link in place of the file, the second a
    // link in place of a parent folder.
    const std::vector<Row> rows = {
        {"file link", "agent", "../SweepwellAgent", "agent", "would overwrite something that is not a regular file"},
        {"folder link", "dir", "..", "dir/SweepwellAgent", "would be written through something that is not a real folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        fs::create_directories(destination());
        fs::create_symlink(row.target, destination() / row.link);
        try {
            // `fresh/first.txt` comes before the entry that meets the link, so the run may have a
            // folder and a file of its own to take back.
            extract(archiveOf({{"fresh/first.txt", "fine"}, {row.entry, "evil"}}));
            ADD_FAILURE() << "not refused";
        } catch (const InstallationError& error) {
            EXPECT_NE(error.localizedDescription().find(row.error), std::string::npos) << error.localizedDescription();
        }
        EXPECT_EQ(loadFile(support() / "SweepwellAgent"), "#!/bin/sh\necho agent\n");
        // Only the planted link is left: the run took back what it had created.
        EXPECT_EQ(treeOf(destination()).size(), 1u);
        // remove_all() deletes a link without following it, so the support folder behind `..`
        // survives and the next row starts from the snapshot.
        fs::remove_all(destination());
        expectNothingLeft();
    }
}

TEST_F(InstallationExtractorTest, ModesLoseSetIdAndWriteBitsForOthers) {
    struct Row {
        std::optional<std::uint32_t> archived;
        mode_t expected;
    };
    // The set-id bits and the write bits for group and others go, and the owner's write bit is
    // added: 04755 gives 0755, 0666 gives 0644, 0444 gives 0644. A mode without permission bits
    // ends up like a missing mode, at 0644, while 0600 is not widened.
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
        // lstat() doesn't follow links, so S_ISREG below also rules out a link in the file's
        // place.
        struct stat info {};
        ASSERT_EQ(::lstat((destination() / ("file" + std::to_string(i))).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // The mask 07777 keeps the set-id and sticky bits in the comparison; 0777 would hide a
        // set-id bit that had survived.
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
    // `seen` keeps the last reported total. Lying between 1 MiB, where the stop is requested, and
    // the entry's 3 MiB, it shows that the cancel took effect inside the entry and not after it.
    EXPECT_GT(seen, std::uint64_t{1} << 20);
    EXPECT_LT(seen, std::uint64_t{3} << 20);
    EXPECT_FALSE(fs::exists(destination()));
    expectNothingLeft();
}

// A cancel returns without waiting for the roll-back of what was written: the destination's path is
// free the moment extract() throws, while the roll-back (held back here by a job ahead of it on the
// clean-up thread) is still to run; once it ran, nothing is left. Archives of many small entries
// (where the roll-back is long) and of one large entry, cancelled early and late.
TEST_F(InstallationExtractorTest, ACancelReturnsBeforeItsRollBackAndLeavesNothing) {
    struct Row {
        const char* label;
        std::vector<Entry> entries;
        std::uint64_t stopAfterBytes;
    };
    std::vector<Entry> many;
    // Makes 3000 one-byte files in 75 folders of 40, so bytes written equal files written:
    // stopping at 10 leaves little to roll back, stopping at 2900 nearly everything.
    for (int i = 0; i < 3000; ++i) many.push_back({"Plugin/Titles/Item" + std::to_string(i / 40) + "/f" + std::to_string(i), "x"});
    Entry large{"Plugin/Titles/Large/movie.mov", std::string(std::size_t{2} << 20, 'm')};
    const std::vector<Row> rows = {{"many entries, early", many, 10}, {"many entries, late", many, 2900},
                                   {"one large entry", {large}, std::uint64_t{1} << 20}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // Must be posted before the extraction, so that the roll-back queues up behind this job.
        // The job has its own copy of the shared future and blocks until `release` is set.
        tessaloom::detail::BackgroundCleanUp::post([released] { released.wait(); });
        std::stop_source stop;
        EXPECT_THROW(extract(archiveOf(row.entries), {}, stop.get_token(),
                             [&](std::uint64_t written) {
                                 if (written >= row.stopAfterBytes) stop.request_stop();
                             }),
                     unaflow::CancellationError);
        EXPECT_FALSE(fs::exists(destination()));
        std::size_t waiting = 0;
        // While the clean-up thread is held, the written tree has to be waiting under a hidden
        // name beside the destination, and as one folder, however many entries it holds.
        for (const auto& entry : fs::directory_iterator(support())) {
            waiting += entry.path().filename().string().starts_with(".ARCHIVE.cancelled-") ? 1 : 0;
        }
        EXPECT_EQ(waiting, 1u);
        // Must come before `expectNothingLeft`, which waits for the clean-up thread to become idle
        // and would hang while the job is still blocked.
        release.set_value();
        expectNothingLeft();
    }
}

TEST_F(InstallationExtractorTest, ArchivesExactlyAtEveryLimitUnpack) {
    struct Row {
        const char* label;
        std::vector<Entry> entries;
        InstallationLimits limits;
    };
    // Each row meets its limit exactly: `a/b/c` is two folders and a file, three entries;
    // `Plugin/Titles/AB` has 16 bytes. In the last row two folders and three files make five, so
    // returning to `a` after `b` must not count that folder again.
    const std::vector<Row> rows = {
        {"entries, implied folders included", {{"a/b/c", "x"}}, InstallationLimits{1000, 3}},
        {"listed folder counted once", {{"a/", "", Kind::directory}, {"a/b", "x"}}, InstallationLimits{1000, 2}},
        {"name length", {{"Plugin/Titles/AB", "x"}}, InstallationLimits{1000, 100, 16, 32}},
        {"depth", {{"a/b/c", "x"}, {"a/b/d/", "", Kind::directory}}, InstallationLimits{1000, 100, 1024, 3}},
        {"a file again under another folder", {{"a/x", "1"}, {"b/x", "2"}, {"a/y", "3"}}, InstallationLimits{1000, 5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_NO_THROW(extract(archiveOf(row.entries), row.limits));
        // Clears the unpacked tree so that the next row isn't affected by files or folders of this
        // one.
        fs::remove_all(destination());
    }
}

// A run that fails late takes back a tree deeper than any path the system call accepts whole.
TEST_F(InstallationExtractorTest, RollBackRemovesTreesDeeperThanPathMax) {
    std::string deep;
    // 120 components of 60 letters and a slash make 7320 bytes. Each component is short enough to
    // be created alone; it is the joined path that is too long.
    for (int i = 0; i < 120; ++i) deep += std::string(60, static_cast<char>('a' + i % 26)) + "/";
    ASSERT_GT(deep.size(), std::size_t{PATH_MAX});
    Entry lie{"z/lie.txt", std::string(1000, 'y')};
    lie.deflated = true;
    lie.declaredSize = 5000;
    try {
        // The name limit of 16384 and the depth limit of 200 leave room for these names, so the
        // refusal comes from the false size of the last entry, with the deep tree already in the
        // archive ahead of it.
        extract(archiveOf({{deep + "file.txt", "deep"}, {deep + "more/", "", Kind::directory}, lie}),
                InstallationLimits{1 << 20, 1000, 16384, 200});
        FAIL() << "not refused";
    } catch (const InstallationError& error) {
        EXPECT_NE(error.localizedDescription().find("does not match its declared size"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(destination())));
    expectNothingLeft();
}

// A folder the run created is swapped for a link to the user's files while the run goes on; the
// roll-back never reaches through the link.
TEST_F(InstallationExtractorTest, RollBackNeverFollowsAFolderSwappedForALink) {
    Entry lie{"z/lie.txt", std::string(1000, 'y')};
    lie.deflated = true;
    lie.declaredSize = 5000;
    const fs::path victim = folder_.path() / "victim";
    bool swapped = false;
    try {
        // The progress callback serves as a hook into the running extraction. It acts on the first
        // report alone, since renaming `a` a second time would move the link instead of the
        // folder.
        extract(archiveOf({{"a/x", "ours"}, lie}), {}, {}, [&](std::uint64_t) {
            if (swapped) return;
            swapped = true;
            fs::rename(destination() / "a", folder_.path() / "moved");
            fs::create_directories(victim);
            // The file is called `x` like the extracted `a/x`, so a roll-back that deleted by path
            // through the link would hit exactly this file.
            saveFile(victim / "x", "the user's");
            fs::create_symlink(victim, destination() / "a");
        });
        FAIL() << "not refused";
    } catch (const InstallationError&) {
    }
    // Makes sure the hook ran at all, so a failure below speaks about the roll-back and not about
    // a swap that didn't happen.
    ASSERT_TRUE(swapped);
    EXPECT_EQ(loadFile(victim / "x"), "the user's");
    // The link is not something the run created, so it stays, and with it the destination that
    // contains it: one item left in total.
    EXPECT_TRUE(fs::is_symlink(destination() / "a"));
    EXPECT_EQ(treeOf(destination()).size(), 1u);
}

TEST_F(InstallationExtractorTest, CancelBeforeTheStartOpensNothing) {
    std::stop_source stop;
    stop.request_stop();
    // The stop is already requested when extract() is called, so the snapshot comparison that
    // follows also shows that the destination was not left behind.
    EXPECT_THROW(extract(archiveOf({{"a", "b"}}), {}, stop.get_token()), unaflow::CancellationError);
    expectNothingLeft();
}

}  // namespace
