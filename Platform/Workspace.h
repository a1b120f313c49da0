#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the applications ask of the desktop: open a link in the browser, open a file with its
// application, find an application by its bundle identifiers.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The process's workspace: the one install() set at start-up, else one that opens nothing.
    static std::shared_ptr<Workspace> current();
    static void install(std::shared_ptr<Workspace> workspace);

    // Whether anything can be opened at all (false until the application installs its opener).
    virtual bool isAvailable() const = 0;
    // Opens an http or https link in the browser; any other address is refused (false).
    virtual bool openBrowserURL(const std::string& url) = 0;
    // Opens an address of Tessaloom's own scheme ("com.norlith.Tessaloom://…"), which brings the
    // application up; any other address is refused (false). Refuses everything unless overridden.
    virtual bool openApplicationSchemeURL(const std::string& url);
    // Opens a local file with the application the desktop associates with it.
    virtual bool openFile(const std::filesystem::path& file) = 0;
    // Starts the program that runs the captions tool (on Linux `loomcut` plays the host's part);
    // false when it cannot be started. Refuses unless overridden.
    virtual bool startCaptionsTool();
    // The application with one of these identifiers; nothing when none is found. Final Cut Pro is
    // never found on Linux.
    virtual std::optional<std::filesystem::path> applicationURL(const std::vector<std::string>& bundleIdentifiers) const = 0;
};

}  // namespace platform
