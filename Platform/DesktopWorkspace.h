#pragma once

#include <memory>

#include "Platform/UrlOpener.h"
#include "Platform/Workspace.h"

namespace platform {

// The Linux workspace: the rules here, the opening through an UrlOpener.
class DesktopWorkspace final : public Workspace {
public:
    explicit DesktopWorkspace(std::shared_ptr<UrlOpener> opener);

    // The address when it is a link the browser may open (http or https with a host), else nothing.
    static std::optional<std::string> browserURL(const std::string& url);
    // The address when it is of Tessaloom's own scheme (any letter case), else nothing.
    static std::optional<std::string> applicationSchemeURL(const std::string& url);
    static bool isFinalCutPro(const std::string& bundleIdentifier);

    bool isAvailable() const override;
    bool openBrowserURL(const std::string& url) override;
    bool openApplicationSchemeURL(const std::string& url) override;
    bool openFile(const std::filesystem::path& file) override;
    // Only once the application has installed its opener: a workspace made for tests starts nothing.
    bool startCaptionsTool() override;
    std::optional<std::filesystem::path> applicationURL(const std::vector<std::string>& bundleIdentifiers) const override;

private:
    std::shared_ptr<UrlOpener> opener_;
};

}  // namespace platform
