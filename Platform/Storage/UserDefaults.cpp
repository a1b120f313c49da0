#include "Platform/Storage/UserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>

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

// A line QSettings cannot parse makes it report a format error (once, on the first access after the
// file changed: it caches what it parsed) while it still reads every other line, and the next write
// rewrites the file without it. The line is reported once, instead of turning reads and writes into
// errors.
void noteMalformedFile(const fs::path& file, bool malformed, bool rewritten) {
    static std::mutex reportedMutex;
    static std::set<fs::path> reported;
    const std::lock_guard lock(reportedMutex);
    if (rewritten) {
        const bool known = reported.erase(file) > 0;
        if (malformed && !known) {
            logDefaultsWarning("The defaults file " + file.string() + " held a line that could not be read; it was dropped.");
        }
        return;
    }
    if (malformed && reported.insert(file).second) {
        logDefaultsWarning("The defaults file " + file.string() + " holds a line that cannot be read; it is ignored.");
    }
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

void checkFile(const fs::path& file) {
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    if (status.type() == fs::file_type::not_found) return;
    if (error) unavailable(file, "cannot be examined");
    if (status.type() != fs::file_type::regular) unavailable(file, "is not a plain file");
}

bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::string> withoutPrefix(const std::optional<std::string>& entry, std::string_view prefix) {
    if (!entry || !entry->starts_with(prefix)) return std::nullopt;
    return entry->substr(prefix.size());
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

std::optional<std::string> UserDefaults::read(const std::string& key) const {
    const std::lock_guard lock(lockFor(file_));
    checkFile(file_);
    if (key.empty() || !basekit::isValidUTF8(key)) return std::nullopt;  // never stored
    const QSettings settings(QString::fromStdString(file_.string()), QSettings::IniFormat);
    // The file is parsed on the first access; only then does the status say how that went.
    const auto value = settings.value(settingsKey(key));
    if (settings.status() == QSettings::AccessError) unavailable(file_, "cannot be read");
    noteMalformedFile(file_, settings.status() == QSettings::FormatError, false);
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

void UserDefaults::write(const std::string& key, const std::optional<std::string>& entry) {
    checkWritable(key, entry);
    const std::lock_guard lock(lockFor(file_));
    checkFile(file_);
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
    noteMalformedFile(file_, malformed, true);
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
