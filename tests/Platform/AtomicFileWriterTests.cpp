/*
 * Checks that AtomicFileWriter collects its writes in a temporary file and that commit() renames
 * it over the destination, so the old content stays visible until the new one is complete. The
 * writer reaches the system through the FileOperations interface, which the tests replace to make
 * one kind of call fail or to shorten writes. A failure up to and including the rename keeps the
 * old file and is reported with its step, while a failed folder flush after the rename is not
 * reported. Whatever the outcome, no temporary file may remain.
 */
#include "Platform/AtomicFileWriter.h"

#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::AtomicFileWriter;
using platform::FileOperations;
using Step = AtomicFileWriter::Step;

std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void put(const fs::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary);
    stream << text;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

mode_t permissionsOf(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0);
    return status.st_mode & 0777;
}

// The real calls, except the one a test names, which fails with `error`.
enum class Call { open, write, fsync, close, rename, folderOpen, folderFsync };

// Forwards to the system's operations so that the files are real, and fails every call of the
// chosen kind, not just the first. Folder descriptors are remembered by number, because fsync and
// close receive only a descriptor and could not otherwise tell the folder from the temporary file.
class FailingOperations final : public FileOperations {
public:
    explicit FailingOperations(std::optional<Call> failing, int error = EIO) : failing_(failing), error_(error) {}

    int open(const char* path, int flags, mode_t mode) override {
        // O_DIRECTORY sets the folder's open apart from the temporary file's. A refused open
        // returns before the real call, so there is no descriptor to clean up.
        const bool folder = (flags & O_DIRECTORY) != 0;
        if (fails(folder ? Call::folderOpen : Call::open)) return -1;
        const int fd = real().open(path, flags, mode);
        if (folder) folderFds.insert(fd);
        return fd;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (fails(Call::write)) return -1;
        writeCalls++;
        return real().write(fd, data, size);
    }
    int fsync(int fd) override {
        const bool folder = folderFds.count(fd) != 0;
        if (folder) folderSyncs++;
        if (fails(folder ? Call::folderFsync : Call::fsync)) return -1;
        return real().fsync(fd);
    }
    int fchmod(int fd, mode_t mode) override { return real().fchmod(fd, mode); }
    int close(int fd) override {
        // The real close comes first even when a failure is to be reported, otherwise the
        // descriptor would leak. erase() returns 1 for a folder descriptor, which both records it
        // as closed and, through the short circuit, spares it the injected error.
        const int result = real().close(fd);
        if (!folderFds.erase(fd) && fails(Call::close)) return -1;
        return result;
    }
    int lstat(const char* path, struct stat* status) override { return real().lstat(path, status); }
    int rename(const char* from, const char* to) override {
        if (fails(Call::rename)) return -1;
        return real().rename(from, to);
    }
    int unlink(const char* path) override { return real().unlink(path); }

    std::set<int> folderFds;
    int folderSyncs = 0;
    int writeCalls = 0;

private:
    static FileOperations& real() { return FileOperations::system(); }
    bool fails(Call call) const {
        // An empty optional differs from every Call, so nullopt makes nothing fail. errno is set
        // just before the caller returns -1, as a failing system call would do.
        if (failing_ != call) return false;
        errno = error_;
        return true;
    }

    std::optional<Call> failing_;
    int error_;
};

class AtomicFileWriterTest : public ::testing::Test {
protected:
    // Must stay above "destination", whose initialiser uses this path: members are initialised in
    // declaration order.
    testsupport::TemporaryDirectory folder;
    fs::path destination = folder.path() / "captions.srt";
};

