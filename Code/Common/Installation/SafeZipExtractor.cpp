#include "Code/Common/Installation/SafeZipExtractor.h"

#include "Code/Common/Installation/InstallationError.h"
#include "UnaflowCore/errors/LocalizedError.h"

#include <unzip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tessaloom {

namespace {

// Entry names are printed in errors as they are, except bytes a terminal or an alert would act on.
std::string printable(std::string_view name) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\0': text += "\\0"; break;
            case '\n': text += "\\n"; break;
            case '\r': text += "\\r"; break;
            case '\t': text += "\\t"; break;
            case '"': text += "\\\""; break;
            case '\\': text += "\\\\"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    text += "\\x";
                    text.push_back(digits[byte >> 4]);
                    text.push_back(digits[byte & 0x0F]);
                } else {
                    text.push_back(c);
                }
        }
    }
    return text;
}

[[noreturn]] void refuse(std::string_view name, std::string_view rule) {
    throw InstallationError("The archive was refused: entry \"" + printable(name) + "\" " + std::string(rule) + ".");
}

[[noreturn]] void damaged(std::string_view name, std::string_view what) {
    throw InstallationError("The archive is damaged: entry \"" + printable(name) + "\" " + std::string(what) + ".");
}

[[noreturn]] void systemFailure(std::string_view what, const fs::path& path, int error) {
    throw InstallationError("Could not " + std::string(what) + " \"" + printable(path.native()) +
                            "\": " + std::strerror(error));
}

struct ArchiveCloser {
    void operator()(void* archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Closing a written file is where delayed write errors show up.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

struct PlannedEntry {
    std::string name;                     // as the archive spells it, for errors
    std::vector<std::string> components;  // normalised: no empty, "." or ".." components
    bool directory = false;
    mode_t mode = 0644;
    std::uint64_t declaredSize = 0;
};

constexpr std::uint32_t encryptedFlag = 0x1;
constexpr std::size_t chunkSize = std::size_t{1} << 18;

unz_file_info64 currentInfo(unzFile archive, std::string& name) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        throw InstallationError("The archive is damaged: its directory cannot be read.");
    }
    std::vector<char> buffer(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(archive, &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
        throw InstallationError("The archive is damaged: its directory cannot be read.");
    }
    // The header's length, not the C string: an embedded NUL must be seen, not cut off.
    name.assign(buffer.data(), info.size_filename);
    return info;
}

// Applies every naming rule to one entry and returns where it goes.
PlannedEntry plan(const std::string& name, const unz_file_info64& info) {
    PlannedEntry entry;
    entry.name = name;
    entry.declaredSize = info.uncompressed_size;
    if (name.empty()) refuse(name, "has an empty name");
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) refuse(name, "holds a control character");
    }
    if (name.front() == '/') refuse(name, "is absolute");

    // Unix modes live in the upper half of the external attributes (zip's "made by Unix" and macOS
    // archivers); other archivers leave it zero, and then the name alone tells a folder.
    const auto unixMode = static_cast<mode_t>(info.external_fa >> 16);
    const mode_t type = unixMode & S_IFMT;
    if (type == S_IFLNK) refuse(name, "is a symbolic link");
    if (type != 0 && type != S_IFREG && type != S_IFDIR) refuse(name, "is not a file or a folder");
    entry.directory = name.back() == '/' || type == S_IFDIR;
    if ((unixMode & 0777) != 0) entry.mode = (unixMode & 0755) | 0600;

    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view component(name.data() + start, end - start);
        if (component == "." || component == "..") refuse(name, "has a \".\" or \"..\" component");
        if (!component.empty()) entry.components.emplace_back(component);
        start = end + 1;
    }
    if (entry.components.empty()) refuse(name, "has an empty name");
    if ((info.flag & encryptedFlag) != 0) refuse(name, "is encrypted");
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
        refuse(name, "uses an unsupported compression method");
    }
    return entry;
}

