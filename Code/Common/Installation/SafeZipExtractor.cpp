#include "Code/Common/Installation/SafeZipExtractor.h"

#include "Code/Common/Installation/BackgroundCleanUp.h"
#include "Code/Common/Installation/Descriptor.h"
#include "Code/Common/Installation/InstallationError.h"
#include "UnaflowCore/errors/LocalizedError.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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


// An entry name can be 64 KiB long; an error shows enough of it to recognise it.
std::string entryLabel(std::string_view name) {
    constexpr std::size_t shown = 200;
    if (name.size() <= shown) return printable(name);
    return printable(name.substr(0, shown)) + "...";
}

[[noreturn]] void refuse(std::string_view name, std::string_view rule) {
    throw InstallationError("The archive was refused: entry \"" + entryLabel(name) + "\" " + std::string(rule) + ".");
}

[[noreturn]] void damaged(std::string_view name, std::string_view what) {
    throw InstallationError("The archive is damaged: entry \"" + entryLabel(name) + "\" " + std::string(what) + ".");
}

[[noreturn]] void damagedArchive(std::string_view what) {
    throw InstallationError("The archive is damaged: " + std::string(what) + ".");
}

[[noreturn]] void systemFailure(std::string_view what, const fs::path& path, int error) {
    throw InstallationError("Could not " + std::string(what) + " \"" + printable(path.native()) +
                            "\": " + std::strerror(error));
}

[[noreturn]] void tooManyEntries(std::uint64_t limit) {
    throw InstallationError("The archive was refused: it holds more than " + std::to_string(limit) + " entries.");
}

using detail::Descriptor;

std::uint16_t littleEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t littleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(littleEndian16(bytes)) |
           (static_cast<std::uint32_t>(littleEndian16(bytes + 2)) << 16);
}

std::uint64_t littleEndian64(const unsigned char* bytes) {
    return static_cast<std::uint64_t>(littleEndian32(bytes)) | (static_cast<std::uint64_t>(littleEndian32(bytes + 4)) << 32);
}

// The archive file, read at explicit offsets: every offset the archive states is checked against
// its real size before it is used.
class ArchiveFile {
public:
    explicit ArchiveFile(const fs::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        if (fd_.get() < 0 || ::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            throw InstallationError("The file is not a zip archive or is damaged: \"" + printable(path.native()) + "\"");
        }
        size_ = static_cast<std::uint64_t>(info.st_size);
    }

    std::uint64_t size() const { return size_; }

