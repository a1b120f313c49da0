#include "Platform/Storage/UserDefaults.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include <QSettings>
#include <QString>
#include <QVariant>

#include "BaseKit/Base64.h"
#include "BaseKit/EncodingError.h"
#include "BaseKit/StorageUnavailableError.h"
#include "BaseKit/UnicodeText.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Every entry is stored as text with its kind in front; QSettings' own type guessing would read the
// text "true" back as a Boolean and lose the difference between data and text.
constexpr std::string_view dataPrefix = "data:";
constexpr std::string_view textPrefix = "text:";
constexpr std::string_view booleanPrefix = "bool:";

// One lock per file for the whole process: QSettings objects are not shared between threads, and
// a read must not interleave with another handle's write of the same file.
std::mutex& lockFor(const fs::path& file) {
    static std::mutex registryMutex;
    static std::map<fs::path, std::unique_ptr<std::mutex>> locks;
    const std::lock_guard lock(registryMutex);
    auto& entry = locks[file];
    if (!entry) entry = std::make_unique<std::mutex>();
    return *entry;
}

// "/" and "\" separate groups in QSettings keys; escaping them (and the escape itself) keeps every
// key one flat entry.
QString settingsKey(const std::string& key) {
    std::string escaped;
    escaped.reserve(key.size());
    for (const char c : key) {
        if (c == '%') escaped += "%25";
        else if (c == '/') escaped += "%2F";
        else if (c == '\\') escaped += "%5C";
        else escaped += c;
    }
    return QString::fromStdString(escaped);
}

void logDefaultsWarning(const std::string& line) { qWarning("%s", line.c_str()); }

std::mutex& reportsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& pendingReports() {
    static std::vector<std::string> reports;
    return reports;
}

// Logged once and kept for the screen to show (UserDefaults::takeReports).
void report(const std::string& line) {
    logDefaultsWarning(line);
    const std::lock_guard lock(reportsMutex());
    pendingReports().push_back(line);
}

// "<file>.unreadable", then "<file>.unreadable.2" and on: the names damaged settings are kept under,
// as StorableValue names the values it keeps aside.
fs::path asideName(const fs::path& file, int number) {
    return number <= 1 ? fs::path(file.native() + ".unreadable")
                       : fs::path(file.native() + ".unreadable." + std::to_string(number));
}
constexpr int maxAsideCopies = 16;