// Tracks every path the archive names, so two names for one path, or one path that is a file and a
// folder, are refused before anything is written.
class PathRegister {
public:
    void add(const PlannedEntry& entry) {
        std::string path;
        for (std::size_t i = 0; i + 1 < entry.components.size(); ++i) {
            if (i > 0) path += '/';
            path += entry.components[i];
            auto [place, inserted] = kinds_.try_emplace(path, Kind::impliedFolder);
            if (!inserted && place->second == Kind::file) refuse(entry.name, "is both a file and a folder");
        }
        if (!path.empty()) path += '/';
        path += entry.components.back();
        const auto found = kinds_.find(path);
        const Kind kind = entry.directory ? Kind::folder : Kind::file;
        if (found == kinds_.end()) {
            kinds_.emplace(path, kind);
            return;
        }
        if (found->second == Kind::impliedFolder && kind == Kind::folder) {
            found->second = Kind::folder;
            return;
        }
        if (found->second == kind) refuse(entry.name, "names the same path as an earlier entry");
        refuse(entry.name, "is both a file and a folder");
    }

private:
    enum class Kind { file, folder, impliedFolder };
    std::map<std::string, Kind> kinds_;
};

// One run of the extractor: what it created, so a failure can take exactly that back.
class Run {
public:
    Run(unzFile archive, const fs::path& destination, const InstallationLimits& limits, std::stop_token stop,
        const SafeZipExtractor::Progress& progress)
        : archive_(archive), destination_(destination), limits_(limits), stop_(std::move(stop)), progress_(progress) {}

