#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "UnaflowCore/runtime/Executor.h"

namespace tessaloom {

// Copies picked media into the cache folder away from the window: the copy runs on the task pool and
// its result comes back on the main executor, so a large video never freezes the screen. When the
// user picks again before a copy has ended, only the newest pick's copy is reported; an older one
// still finishes on disk but selects nothing.
class MediaCopyQueue {
public:
    using Copy = std::function<std::filesystem::path(const std::filesystem::path&)>;

    // How a pick reports: a pick from the open panel announces its copy and prefixes a failure with
    // "Error copying file to cache: "; a drop prints a failure's text alone.
    enum class Origin { openPanel, drop };

    MediaCopyQueue(std::shared_ptr<unaflow::Executor> pool, std::shared_ptr<unaflow::Executor> main,
                   Copy copy = {}, std::ostream* out = nullptr);

    // Starts copying `source`; `copied` runs on the main executor with the copy when this is still
    // the newest pick. A failed copy prints one line and calls nothing: the selection stays.
    void copy(const std::filesystem::path& source, Origin origin, std::function<void(const std::filesystem::path&)> copied);

private:
    struct Shared {
        std::atomic<std::uint64_t> newest{0};
    };

    std::shared_ptr<unaflow::Executor> pool_;
    std::shared_ptr<unaflow::Executor> main_;
    Copy copy_;
    std::ostream* out_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace tessaloom
