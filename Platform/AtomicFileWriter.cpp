/*
 * Replaces a file in one step by filling a temporary file in the same folder and renaming it over
 * the destination. The constructor creates the temporary, write() gathers bytes in a buffer that
 * spills through writeOut(), and commit() flushes, syncs, closes and renames, in that order. fd_
 * and temporary_ together record what still has to be cleaned up: discard() releases whatever they
 * hold, and failures reach it through fail() or the destructor.
 */
#include "Platform/AtomicFileWriter.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "Platform/RandomUUID.h"

namespace platform {
namespace {

constexpr std::size_t bufferCapacity = 64 * 1024;
// A clash of two random UUIDs means something else is wrong; a few retries are plenty.
constexpr int createAttempts = 8;

// For a failed rename onto a.txt this gives: Could not rename the temporary file into place for
// "a.txt". std::system_error appends the system's text for the error number.
std::string errorText(AtomicFileWriter::Step step, const std::filesystem::path& destination) {
    return "Could not " + std::string(AtomicFileWriter::stepDescription(step)) + " for \"" + destination.string() + "\"";
}

}  // namespace

std::string_view AtomicFileWriter::stepDescription(Step step) {
    switch (step) {
    case Step::createTemporary: return "create the temporary file";
    case Step::write: return "write the temporary file";
    case Step::syncFile: return "flush the temporary file to disk";
    case Step::closeFile: return "close the temporary file";
    case Step::rename: return "rename the temporary file into place";
    }
    return "write the file";
}

AtomicFileWriter::Error::Error(Step step, const std::filesystem::path& destination, int errorNumber)
    : std::system_error(errorNumber, std::generic_category(), errorText(step, destination)),
      step_(step),
      destination_(destination) {}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path destination)
    : AtomicFileWriter(std::move(destination), Options{}) {}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path destination, Options options)
    : destination_(std::move(destination)),
      operations_(options.operations ? options.operations : &FileOperations::system()) {
    buffer_.reserve(bufferCapacity);
    const std::filesystem::path folder = destination_.parent_path();
    int error = 0;
    for (int attempt = 0; attempt < createAttempts && fd_ < 0; ++attempt) {
        // A short name, so that a destination name near the length limit still gets its temporary.
        std::filesystem::path candidate = folder / (".saving-" + randomUUIDString());
        // 0666 lets the kernel apply the umask, which no thread-safe call can read.
        fd_ = operations_->open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = std::move(candidate);
        } else {
            // Saved at once, because later calls may change errno. A name clash or an interrupted
            // call gets another attempt under a new name; other errors, such as a missing folder,
            // would only repeat.
            error = errno;
            if (error != EEXIST && error != EINTR) break;
        }
    }
    if (fd_ < 0) fail(Step::createTemporary, error);

    std::optional<mode_t> permissions = options.permissions;
    if (!permissions) {
        struct stat status {};
        // lstat describes a link itself, so a link at the destination is not a regular file and
        // lends no permissions. For a regular file with mode 0100640 the mask keeps 0640, dropping
        // the type, setuid, setgid and sticky bits.
        if (operations_->lstat(destination_.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            permissions = status.st_mode & 0777;
        }
    }
    // The destructor does not run when this constructor throws, so fail() is what closes and
    // removes the temporary file here.
    if (permissions && operations_->fchmod(fd_, *permissions) != 0) fail(Step::createTemporary, errno);
}

// The source is left with descriptor -1 and no temporary path, so its destructor cannot close or
// delete what the new writer now owns.
AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : destination_(std::move(other.destination_)),
      temporary_(std::exchange(other.temporary_, {})),
      operations_(other.operations_),
      buffer_(std::move(other.buffer_)),
      fd_(std::exchange(other.fd_, -1)) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

// The descriptor doubles as the writer's state: it is -1 after a commit, a failure or a move.
void AtomicFileWriter::checkOpen() const {
    if (fd_ < 0) throw std::logic_error("AtomicFileWriter used after it was committed or failed");
}