TEST_F(AtomicFileWriterTest, CommitReplacesTheDestinationWithEveryAppend) {
    put(destination, "old bytes that are longer than the new ones");
    AtomicFileWriter file(destination);
    file.write(std::string_view("1\n00:00:01,000 --> 00:00:02,000\n"));
    const std::vector<std::byte> bytes{std::byte{'H'}, std::byte{'i'}, std::byte{'\n'}};
    file.write(bytes);
    EXPECT_EQ(contents(destination), "old bytes that are longer than the new ones");  // nothing visible yet
    file.commit();
    EXPECT_EQ(contents(destination), "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"captions.srt"});
    EXPECT_TRUE(file.temporaryPath().empty());
}

struct FailingStep {
    const char* name;
    Call call;
    std::optional<Step> reported;  // nothing: the commit succeeds
};

class AtomicFileWriterFailureTest : public AtomicFileWriterTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(AtomicFileWriterFailureTest, LeavesTheDestinationAndNoTemporaryFile) {
    const FailingStep& row = GetParam();
    put(destination, "earlier");
    // ENOSPC differs from the default EIO, so the code checked below shows that the writer passes
    // on the errno of the failed call.
    FailingOperations operations(row.call, ENOSPC);
    // The writer lives only inside the lambda, so its destructor has run by the time the folder is
    // listed, whether commit() returned or an exception left the lambda. Construction is inside
    // too, since a failing open is reported there.
    const auto attempt = [&] {
        AtomicFileWriter file(destination, {.permissions = std::nullopt, .operations = &operations});
        file.write(std::string_view("new content"));
        file.commit();
    };
    if (row.reported) {
        try {
            attempt();
            FAIL() << "no error";
        } catch (const AtomicFileWriter::Error& error) {
            EXPECT_EQ(error.step(), *row.reported);
            EXPECT_EQ(error.code().value(), ENOSPC);
            EXPECT_EQ(error.destination(), destination);
            EXPECT_NE(std::string(error.what()).find(destination.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(contents(destination), "earlier");
    } else {
        EXPECT_NO_THROW(attempt());
        EXPECT_EQ(contents(destination), "new content");  // already renamed: the folder flush is best effort
    }
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"captions.srt"});
    EXPECT_TRUE(operations.folderFds.empty()) << "a folder descriptor was left open";
}

// The first five calls happen up to the rename, so the old content must survive and the step must
// be named. The two folder calls come after it, when the new content is already in place, so these
// rows expect success.
INSTANTIATE_TEST_SUITE_P(EachStep, AtomicFileWriterFailureTest,
                         ::testing::Values(FailingStep{"open", Call::open, Step::createTemporary},
                                           FailingStep{"write", Call::write, Step::write},
                                           FailingStep{"fsync", Call::fsync, Step::syncFile},
                                           FailingStep{"close", Call::close, Step::closeFile},
                                           FailingStep{"rename", Call::rename, Step::rename},
                                           FailingStep{"folderOpen", Call::folderOpen, std::nullopt},
                                           FailingStep{"folderFsync", Call::folderFsync, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicFileWriterTest, CommitFlushesTheFolder) {
    FailingOperations operations(std::nullopt);
    AtomicFileWriter::replace(destination, std::string_view("x"), {.permissions = std::nullopt, .operations = &operations});
    EXPECT_EQ(operations.folderSyncs, 1);
}

TEST_F(AtomicFileWriterTest, DroppedWithoutCommitLeavesNothingBehind) {
    put(destination, "kept");
    {
        AtomicFileWriter file(destination);
        file.write(std::string(200'000, 'x'));  // past the buffer, so bytes reached the temporary file
        EXPECT_TRUE(fs::exists(file.temporaryPath()));
    }
    EXPECT_EQ(contents(destination), "kept");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"captions.srt"});

    { AtomicFileWriter file(folder.path() / "new.srt"); }
    // A writer dropped without a single write must leave neither its destination nor a temporary
    // file.
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"captions.srt"});
}

TEST_F(AtomicFileWriterTest, AMissingFolderIsReportedAtConstruction) {
    const fs::path missing = folder.path() / "absent" / "file.srt";
    try {
        AtomicFileWriter file(missing);
        FAIL() << "no error";
    } catch (const AtomicFileWriter::Error& error) {
        // The temporary file is created in the constructor, so the error comes before any write.
        // The missing folder is not created on the way.
        EXPECT_EQ(error.step(), Step::createTemporary);
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
    EXPECT_FALSE(fs::exists(folder.path() / "absent"));
}

TEST_F(AtomicFileWriterTest, AFinishedWriterRefusesMoreWork) {
    AtomicFileWriter file(destination);
    // Committing without a write is valid and gives an empty file.
    file.commit();
    EXPECT_EQ(contents(destination), "");
    EXPECT_THROW(file.write(std::string_view("late")), std::logic_error);
    EXPECT_THROW(file.commit(), std::logic_error);

    // A failed commit finishes the writer just as a successful one does: the second attempt is a
    // logic_error, not a retry, so trying again needs a new writer.
    FailingOperations operations(Call::fsync);
    AtomicFileWriter failing(destination, {.permissions = std::nullopt, .operations = &operations});
    EXPECT_THROW(failing.commit(), AtomicFileWriter::Error);
    EXPECT_THROW(failing.commit(), std::logic_error);
}

TEST_F(AtomicFileWriterTest, AMovedWriterOwnsTheTemporaryFile) {
    AtomicFileWriter first(destination);
    first.write(std::string_view("moved"));
    // The move hands over the text already written along with the temporary file: committing
    // "second" publishes what "first" was given.
    AtomicFileWriter second(std::move(first));
    second.commit();
    EXPECT_EQ(contents(destination), "moved");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"captions.srt"});
}

TEST_F(AtomicFileWriterTest, WritesSeveralMegabytesInUnevenPieces) {
    std::string expected;
    AtomicFileWriter file(destination);
    for (std::size_t i = 0; expected.size() < 5'000'000; ++i) {
        // Piece lengths stay within 1 to 150,000 bytes: i = 0 gives 1, i = 1 gives 7,920, and i =
        // 19 wraps round to 150,461 mod 150,000 + 1 = 462. Small and large pieces thus mix, and
        // the changing letter exposes one that is lost or out of order.
        const std::string piece(1 + (i * 7919) % 150'000, static_cast<char>('a' + i % 26));
        expected += piece;
        file.write(piece);
    }
    file.commit();
    EXPECT_EQ(contents(destination), expected);
}

TEST_F(AtomicFileWriterTest, ShortWritesAreContinued) {
    // A device that takes at most 3 bytes a call, as a pipe or a full disk near its end may.
    class ShortWrites final : public FileOperations {
    public:
        int open(const char* p, int f, mode_t m) override { return real().open(p, f, m); }
        // The returned count is the shortened one, so the caller has to offer the rest again. The
        // 21-byte text below takes at least 7 calls, and a writer that ignored the count would
        // lose part of it.
        ssize_t write(int fd, const void* d, std::size_t s) override { return real().write(fd, d, std::min<std::size_t>(s, 3)); }
        int fsync(int fd) override { return real().fsync(fd); }
        int fchmod(int fd, mode_t m) override { return real().fchmod(fd, m); }
        int close(int fd) override { return real().close(fd); }
        int lstat(const char* p, struct stat* s) override { return real().lstat(p, s); }
        int rename(const char* a, const char* b) override { return real().rename(a, b); }
        int unlink(const char* p) override { return real().unlink(p); }

    private:
        static FileOperations& real() { return FileOperations::system(); }
    } operations;
    AtomicFileWriter::replace(destination, std::string_view("a text of some length"),
                              {.permissions = std::nullopt, .operations = &operations});
    EXPECT_EQ(contents(destination), "a text of some length");
}

TEST_F(AtomicFileWriterTest, PermissionsFollowTheDestinationOrTheUmask) {
    put(destination, "old");
    fs::permissions(destination, fs::perms(0640));
    AtomicFileWriter::replace(destination, std::string_view("new"));
    EXPECT_EQ(permissionsOf(destination), 0640u);

    // A fixed umask makes the result predictable: 0666 without the bits of 022 is 0644. The mask
    // belongs to the whole process, so the old one is put back before the result is checked.
    const mode_t mask = ::umask(022);
    const fs::path fresh = folder.path() / "fresh.srt";
    AtomicFileWriter::replace(fresh, std::string_view("new"));
    ::umask(mask);
    EXPECT_EQ(permissionsOf(fresh), 0644u);

    // An explicit mode wins over the 0640 that the destination has, and null operations select the
    // real system calls.
    AtomicFileWriter::replace(destination, std::string_view("private"), {.permissions = 0600, .operations = nullptr});
    EXPECT_EQ(permissionsOf(destination), 0600u);
}

TEST_F(AtomicFileWriterTest, ASymbolicLinkAtTheDestinationIsReplacedNotFollowed) {
    const fs::path target = folder.path() / "target.srt";
    put(target, "target bytes");
    fs::create_symlink(target, destination);
    AtomicFileWriter::replace(destination, std::string_view("new"));
    EXPECT_FALSE(fs::is_symlink(destination));
    // Reading goes through a link, so this check alone could not tell a replaced link from a
    // followed one; the checks before and after it can.
    EXPECT_EQ(contents(destination), "new");
    EXPECT_EQ(contents(target), "target bytes");
}

}  // namespace
