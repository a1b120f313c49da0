#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Platform/FileOperations.h"

namespace platform {

// The one way to write a file the user cares about (captions, FCPXML, models, the manifest, saved
// sessions): nobody ever sees a half-written destination, and a failure never costs the old file.
//
//     platform::AtomicFileWriter file(destination);   // the temporary file exists from here on
//     file.write(header);
//     file.write(body);                              // as many appends as needed
//     file.commit();                                 // only now does the destination change
//
// The bytes go to a new hidden file beside the destination (".saving-<UUID>", created exclusively,
// so two writers never share one), which is flushed to disk and renamed over the destination; the
// folder is flushed last so that the rename itself survives a power cut. The destination is never
// deleted first. When a step fails, or the writer is dropped without commit(), the temporary file is
// removed and the destination keeps its earlier bytes (or stays absent).
//
// Permissions: an existing regular destination keeps its permission bits (0777 part); a new file gets
// 0666 masked by the process umask, as any file the user creates; Options::permissions overrides both.
// A symbolic link at the destination is replaced by the file, never followed.
//
// Errors: every failing step throws AtomicFileWriter::Error, a std::system_error whose code() is the
// errno of the failing call (generic category) and which names the step and the destination. A caller
// that shows its own text reads code().value() (strerror) or just catches the type. A failure to flush
// the folder after the rename is not reported: the complete new file is already in place then, and
// an error would tell the user that a saved file was not saved.
//
// Writes are buffered (64 KiB), so a failing write may surface from a later write() or from commit().
// After a failure or after commit() the writer is finished: a further write() or commit() throws
// std::logic_error. Not thread-safe; one writer belongs to one thread at a time.
class AtomicFileWriter {
public:
    enum class Step { createTemporary, write, syncFile, closeFile, rename };

    // "create the temporary file", "write", ...: used in error messages.
    static std::string_view stepDescription(Step step);

    class Error : public std::system_error {
    public:
        Error(Step step, const std::filesystem::path& destination, int errorNumber);
        Step step() const noexcept { return step_; }
        const std::filesystem::path& destination() const noexcept { return destination_; }

    private:
        Step step_;
        std::filesystem::path destination_;
    };

    struct Options {
        // Permission bits of the written file, instead of the rule above.
        std::optional<mode_t> permissions;
        // The system calls; nullptr is FileOperations::system(). Must outlive the writer.
        FileOperations* operations = nullptr;
    };

    // Creates the temporary file; throws Error (step createTemporary) when the destination's folder
    // is missing or not writable.
    explicit AtomicFileWriter(std::filesystem::path destination);
    AtomicFileWriter(std::filesystem::path destination, Options options);
    ~AtomicFileWriter();

    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(AtomicFileWriter&&) = delete;

    void write(std::span<const std::byte> bytes);
    void write(std::string_view text);

    // Flushes, syncs and closes the temporary file and renames it over the destination.
    void commit();

    const std::filesystem::path& destination() const { return destination_; }
    // Where the bytes go until commit(); empty once the writer is finished.
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    // The whole content in one call: writer, one write, commit.
    static void replace(const std::filesystem::path& destination, std::span<const std::byte> bytes);
    static void replace(const std::filesystem::path& destination, std::span<const std::byte> bytes, Options options);
    static void replace(const std::filesystem::path& destination, std::string_view text);
    static void replace(const std::filesystem::path& destination, std::string_view text, Options options);

private:
    void writeOut(const std::byte* data, std::size_t size);
    void flushBuffer();
    void checkOpen() const;
    [[noreturn]] void fail(Step step, int errorNumber);
    void discard() noexcept;

    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    FileOperations* operations_;
    std::vector<std::byte> buffer_;
    int fd_ = -1;
};

}  // namespace platform
