#pragma once

#include <string>
#include <vector>

#include "Platform/UrlOpener.h"

namespace platform {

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