    // False when the bytes are not all there.
    bool read(std::uint64_t offset, void* out, std::size_t count) const {
        if (offset > size_ || count > size_ - offset) return false;
        auto* bytes = static_cast<char*>(out);
        while (count > 0) {
            const ssize_t got = ::pread(fd_.get(), bytes, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            count -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    Descriptor fd_;
    std::uint64_t size_ = 0;
};

// Reads the central directory front to back through one buffer, never past where it must end.
class DirectoryReader {
public:
    DirectoryReader(const ArchiveFile& file, std::uint64_t begin, std::uint64_t end)
        : file_(file), position_(begin), end_(end) {}

    std::uint64_t position() const { return position_ - (buffer_.size() - used_); }

    bool next(void* out, std::size_t count) {
        auto* bytes = static_cast<char*>(out);
        while (count > 0) {
            if (used_ == buffer_.size()) {
                const std::uint64_t left = end_ - position_;
                if (left == 0) return false;
                buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, std::uint64_t{1} << 20)));
                if (!file_.read(position_, buffer_.data(), buffer_.size())) return false;
                position_ += buffer_.size();
                used_ = 0;
            }
            const std::size_t take = std::min(count, buffer_.size() - used_);
            std::memcpy(bytes, buffer_.data() + used_, take);
            used_ += take;
            bytes += take;
            count -= take;
        }
        return true;
    }

private:
    const ArchiveFile& file_;
    std::uint64_t position_;  // of the byte after the buffer
    std::uint64_t end_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// Where the central directory is and how many entries it holds, as the end record states.
struct DirectoryExtent {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::uint64_t entries = 0;
};

constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
constexpr std::uint32_t endRecordSignature = 0x06054b50;
constexpr std::uint32_t zip64EndRecordSignature = 0x06064b50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064b50;
constexpr std::size_t localHeaderSize = 30;
constexpr std::size_t centralHeaderSize = 46;
constexpr std::size_t endRecordSize = 22;
constexpr std::size_t zip64EndRecordSize = 56;
constexpr std::size_t zip64LocatorSize = 20;
constexpr std::uint16_t zip64ExtraField = 0x0001;

DirectoryExtent findDirectory(const ArchiveFile& file, const fs::path& archivePath) {
    const auto notZip = [&]() {
        throw InstallationError("The file is not a zip archive or is damaged: \"" + printable(archivePath.native()) + "\"");
    };
    if (file.size() < endRecordSize) notZip();
    // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
    const std::uint64_t tailSize = std::min<std::uint64_t>(file.size(), endRecordSize + 0xFFFF);
    std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
    if (!file.read(file.size() - tailSize, tail.data(), tail.size())) notZip();
    std::size_t at = tail.size() - endRecordSize + 1;
    bool found = false;
    while (at-- > 0) {
        if (littleEndian32(tail.data() + at) == endRecordSignature) {
            found = true;
            break;
        }
    }
    if (!found) notZip();
    const unsigned char* record = tail.data() + at;
    const std::uint64_t recordOffset = file.size() - tailSize + at;

    DirectoryExtent extent;
    std::uint64_t end = recordOffset;
    std::uint64_t entriesHere = littleEndian16(record + 8);
    extent.entries = littleEndian16(record + 10);
    std::uint64_t size = littleEndian32(record + 12);
    extent.begin = littleEndian32(record + 16);
    bool otherDisk = littleEndian16(record + 4) != 0 || littleEndian16(record + 6) != 0;

    unsigned char locator[zip64LocatorSize];
    if ((extent.entries == 0xFFFF || size == 0xFFFFFFFF || extent.begin == 0xFFFFFFFF) &&
        recordOffset >= zip64LocatorSize && file.read(recordOffset - zip64LocatorSize, locator, sizeof locator) &&
        littleEndian32(locator) == zip64LocatorSignature) {
        const std::uint64_t zip64Offset = littleEndian64(locator + 8);
        unsigned char zip64[zip64EndRecordSize];
        if (zip64Offset > recordOffset - zip64LocatorSize ||
            recordOffset - zip64LocatorSize - zip64Offset < zip64EndRecordSize ||
            !file.read(zip64Offset, zip64, sizeof zip64) || littleEndian32(zip64) != zip64EndRecordSignature) {
            damagedArchive("its zip64 end record cannot be read");
        }
        end = zip64Offset;
        otherDisk = otherDisk || littleEndian32(zip64 + 16) != 0 || littleEndian32(zip64 + 20) != 0;
        entriesHere = littleEndian64(zip64 + 24);
        extent.entries = littleEndian64(zip64 + 32);
        size = littleEndian64(zip64 + 40);
        extent.begin = littleEndian64(zip64 + 48);
    }
    if (otherDisk || entriesHere != extent.entries) damagedArchive("it is one part of an archive split over several files");
    // The directory must end exactly where its end record begins: bytes between them, or a
    // directory reaching into the record, mean the archive's two accounts of itself disagree.
    if (extent.begin > end || end - extent.begin != size) damagedArchive("its directory does not end where its end record says");
    extent.end = end;
    return extent;
}

constexpr std::uint32_t encryptedFlag = 0x1;
constexpr std::uint32_t dataDescriptorFlag = 0x8;
// A data descriptor is at least a CRC and two 4-byte sizes; counting only that part can never make
// two honest entries overlap.
constexpr std::uint64_t shortestDataDescriptor = 12;
constexpr std::size_t chunkSize = std::size_t{1} << 18;

// What the central directory says about one entry, its zip64 fields resolved.
struct DirectoryRecord {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t externalAttributes = 0;
    std::uint64_t localOffset = 0;
};

DirectoryRecord readDirectoryRecord(DirectoryReader& reader, const InstallationLimits& limits) {
    unsigned char header[centralHeaderSize];
    if (!reader.next(header, sizeof header) || littleEndian32(header) != centralHeaderSignature) {
        damagedArchive("its directory holds fewer entries than its end record counts");
    }
    DirectoryRecord record;
    record.flags = littleEndian16(header + 8);
    record.method = littleEndian16(header + 10);
    record.crc = littleEndian32(header + 16);
    record.compressedSize = littleEndian32(header + 20);
    record.uncompressedSize = littleEndian32(header + 24);
    const std::size_t nameLength = littleEndian16(header + 28);
    const std::size_t extraLength = littleEndian16(header + 30);
    const std::size_t commentLength = littleEndian16(header + 32);
    record.externalAttributes = littleEndian32(header + 38);
    record.localOffset = littleEndian32(header + 42);

    record.name.resize(nameLength);
    std::vector<unsigned char> extra(extraLength + commentLength);
    if (!reader.next(record.name.data(), nameLength) || !reader.next(extra.data(), extra.size())) {
        damagedArchive("its directory holds fewer entries than its end record counts");
    }
    if (nameLength > limits.maxNameBytes) {
        refuse(record.name, "has a name longer than " + std::to_string(limits.maxNameBytes) + " bytes");
    }
    const bool wantsZip64 = record.uncompressedSize == 0xFFFFFFFF || record.compressedSize == 0xFFFFFFFF ||
                            record.localOffset == 0xFFFFFFFF;
    if (!wantsZip64) return record;
    // The zip64 field holds, in this order, only the values the fixed header left at their maximum.
    for (std::size_t at = 0; at + 4 <= extraLength;) {
        const std::uint16_t id = littleEndian16(extra.data() + at);
        const std::size_t size = littleEndian16(extra.data() + at + 2);
        if (at + 4 + size > extraLength) break;
        if (id == zip64ExtraField) {
            std::size_t field = at + 4;
            const std::size_t fieldEnd = at + 4 + size;
            for (std::uint64_t* value : {&record.uncompressedSize, &record.compressedSize, &record.localOffset}) {
                if (*value != 0xFFFFFFFF) continue;
                if (field + 8 > fieldEnd) damaged(record.name, "has a damaged zip64 field");
                *value = littleEndian64(extra.data() + field);
                field += 8;
            }
            return record;
        }
        at += 4 + size;
    }
    damaged(record.name, "lacks the zip64 field its sizes call for");
}

enum class NodeKind : std::uint8_t { root, file, folder, impliedFolder };

// Every path the archive names, listed or only implied, as a tree of (parent, name) nodes: looking a
// path up costs its own length, whatever came before it.
class EntryTree {
public:
    struct Node {
        std::uint32_t parent;
        std::string name;
        NodeKind kind;
    };

