#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BaseKit/UserDefaults.h"

namespace platform {

// User defaults kept in one INI file per suite under the XDG config home (QSettings). The file holds
// what the applications share through the application group (the signed-in user without its token),
// so it is made readable by its owner only (0600).
//
// Handles are cheap: every operation opens the file afresh under a lock shared by all handles of the
// process, so two handles on one suite see each other's writes and any thread may use any handle.
// A suite whose file cannot be read or written throws basekit::StorageUnavailableError.
//
// Each entry records its kind, so a text entry is never read back as data or as a Boolean.
//
// A write under an empty key, or with a key or text that is not valid UTF-8, throws
// basekit::EncodingError and stores nothing. A write is reported as failed only when the file does
// not hold the new entry afterwards.
//
// Nothing the user had is lost to a damaged file, and a damaged file never stops settings from
// being saved. A line of the file that cannot be parsed is ignored (and dropped by the next write),
// after the whole file has been copied to "<file>.unreadable" (or ".unreadable.2", and on; a file
// that cannot be copied is not rewritten). A file that is not text at all (UTF-16, random bytes) or
// not a plain file (a folder, a link) is moved to such a name, and the suite starts empty. Each case
// is logged once and kept for the screen to tell the user (takeReports()).
class UserDefaults final : public basekit::UserDefaults {
public:
    // The application group shared by Tessaloom and Loomcut.
    static constexpr const char* applicationGroupSuite = "ZK4WQP8N2H.Tessaloom";

    // The application's own suite, named after the main bundle's identifier.
    static std::shared_ptr<UserDefaults> standard();
    // A new handle on the suite `name`; nothing when the name cannot be a file name.
    static std::shared_ptr<UserDefaults> suite(const std::string& name);

    explicit UserDefaults(std::filesystem::path file);

    std::optional<basekit::Bytes> data(const std::string& key) const override;
    std::optional<std::string> string(const std::string& key) const override;
    std::optional<bool> boolean(const std::string& key) const override;
    void setData(const basekit::Bytes& data, const std::string& key) override;
    void setString(const std::string& text, const std::string& key) override;
    void setBoolean(bool value, const std::string& key) override;
    void removeObject(const std::string& key) override;

    const std::filesystem::path& file() const { return file_; }

    // What was kept aside since the last call, one sentence each, for the user; in order.
    static std::vector<std::string> takeReports();

private:
    std::optional<std::string> read(const std::string& key) const;
    void write(const std::string& key, const std::optional<std::string>& entry);

    std::filesystem::path file_;
};

}  // namespace platform