    ~Run() {
        if (!committed_) rollBack();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void unpack(const std::vector<PlannedEntry>& entries) {
        openDestination();
        int status = unzGoToFirstFile(archive_);
        for (const auto& entry : entries) {
            unaflow::checkCancellation(stop_);
            if (status != UNZ_OK) damaged(entry.name, "cannot be found again");
            if (entry.directory) {
                folderFor(entry.components, entry.components.size(), entry.name);
            } else {
                writeFile(entry);
            }
            status = unzGoToNextFile(archive_);
        }
        committed_ = true;
    }

private:
    void openDestination() {
        if (::mkdir(destination_.c_str(), 0755) == 0) {
            created_.push_back(destination_);
        } else if (errno != EEXIST) {
            systemFailure("create the folder", destination_, errno);
        }
        destinationFd_ = Descriptor(::open(destination_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (destinationFd_.get() < 0) systemFailure("open the folder", destination_, errno);
    }

    // The folder holding the first `depth` components, each created when missing and each opened
    // without following a link, so a link planted anywhere on the way is never written through.
    // Consecutive entries of one folder reuse its descriptor.
    int folderFor(const std::vector<std::string>& components, std::size_t depth, const std::string& name) {
        std::string key;
        for (std::size_t i = 0; i < depth; ++i) {
            key += components[i];
            key += '/';
        }
        if (depth == 0) return destinationFd_.get();
        if (key == cachedKey_ && cachedFd_.get() >= 0) return cachedFd_.get();
        Descriptor current;
        int parent = destinationFd_.get();
        fs::path path = destination_;
        for (std::size_t i = 0; i < depth; ++i) {
            const char* component = components[i].c_str();
            path /= components[i];
            if (::mkdirat(parent, component, 0755) == 0) {
                created_.push_back(path);
            } else if (errno != EEXIST) {
                systemFailure("create the folder", path, errno);
            }
            Descriptor next(::openat(parent, component, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (next.get() < 0) {
                if (errno == ELOOP || errno == ENOTDIR) refuse(name, "would be written through something that is not a real folder");
                systemFailure("open the folder", path, errno);
            }
            current = std::move(next);
            parent = current.get();
        }
        cachedKey_ = std::move(key);
        cachedFd_ = std::move(current);
        return cachedFd_.get();
    }

    void writeFile(const PlannedEntry& entry) {
        const int parent = folderFor(entry.components, entry.components.size() - 1, entry.name);
        const char* leaf = entry.components.back().c_str();
        fs::path path = destination_;
        for (const auto& component : entry.components) path /= component;

        Descriptor file(::openat(parent, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.get() >= 0) {
            created_.push_back(path);
        } else if (errno == EEXIST) {
            // Overwriting is wanted, but only of a regular file: never through a link, never into a
            // device or a pipe (O_NONBLOCK keeps a pipe from blocking the open).
            file = Descriptor(::openat(parent, leaf, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat info {};
            if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
                refuse(entry.name, "would overwrite something that is not a regular file");
            }
            if (::ftruncate(file.get(), 0) != 0) systemFailure("write", path, errno);
        } else {
            systemFailure("create the file", path, errno);
        }

        if (unzOpenCurrentFile(archive_) != UNZ_OK) damaged(entry.name, "cannot be opened");
        std::uint64_t written = 0;
        int status = UNZ_OK;
        try {
            for (;;) {
                unaflow::checkCancellation(stop_);
                const int got = unzReadCurrentFile(archive_, buffer_.data(), static_cast<unsigned>(buffer_.size()));
                if (got < 0) damaged(entry.name, "is truncated or corrupt");
                if (got == 0) break;
                const auto count = static_cast<std::uint64_t>(got);
                if (total_ + count > limits_.maxUnpackedBytes) {
                    refuse(entry.name, "unpacks past the limit of " + std::to_string(limits_.maxUnpackedBytes) + " bytes");
                }
                writeAll(file.get(), buffer_.data(), static_cast<std::size_t>(got), path);
                written += count;
                total_ += count;
                if (progress_) progress_(total_);
            }
        } catch (...) {
            unzCloseCurrentFile(archive_);
            throw;
        }
        status = unzCloseCurrentFile(archive_);
        // The header's size is only a claim: fewer bytes than claimed is damage, not a short file.
        if (written != entry.declaredSize) damaged(entry.name, "does not match its declared size");
        if (status == UNZ_CRCERROR) damaged(entry.name, "fails its checksum");
        if (status != UNZ_OK) damaged(entry.name, "is truncated or corrupt");
        if (::fchmod(file.get(), entry.mode) != 0) systemFailure("set the mode of", path, errno);
        if (file.close() != 0) systemFailure("write", path, errno);
    }

    static void writeAll(int fd, const char* data, std::size_t size, const fs::path& path) {
        while (size > 0) {
            const ssize_t put = ::write(fd, data, size);
            if (put < 0) {
                if (errno == EINTR) continue;
                systemFailure("write", path, errno);
            }
            data += put;
            size -= static_cast<std::size_t>(put);
        }
    }

    void rollBack() noexcept {
        cachedFd_.reset();
        destinationFd_.reset();
        // Newest first, so each folder is empty of our entries when its turn comes; a folder that
        // still holds something this run did not create stays.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            std::remove(it->c_str());
        }
    }

    unzFile archive_;
    fs::path destination_;
    InstallationLimits limits_;
    std::stop_token stop_;
    const SafeZipExtractor::Progress& progress_;
    Descriptor destinationFd_;
    std::string cachedKey_;
    Descriptor cachedFd_;
    std::vector<fs::path> created_;
    std::vector<char> buffer_ = std::vector<char>(chunkSize);
    std::uint64_t total_ = 0;
    bool committed_ = false;
};

}  // namespace

void SafeZipExtractor::extract(const fs::path& archivePath, const fs::path& destination, std::stop_token stop,
                               const Progress& progress) const {
    unaflow::checkCancellation(stop);
    Archive archive(unzOpen64(archivePath.c_str()));
    if (!archive) {
        throw InstallationError("The file is not a zip archive or is damaged: \"" + printable(archivePath.native()) + "\"");
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(archive.get(), &global) != UNZ_OK) {
        throw InstallationError("The archive is damaged: its directory cannot be read.");
    }
    const auto tooMany = [&] {
        throw InstallationError("The archive was refused: it holds more than " + std::to_string(limits_.maxEntries) +
                                " entries.");
    };
    if (global.number_entry > limits_.maxEntries) tooMany();

    // Every name is checked before the first byte is written, so a refused archive writes nothing.
    std::vector<PlannedEntry> entries;
    PathRegister paths;
    std::uint64_t declared = 0;
    for (int status = unzGoToFirstFile(archive.get()); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(archive.get())) {
        if (status != UNZ_OK) throw InstallationError("The archive is damaged: its directory cannot be read.");
        if (entries.size() >= limits_.maxEntries) tooMany();
        std::string name;
        const unz_file_info64 info = currentInfo(archive.get(), name);
        PlannedEntry entry = plan(name, info);
        paths.add(entry);
        // A declared size is never trusted to allow anything, but one past the limit is refused
        // at once instead of after writing gigabytes.
        if (!entry.directory) {
            if (entry.declaredSize <= limits_.maxUnpackedBytes) declared += entry.declaredSize;
            if (entry.declaredSize > limits_.maxUnpackedBytes || declared > limits_.maxUnpackedBytes) {
                refuse(name, "unpacks past the limit of " + std::to_string(limits_.maxUnpackedBytes) + " bytes");
            }
        }
        entries.push_back(std::move(entry));
    }

    Run run(archive.get(), destination, limits_, std::move(stop), progress);
    run.unpack(entries);
}

}  // namespace tessaloom