    explicit EntryTree(std::uint64_t maxEntries) : maxEntries_(maxEntries) {
        nodes_.push_back({0, {}, NodeKind::root});
    }

    const Node& operator[](std::uint32_t node) const { return nodes_[node]; }

    // Refuses two names for one path and a path that is a file and a folder.
    std::uint32_t add(const std::string& entryName, const std::vector<std::string>& components, bool directory) {
        std::uint32_t parent = 0;
        for (std::size_t i = 0; i + 1 < components.size(); ++i) {
            std::uint32_t child = 0;
            if (find(parent, components[i], child)) {
                if (nodes_[child].kind == NodeKind::file) refuse(entryName, "is both a file and a folder");
            } else {
                child = create(parent, components[i], NodeKind::impliedFolder);
            }
            parent = child;
        }
        const NodeKind kind = directory ? NodeKind::folder : NodeKind::file;
        std::uint32_t leaf = 0;
        if (!find(parent, components.back(), leaf)) return create(parent, components.back(), kind);
        if (nodes_[leaf].kind == NodeKind::impliedFolder && kind == NodeKind::folder) {
            nodes_[leaf].kind = NodeKind::folder;
            return leaf;
        }
        if (nodes_[leaf].kind == kind) refuse(entryName, "names the same path as an earlier entry");
        refuse(entryName, "is both a file and a folder");
    }

private:
    static std::string keyOf(std::uint32_t parent, const std::string& name) {
        std::string key(reinterpret_cast<const char*>(&parent), sizeof parent);
        key += name;
        return key;
    }

