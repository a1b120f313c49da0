#pragma once

#include <string>

namespace platform {

// Hands a URL to the desktop (the browser, the file's application). The widget layer provides the
// real one (DesktopUrlOpener, over QDesktopServices); logic code never sees it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace platform