void AtomicFileWriter::write(std::span<const std::byte> bytes) {
    checkOpen();
    // With 60 KiB held, 4 KiB more still fits, while 10 KiB more first sends out the 60 and then
    // holds the 10. Flushing before taking the new bytes keeps the file in call order.
    if (buffer_.size() + bytes.size() <= bufferCapacity) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return;
    }
    flushBuffer();
    // A block at least as large as the buffer goes straight out, which spares a copy and keeps the
    // buffer within its reserved capacity.
    if (bytes.size() >= bufferCapacity) {
        writeOut(bytes.data(), bytes.size());
    } else {
        buffer_.assign(bytes.begin(), bytes.end());
    }
}

void AtomicFileWriter::write(std::string_view text) { write(std::as_bytes(std::span(text.data(), text.size()))); }

void AtomicFileWriter::flushBuffer() {
    writeOut(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void AtomicFileWriter::writeOut(const std::byte* data, std::size_t size) {
    while (size > 0) {
        // The system may take only part of the data: if 60 of 100 bytes are taken, the next round
        // starts at byte 60 with 40 left.
        const ssize_t written = operations_->write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(Step::write, errno);
        }
        // A write that takes nothing would loop for ever; the device is not accepting data.
        if (written == 0) fail(Step::write, EIO);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFileWriter::commit() {
    checkOpen();
    flushBuffer();
    // The data must reach the disk before the rename; otherwise a crash could leave the
    // destination's name on incomplete content.
    if (operations_->fsync(fd_) != 0) fail(Step::syncFile, errno);
    // Linux releases the descriptor even when close reports an error, so it is never closed twice.
    const int fd = std::exchange(fd_, -1);
    if (operations_->close(fd) != 0) {
        // unlink may overwrite errno, so the cause is kept first. With the path cleared and the
        // descriptor already given up, fail() has nothing left to release and only throws.
        const int error = errno;
        operations_->unlink(temporary_.c_str());
        temporary_.clear();
        fail(Step::closeFile, error);
    }
    if (operations_->rename(temporary_.c_str(), destination_.c_str()) != 0) {
        const int error = errno;
        operations_->unlink(temporary_.c_str());
        temporary_.clear();
        fail(Step::rename, error);
    }
    temporary_.clear();
    // Makes the rename durable; see the header for why a failure here is not reported.
    std::filesystem::path folder = destination_.parent_path();
    // A bare file name has an empty parent path, which open() would reject; such a file lies in
    // the current folder.
    if (folder.empty()) folder = ".";
    const int folderFd = operations_->open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd >= 0) {
        operations_->fsync(folderFd);
        operations_->close(folderFd);
    }
}

// The error number arrives by value, so the system calls in discard() cannot alter the reported
// cause.
void AtomicFileWriter::fail(Step step, int errorNumber) {
    discard();
    throw Error(step, destination_, errorNumber);
}

// May run twice, from fail() and again from the destructor: the descriptor and path are reset when
// released, so the second run releases nothing.
void AtomicFileWriter::discard() noexcept {
    if (fd_ >= 0) operations_->close(std::exchange(fd_, -1));
    if (!temporary_.empty()) {
        operations_->unlink(temporary_.c_str());
        temporary_.clear();
    }
    buffer_.clear();
}

void AtomicFileWriter::replace(const std::filesystem::path& destination, std::span<const std::byte> bytes) {
    replace(destination, bytes, Options{});
}

void AtomicFileWriter::replace(const std::filesystem::path& destination, std::span<const std::byte> bytes,
                               Options options) {
    AtomicFileWriter file(destination, options);
    file.write(bytes);
    file.commit();
}

void AtomicFileWriter::replace(const std::filesystem::path& destination, std::string_view text) {
    replace(destination, text, Options{});
}

void AtomicFileWriter::replace(const std::filesystem::path& destination, std::string_view text, Options options) {
    // The bytes are taken by length, so embedded zero characters are written and no terminator is
    // added.
    replace(destination, std::as_bytes(std::span(text.data(), text.size())), options);
}

}  // namespace platform