    bool find(std::uint32_t parent, const std::string& name, std::uint32_t& node) const {
        const auto found = children_.find(keyOf(parent, name));
        if (found == children_.end()) return false;
        node = found->second;
        return true;
    }

    std::uint32_t create(std::uint32_t parent, const std::string& name, NodeKind kind) {
        if (nodes_.size() - 1 >= maxEntries_) tooManyEntries(maxEntries_);
        const auto node = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({parent, name, kind});
        children_.emplace(keyOf(parent, name), node);
        return node;
    }

    std::uint64_t maxEntries_;
    std::vector<Node> nodes_;
    std::unordered_map<std::string, std::uint32_t> children_;
};

struct PlannedEntry {
    std::string name;  // as the archive spells it, for errors
    std::uint32_t node = 0;
    bool directory = false;
    mode_t mode = 0644;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t declaredSize = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t dataOffset = 0;
};

// The bytes of the archive one entry occupies: its local header, its data and its descriptor.
struct Span {
    std::uint64_t begin;
    std::uint64_t end;
    std::size_t entry;
};

// Applies every naming rule to one entry and returns where it goes.
PlannedEntry plan(const DirectoryRecord& record, const InstallationLimits& limits, EntryTree& tree) {
    const std::string& name = record.name;
    PlannedEntry entry;
    entry.name = name;
    entry.declaredSize = record.uncompressedSize;
    entry.compressedSize = record.compressedSize;
    entry.method = record.method;
    entry.crc = record.crc;
    if (name.empty()) refuse(name, "has an empty name");
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) refuse(name, "holds a control character");
    }
    if (name.front() == '/') refuse(name, "is absolute");

    // Unix modes live in the upper half of the external attributes (zip's "made by Unix" and macOS
    // archivers); other archivers leave it zero, and then the name alone tells a folder.
    const auto unixMode = static_cast<mode_t>(record.externalAttributes >> 16);
    const mode_t type = unixMode & S_IFMT;
    if (type == S_IFLNK) refuse(name, "is a symbolic link");
    if (type != 0 && type != S_IFREG && type != S_IFDIR) refuse(name, "is not a file or a folder");
    entry.directory = name.back() == '/' || type == S_IFDIR;
    if ((unixMode & 0777) != 0) entry.mode = (unixMode & 0755) | 0600;

    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view component(name.data() + start, end - start);
        if (component == "." || component == "..") refuse(name, "has a \".\" or \"..\" component");
        if (!component.empty()) {
            if (components.size() >= limits.maxDepth) {
                refuse(name, "is nested deeper than " + std::to_string(limits.maxDepth) + " levels");
            }
            components.emplace_back(component);
        }
        start = end + 1;
    }
    if (components.empty()) refuse(name, "has an empty name");
    if ((record.flags & encryptedFlag) != 0) refuse(name, "is encrypted");
    if (record.method != 0 && record.method != Z_DEFLATED) refuse(name, "uses an unsupported compression method");
    entry.node = tree.add(name, components, entry.directory);
    return entry;
}

