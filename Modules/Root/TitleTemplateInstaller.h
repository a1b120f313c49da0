#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace basekit {
class UserDefaults;
}
namespace platform {
class FileOperations;
}

namespace tessaloom {

// Installs the two Motion title templates that every FCPXML document of the captions tool names, in
// the folder the documents point at, whenever a template file is missing or the version stored for it
// differs from the build's "TEXT_BACKGROUND_VERSION". Loomcut runs it at each appearance of its view.
//
// The templates are handled in table order. For each: when the file is present and its stored version
// equals the expected one (exact text comparison; a stored value that is no number simply differs),
// nothing happens. Otherwise the folder chain is created, the embedded resource is read and written
// over the file through AtomicFileWriter (so the old file stays whole when the write fails), and only
// then is the version stored. `installingAssets` is told once, before the first template is
// reinstalled; never for the second. The first failure ends the installation with Error: the second
// template is not attempted after the first failed, a failed template keeps its stored version, and
// the next run tries again.
class TitleTemplateInstaller {
public:
    struct Template {
        std::string_view fileName;
        std::string_view resourceName;
        std::string_view resourceExtension;
        std::string_view versionKey;
    };

    // A template's bytes by resource name and extension; none when the build does not hold it.
    using ReadResource = std::function<std::optional<std::string>(std::string_view name, std::string_view extension)>;

    struct Environment {
        std::filesystem::path folder;
        std::string expectedVersion;
        std::shared_ptr<basekit::UserDefaults> defaults;
        ReadResource readResource;
        std::function<void()> installingAssets;
        // The system calls of the writes; the real ones when null. Must outlive the call.
        platform::FileOperations* fileOperations = nullptr;

        // The application's: templatesFolder(), the version read now from the build's
        // "TEXT_BACKGROUND_VERSION" (a build without it stops here, as with any missing key) and the
        // embedded resources.
        static Environment live(std::shared_ptr<basekit::UserDefaults> defaults, std::function<void()> installingAssets);
    };

    // What ended an installation: the template and the step, for the log.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // "TextBackgroundBox.moti", then "TextEffectsTitle.moti".
    static const std::array<Template, 2>& templates();

    // The Movies folder, then "Motion Templates.localized/Titles.localized/TessaloomTitles.localized":
    // the folder the FCPXML documents name.
    static std::filesystem::path templatesFolder();

    // The templates embedded in the executable as Qt resources (":/loomcut/templates/<name>.<ext>").
    static ReadResource embeddedResources();

    // Throws Error as described above; any storage error of the defaults ends it the same way.
    static void install(const Environment& environment);
};

}  // namespace tessaloom
