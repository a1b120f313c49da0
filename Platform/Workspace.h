#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Hands a URL to the desktop (the browser, the file's application). The widget layer provides the
// real one (DesktopUrlOpener, over QDesktopServices); logic code never sees it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const std::string& url) = 0;
};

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
    // Opens a local file with the application the desktop associates with it.
    virtual bool openFile(const std::filesystem::path& file) = 0;
    // The application with one of these identifiers; nothing when none is found. Final Cut Pro is
    // never found on Linux.
    virtual std::optional<std::filesystem::path> applicationURL(const std::vector<std::string>& bundleIdentifiers) const = 0;
};

// The Linux workspace: the rules here, the opening through an UrlOpener.
class DesktopWorkspace final : public Workspace {
public:
    explicit DesktopWorkspace(std::shared_ptr<UrlOpener> opener);

    // The address when it is a link the browser may open (http or https with a host), else nothing.
    static std::optional<std::string> browserURL(const std::string& url);
    static bool isFinalCutPro(const std::string& bundleIdentifier);

    bool isAvailable() const override;
    bool openBrowserURL(const std::string& url) override;
    bool openFile(const std::filesystem::path& file) override;
    std::optional<std::filesystem::path> applicationURL(const std::vector<std::string>& bundleIdentifiers) const override;

private:
    std::shared_ptr<UrlOpener> opener_;
};

// For tests: records what was handed to the desktop and answers with `succeeds`.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return succeeds;
    }
    std::vector<std::string> opened;
    bool succeeds = true;
};

}  // namespace platform