// Finds the entry's data behind its local header and returns the bytes the entry occupies.
Span locate(const ArchiveFile& file, const DirectoryRecord& record, PlannedEntry& entry, std::size_t index,
            std::uint64_t directoryBegin) {
    unsigned char header[localHeaderSize];
    if (!file.read(record.localOffset, header, sizeof header) || littleEndian32(header) != localHeaderSignature) {
        damaged(entry.name, "has no local header where the directory says");
    }
    if (littleEndian16(header + 8) != record.method) damaged(entry.name, "does not match its directory record");
    const std::uint64_t headerEnd =
        record.localOffset + localHeaderSize + littleEndian16(header + 26) + littleEndian16(header + 28);
    entry.dataOffset = headerEnd;
    // Offsets were checked against the file's size, sizes were not: each sum is checked.
    std::uint64_t end = headerEnd + record.compressedSize;
    if (end < headerEnd) damaged(entry.name, "is truncated or corrupt");
    if ((record.flags & dataDescriptorFlag) != 0) end += shortestDataDescriptor;
    if (end > directoryBegin) refuse(entry.name, "reaches into the archive's directory, as a zip bomb's entries do");
    return {record.localOffset, end, index};
}

// One run of the extractor: what it created, so a failure can take exactly that back.
class Run {
public:
    Run(const ArchiveFile& archive, const fs::path& destination, std::shared_ptr<const EntryTree> tree,
        const InstallationLimits& limits, std::stop_token stop, const SafeZipExtractor::Progress& progress)
        : archive_(archive), destination_(destination), treeOwner_(std::move(tree)), tree_(*treeOwner_), limits_(limits),
          stop_(std::move(stop)), progress_(progress) {}

