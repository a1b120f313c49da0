#pragma once

#include <filesystem>

namespace platform {

// Security-scoped access to a file the user picked. Linux has no sandbox that needs it, so access
// always starts and stopping does nothing; the calls stay so features read as they do elsewhere.
class ScopedAccess {
public:
    explicit ScopedAccess(std::filesystem::path file) : file_(std::move(file)) {}

    bool startAccessing() const { return true; }
    void stopAccessing() const {}
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace platform
