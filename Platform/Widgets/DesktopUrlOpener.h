#pragma once

#include "Platform/UrlOpener.h"

namespace platform {

// Opens URLs with the desktop's handlers (QDesktopServices). The application installs it at
// start-up: Workspace::install(std::make_shared<DesktopWorkspace>(std::make_shared<DesktopUrlOpener>())).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const std::string& url) override;
};

}  // namespace platform