    ~Run() {
        if (!committed_) rollBack();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // After a cancel: the destination this run created moves to a hidden name beside it, at once, so
    // its path is free again and only the roll-back (rollBackAside, on another thread) is left to do.
    // False when the destination was there before the run: it cannot move, and is rolled back here.
    bool moveDestinationAside() {
        if (!createdDestination_ || destinationFd_.get() < 0 || committed_) return false;
        static std::atomic<unsigned> counter{0};
        const std::string hidden = "." + destinationName_.string() + ".cancelled-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(counter.fetch_add(1));
        if (::renameat2(destinationParentFd_.get(), destinationName_.c_str(), destinationParentFd_.get(), hidden.c_str(),
                        RENAME_NOREPLACE) != 0) {
            return false;
        }
        destinationName_ = hidden;
        return true;
    }

    // Takes back what the run created, where moveDestinationAside() put it; the archive and the
    // progress callback are no longer touched.
    void rollBackAside() noexcept {
        rollBack();
        committed_ = true;
    }

    void unpack(const std::vector<PlannedEntry>& entries) {
        openDestination();
        for (const auto& entry : entries) {
            unaflow::checkCancellation(stop_);
            if (entry.directory) {
                folder(entry.node, entry.name);
            } else {
                writeFile(entry);
            }
        }
        committed_ = true;
    }

private:
    // Folders open from the destination down to the folder in use, as (node, descriptor); the
    // next entry keeps the part of the way it shares.
    using Chain = std::vector<std::pair<std::uint32_t, Descriptor>>;

    void openDestination() {
        fs::path clean = destination_.lexically_normal();
        if (!clean.has_filename()) clean = clean.parent_path();
        const fs::path parent = clean.has_parent_path() ? clean.parent_path() : fs::path(".");
        destinationName_ = clean.filename();
        destinationParentFd_ = Descriptor(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (destinationParentFd_.get() < 0) systemFailure("open the folder", parent, errno);
        if (::mkdirat(destinationParentFd_.get(), destinationName_.c_str(), 0755) == 0) {
            createdDestination_ = true;
        } else if (errno != EEXIST) {
            systemFailure("create the folder", destination_, errno);
        }
        destinationFd_ = Descriptor(::openat(destinationParentFd_.get(), destinationName_.c_str(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (destinationFd_.get() < 0) systemFailure("open the folder", destination_, errno);
    }

    fs::path pathOf(std::uint32_t node) const {
        std::vector<std::uint32_t> way;
        for (; node != 0; node = tree_[node].parent) way.push_back(node);
        fs::path path = destination_;
        for (auto it = way.rbegin(); it != way.rend(); ++it) path /= tree_[*it].name;
        return path;
    }

    // The nodes from the destination's child down to `node`.
    void wayTo(std::uint32_t node) {
        way_.clear();
        for (; node != 0; node = tree_[node].parent) way_.push_back(node);
        std::reverse(way_.begin(), way_.end());
    }

    static std::size_t sharedPart(const Chain& chain, const std::vector<std::uint32_t>& way) {
        std::size_t kept = 0;
        while (kept < chain.size() && kept < way.size() && chain[kept].first == way[kept]) ++kept;
        return kept;
    }

    // The folder `node`, each folder on the way created when missing and opened without following
    // a link, so a link planted anywhere on the way is never written through.
    int folder(std::uint32_t node, const std::string& name) {
        wayTo(node);
        const std::size_t kept = sharedPart(chain_, way_);
        chain_.erase(chain_.begin() + static_cast<std::ptrdiff_t>(kept), chain_.end());
        for (std::size_t i = kept; i < way_.size(); ++i) {
            unaflow::checkCancellation(stop_);
            const int parent = i == 0 ? destinationFd_.get() : chain_.back().second.get();
            const char* component = tree_[way_[i]].name.c_str();
            if (::mkdirat(parent, component, 0755) == 0) {
                created_.push_back(way_[i]);
            } else if (errno != EEXIST) {
                systemFailure("create the folder", pathOf(way_[i]), errno);
            }
            Descriptor next(::openat(parent, component, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (next.get() < 0) {
                if (errno == ELOOP || errno == ENOTDIR) refuse(name, "would be written through something that is not a real folder");
                systemFailure("open the folder", pathOf(way_[i]), errno);
            }
            chain_.emplace_back(way_[i], std::move(next));
        }
        return chain_.empty() ? destinationFd_.get() : chain_.back().second.get();
    }

    void writeFile(const PlannedEntry& entry) {
        const int parent = folder(tree_[entry.node].parent, entry.name);
        const char* leaf = tree_[entry.node].name.c_str();

        Descriptor file(::openat(parent, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.get() >= 0) {
            created_.push_back(entry.node);
        } else if (errno == EEXIST) {
            // Overwriting is wanted, but only of a regular file: never through a link, never into a
            // device or a pipe (O_NONBLOCK keeps a pipe from blocking the open).
            file = Descriptor(::openat(parent, leaf, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat info {};
            if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
                refuse(entry.name, "would overwrite something that is not a regular file");
            }
            if (::ftruncate(file.get(), 0) != 0) systemFailure("write", pathOf(entry.node), errno);
        } else {
            systemFailure("create the file", pathOf(entry.node), errno);
        }

        const std::uint64_t written = entry.method == 0 ? copyStored(entry, file.get()) : inflateEntry(entry, file.get());
        // The header's size is only a claim: fewer bytes than claimed is damage, not a short file.
        if (written != entry.declaredSize) damaged(entry.name, "does not match its declared size");
        if (crc_ != entry.crc) damaged(entry.name, "fails its checksum");
        if (::fchmod(file.get(), entry.mode) != 0) systemFailure("set the mode of", pathOf(entry.node), errno);
        if (file.close() != 0) systemFailure("write", pathOf(entry.node), errno);
    }

    // Writes one chunk of an entry, never past its declared size: an entry that inflates to more
    // than it claims stops there (and fails its checksum) instead of filling the disk.
    bool put(const PlannedEntry& entry, int fd, const char* data, std::size_t size, std::uint64_t& written) {
        const bool capped = size > entry.declaredSize - written;
        if (capped) size = static_cast<std::size_t>(entry.declaredSize - written);
        if (total_ + size > limits_.maxUnpackedBytes) {
            refuse(entry.name, "unpacks past the limit of " + std::to_string(limits_.maxUnpackedBytes) + " bytes");
        }
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size));
        writeAll(fd, data, size, entry.node);
        written += size;
        total_ += size;
        if (progress_ && size > 0) progress_(total_);
        return !capped;
    }

    std::uint64_t copyStored(const PlannedEntry& entry, int fd) {
        crc_ = crc32(0L, Z_NULL, 0);
        std::uint64_t written = 0;
        std::uint64_t offset = entry.dataOffset;
        std::uint64_t left = entry.compressedSize;
        while (left > 0) {
            unaflow::checkCancellation(stop_);
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, output_.size()));
            if (!archive_.read(offset, output_.data(), count)) damaged(entry.name, "is truncated or corrupt");
            offset += count;
            left -= count;
            if (!put(entry, fd, output_.data(), count, written)) break;
        }
        return written;
    }

    std::uint64_t inflateEntry(const PlannedEntry& entry, int fd) {
        crc_ = crc32(0L, Z_NULL, 0);
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw InstallationError("Could not start decompressing.");
        struct End {
            z_stream& stream;
            ~End() { inflateEnd(&stream); }
        } end{stream};
        std::uint64_t written = 0;
        std::uint64_t offset = entry.dataOffset;
        std::uint64_t left = entry.compressedSize;
        for (;;) {
            unaflow::checkCancellation(stop_);
            if (stream.avail_in == 0 && left > 0) {
                const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, input_.size()));
                if (!archive_.read(offset, input_.data(), count)) damaged(entry.name, "is truncated or corrupt");
                offset += count;
                left -= count;
                stream.next_in = reinterpret_cast<Bytef*>(input_.data());
                stream.avail_in = static_cast<uInt>(count);
            }
            stream.next_out = reinterpret_cast<Bytef*>(output_.data());
            stream.avail_out = static_cast<uInt>(output_.size());
            const int result = ::inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && stream.avail_in == 0 && left > 0)) {
                damaged(entry.name, "is truncated or corrupt");
            }
            const std::size_t produced = output_.size() - stream.avail_out;
            if (!put(entry, fd, output_.data(), produced, written)) break;
            if (result == Z_STREAM_END) break;
            if (produced == 0 && stream.avail_in == 0 && left == 0) damaged(entry.name, "is truncated or corrupt");
        }
        return written;
    }

    void writeAll(int fd, const char* data, std::size_t size, std::uint32_t node) const {
        while (size > 0) {
            const ssize_t wrote = ::write(fd, data, size);
            if (wrote < 0) {
                if (errno == EINTR) continue;
                systemFailure("write", pathOf(node), errno);
            }
            data += wrote;
            size -= static_cast<std::size_t>(wrote);
        }
    }

    // Everything is removed relative to descriptors opened afresh from the destination without
    // following links: a folder swapped for a link meanwhile is left alone instead of followed, and
    // no path is ever too long to remove.
    void rollBack() noexcept {
        chain_.clear();
        Chain chain;
        // Newest first, so each folder is empty of our entries when its turn comes; a folder that
        // still holds something this run did not create stays.
        for (auto it = created_.rbegin(); it != created_.rend() && destinationFd_.get() >= 0; ++it) {
            const auto& node = tree_[*it];
            wayTo(node.parent);
            const std::size_t kept = sharedPart(chain, way_);
            chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(kept), chain.end());
            bool reached = true;
            for (std::size_t i = kept; i < way_.size() && reached; ++i) {
                const int parent = i == 0 ? destinationFd_.get() : chain.back().second.get();
                Descriptor next(::openat(parent, tree_[way_[i]].name.c_str(),
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                reached = next.get() >= 0;
                if (reached) chain.emplace_back(way_[i], std::move(next));
            }
            if (!reached) continue;
            const int parent = chain.empty() ? destinationFd_.get() : chain.back().second.get();
            ::unlinkat(parent, node.name.c_str(), node.kind == NodeKind::file ? 0 : AT_REMOVEDIR);
        }
        chain.clear();
        destinationFd_.reset();
        if (createdDestination_) ::unlinkat(destinationParentFd_.get(), destinationName_.c_str(), AT_REMOVEDIR);
    }

    const ArchiveFile& archive_;
    fs::path destination_;
    std::shared_ptr<const EntryTree> treeOwner_;
    const EntryTree& tree_;
    InstallationLimits limits_;
    std::stop_token stop_;
    const SafeZipExtractor::Progress& progress_;
    Descriptor destinationParentFd_;
    fs::path destinationName_;
    bool createdDestination_ = false;
    Descriptor destinationFd_;
    Chain chain_;
    std::vector<std::uint32_t> way_;
    std::vector<std::uint32_t> created_;  // nodes, in the order they were made
    std::vector<char> input_ = std::vector<char>(chunkSize);
    std::vector<char> output_ = std::vector<char>(chunkSize);
    uLong crc_ = 0;
    std::uint64_t total_ = 0;
    bool committed_ = false;
};

}  // namespace

void SafeZipExtractor::extract(const fs::path& archivePath, const fs::path& destination, std::stop_token stop,
                               const Progress& progress) const {
    unaflow::checkCancellation(stop);
    const ArchiveFile archive(archivePath);
    const DirectoryExtent directory = findDirectory(archive, archivePath);
    if (directory.entries > limits_.maxEntries) tooManyEntries(limits_.maxEntries);

    // Every entry is checked before the first byte is written, so a refused archive writes nothing.
    std::vector<PlannedEntry> entries;
    std::vector<Span> spans;
    const auto treeOwner = std::make_shared<EntryTree>(limits_.maxEntries);
    EntryTree& tree = *treeOwner;
    DirectoryReader reader(archive, directory.begin, directory.end);
    std::uint64_t declared = 0;
    for (std::uint64_t i = 0; i < directory.entries; ++i) {
        unaflow::checkCancellation(stop);
        const DirectoryRecord record = readDirectoryRecord(reader, limits_);
        PlannedEntry entry = plan(record, limits_, tree);
        // A declared size is never trusted to allow anything, but one past the limit is refused
        // at once instead of after writing gigabytes.
        if (!entry.directory) {
            if (entry.declaredSize <= limits_.maxUnpackedBytes) declared += entry.declaredSize;
            if (entry.declaredSize > limits_.maxUnpackedBytes || declared > limits_.maxUnpackedBytes) {
                refuse(entry.name, "unpacks past the limit of " + std::to_string(limits_.maxUnpackedBytes) + " bytes");
            }
        }
        spans.push_back(locate(archive, record, entry, entries.size(), directory.begin));
        entries.push_back(std::move(entry));
    }
    if (reader.position() != directory.end) damagedArchive("its directory holds more than its end record counts");

    // Entries sharing bytes let a small archive unpack the same data many times over.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].begin < spans[i - 1].end) {
            refuse(entries[spans[i].entry].name, "shares bytes of the archive with entry \"" +
                                                     entryLabel(entries[spans[i - 1].entry].name) +
                                                     "\", as a zip bomb's entries do");
        }
    }

    auto run = std::make_shared<Run>(archive, destination, treeOwner, limits_, std::move(stop), progress);
    try {
        run->unpack(entries);
    } catch (const unaflow::CancellationError&) {
        // A cancel returns now: removing tens of thousands of entries would keep the caller (and a
        // user waiting on it) for a second or more.
        if (run->moveDestinationAside()) {
            detail::BackgroundCleanUp::post([run] { run->rollBackAside(); });
        }
        throw;
    }
}

}  // namespace tessaloom