// Moves `file` (whatever it is) to the first free kept-aside name; never replaces anything.
std::optional<fs::path> moveAside(const fs::path& file) {
    for (int number = 1; number <= maxAsideCopies; ++number) {
        const fs::path aside = asideName(file, number);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// Copies the plain file `file` (its bytes `text`) to the first free kept-aside name.
std::optional<fs::path> copyAside(const fs::path& file, const std::string& text) {
    for (int number = 1; number <= maxAsideCopies; ++number) {
        const fs::path aside = asideName(file, number);
        const int descriptor = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        std::size_t done = 0;
        while (done < text.size()) {
            const auto wrote = ::write(descriptor, text.data() + done, text.size() - done);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        const bool complete = done == text.size() && ::fsync(descriptor) == 0;
        ::close(descriptor);
        if (complete) return aside;
        ::unlink(aside.c_str());
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

// Files already looked at, by what identifies their content, so a read does not scan them again.
using FileStamp = std::tuple<std::uint64_t, std::uint64_t, std::int64_t, std::int64_t, std::int64_t>;

std::map<fs::path, FileStamp>& inspectedFiles() {
    static std::map<fs::path, FileStamp> inspected;
    return inspected;
}

FileStamp stampOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

// A line QSettings cannot parse makes it report a format error (once, on the first access after the
// file changed: it caches what it parsed) while it still reads every other line, and the next write
// rewrites the file without it. So the whole file is copied aside first, and the line reported once,
// instead of turning reads and writes into errors. False when the copy could not be made: then the
// file must not be rewritten.
bool noteMalformedFile(const fs::path& file, bool malformed, bool rewritten) {
    static std::mutex reportedMutex;
    static std::set<fs::path> reported;
    const std::lock_guard lock(reportedMutex);
    if (rewritten) {
        reported.erase(file);
        return true;
    }
    if (!malformed || reported.contains(file)) return true;
    const auto text = fileBytes(file);
    const auto aside = text ? copyAside(file, *text) : std::nullopt;
    if (!aside) {
        logDefaultsWarning("The defaults file " + file.string() + " holds a line that cannot be read, and no copy of it could be kept; it is left as it is.");
        return false;
    }
    reported.insert(file);
    report("The settings file " + file.string() + " held a line that could not be read; it is ignored, and the file as it was is kept as " + aside->string() + ".");
    return true;
}

// Writes are checked before anything is written: QSettings would drop an entry under an empty key
// without a word and store text that is not UTF-8 changed.
void checkWritable(const std::string& key, const std::optional<std::string>& entry) {
    if (key.empty()) throw basekit::EncodingError("A defaults entry cannot be stored under an empty key.");
    if (!basekit::isValidUTF8(key)) throw basekit::EncodingError("A defaults key is not valid UTF-8.");
    if (entry && !basekit::isValidUTF8(*entry)) {
        throw basekit::EncodingError("The defaults value for the key \"" + key + "\" is not valid UTF-8.");
    }
}

[[noreturn]] void unavailable(const fs::path& file, const std::string& what) {
    throw basekit::StorageUnavailableError("The defaults file " + file.string() + " " + what + ".");
}

// Under the file's lock, before QSettings sees it. Something that is not a plain file (a folder, a
// link, a pipe) or a file that is not text at all (UTF-16, random bytes: QSettings would read it as
// nothing, or as junk keys, and its first write would drop it) is moved aside, so the settings start
// anew and are saved again; it is reported once. Throws StorageUnavailableError when that fails.
void keepUnreadableFileAside(const fs::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        if (errno == ENOENT) return;
        unavailable(file, "cannot be examined");
    }
    std::string why;
    if (!S_ISREG(status.st_mode)) {
        why = S_ISDIR(status.st_mode) ? "is a folder, not a settings file" : "is not a plain file";
    } else {
        {
            const std::lock_guard lock(reportsMutex());
            const auto known = inspectedFiles().find(file);
            if (known != inspectedFiles().end() && known->second == stampOf(status)) return;
        }
        const auto text = fileBytes(file);
        if (!text) unavailable(file, "cannot be read");
        if (basekit::isValidUTF8(*text) && text->find('\0') == std::string::npos) {
            const std::lock_guard lock(reportsMutex());
            inspectedFiles()[file] = stampOf(status);
            return;
        }
        why = "is not a text file this version can read";
    }
    const auto aside = moveAside(file);
    if (!aside) unavailable(file, why.substr(3) + " and cannot be moved aside");
    report("The settings file " + file.string() + " " + why + "; it was kept as " + aside->string() +
           " and the settings start from their defaults.");
}

bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::string> withoutPrefix(const std::optional<std::string>& entry, std::string_view prefix) {
    if (!entry || !entry->starts_with(prefix)) return std::nullopt;
    return entry->substr(prefix.size());
}

// Whether `settings` already holds `entry` under `key` (or, for no entry, nothing there).
bool holds(const QSettings& settings, const QString& key, const std::optional<std::string>& entry) {
    const QVariant value = settings.value(key);
    if (!entry) return !value.isValid();
    return value.isValid() && value.toString() == QString::fromStdString(*entry);
}

}  // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    auto identifier = BundleInfo::main().bundleIdentifier();
    if (identifier.empty()) identifier = "standard";
    auto defaults = suite(identifier);
    if (!defaults) unavailable(identifier, "has no usable name");
    return defaults;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const std::string& name) {
    if (!plainName(name)) return nullptr;
    return std::make_shared<UserDefaults>(PlatformPaths::configHome() / (name + ".ini"));
}

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) {}

std::vector<std::string> UserDefaults::takeReports() {
    const std::lock_guard lock(reportsMutex());
    return std::exchange(pendingReports(), {});
}

std::optional<std::string> UserDefaults::read(const std::string& key) const {
    const std::lock_guard lock(lockFor(file_));
    keepUnreadableFileAside(file_);
    if (key.empty() || !basekit::isValidUTF8(key)) return std::nullopt;  // never stored
    const QSettings settings(QString::fromStdString(file_.string()), QSettings::IniFormat);
    // The file is parsed on the first access; only then does the status say how that went.
    const auto value = settings.value(settingsKey(key));
    if (settings.status() == QSettings::AccessError) unavailable(file_, "cannot be read");
    (void)noteMalformedFile(file_, settings.status() == QSettings::FormatError, false);
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

void UserDefaults::write(const std::string& key, const std::optional<std::string>& entry) {
    checkWritable(key, entry);
    const std::lock_guard lock(lockFor(file_));
    keepUnreadableFileAside(file_);
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    // Created owner-only before the first byte is written; QSettings keeps the mode when it replaces
    // the file.
    const int descriptor = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) unavailable(file_, "cannot be created");
    ::fchmod(descriptor, 0600);
    ::close(descriptor);

    bool malformed = false;
    {
        QSettings settings(QString::fromStdString(file_.string()), QSettings::IniFormat);
        (void)settings.contains(settingsKey(key));  // parses the file, setting the status
        if (settings.status() == QSettings::AccessError) unavailable(file_, "cannot be read");
        malformed = settings.status() == QSettings::FormatError;
        // The line QSettings drops on this write is in a copy first, or nothing is written.
        if (!noteMalformedFile(file_, malformed, false)) unavailable(file_, "holds a line that cannot be read and cannot be copied aside");
        // Every stored value is saved back as it is read at start-up: a file that already says what
        // would be written is left alone, which spares each such start a locked, synced rewrite of
        // the whole file (milliseconds on the main thread, far more on a busy disk).
        if (!malformed && holds(settings, settingsKey(key), entry)) return;
        if (entry) settings.setValue(settingsKey(key), QString::fromStdString(*entry));
        else settings.remove(settingsKey(key));
        settings.sync();
    }
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write, error);
    if (error) unavailable(file_, "cannot be made private");
    // QSettings' status after a sync still carries what it met while reading, so the file itself
    // says whether the write happened.
    const QSettings stored(QString::fromStdString(file_.string()), QSettings::IniFormat);
    const QVariant value = stored.value(settingsKey(key));
    const bool written = entry ? value.isValid() && value.toString().toStdString() == *entry : !value.isValid();
    if (!written) unavailable(file_, "cannot be written");
    (void)noteMalformedFile(file_, malformed, true);
}

std::optional<basekit::Bytes> UserDefaults::data(const std::string& key) const {
    const auto encoded = withoutPrefix(read(key), dataPrefix);
    if (!encoded) return std::nullopt;
    return basekit::base64Decoded(*encoded);
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    return withoutPrefix(read(key), textPrefix);
}

std::optional<bool> UserDefaults::boolean(const std::string& key) const {
    const auto text = withoutPrefix(read(key), booleanPrefix);
    if (!text) return std::nullopt;
    if (*text == "true") return true;
    if (*text == "false") return false;
    return std::nullopt;
}

void UserDefaults::setData(const basekit::Bytes& data, const std::string& key) {
    write(key, std::string(dataPrefix) + basekit::base64Encoded(data));
}

void UserDefaults::setString(const std::string& text, const std::string& key) {
    write(key, std::string(textPrefix) + text);
}

void UserDefaults::setBoolean(bool value, const std::string& key) {
    write(key, std::string(booleanPrefix) + (value ? "true" : "false"));
}

void UserDefaults::removeObject(const std::string& key) { write(key, std::nullopt); }

}  // namespace platform
