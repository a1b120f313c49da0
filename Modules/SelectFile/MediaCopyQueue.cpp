/*
 * Runs each copy on the pool and reports it on the main executor, using a shared counter to drop
 * results that a newer pick has overtaken.
 */
#include "Modules/SelectFile/MediaCopyQueue.h"

#include <iostream>

#include "Modules/SelectFile/AudioFileManager.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {

namespace fs = std::filesystem;

MediaCopyQueue::MediaCopyQueue(std::shared_ptr<unaflow::Executor> pool, std::shared_ptr<unaflow::Executor> main,
                               Copy copy, std::ostream* out)
    : pool_(std::move(pool)),
      main_(std::move(main)),
      copy_(copy ? std::move(copy) : Copy(&AudioFileManager::copyToCache)),
      out_(out ? out : &std::cout) {}

void MediaCopyQueue::copy(const fs::path& source, Origin origin, std::function<void(const fs::path&)> copied) {
    const std::uint64_t pick = ++shared_->newest;
    // The job captures copies of what it needs instead of this, so it can outlive the queue; the
    // stream behind out is a plain pointer and must last as long as the job.
    pool_->post([shared = shared_, main = main_, copy = copy_, out = out_, source, origin, pick,
                 copied = std::move(copied)]() mutable {
        fs::path destination;
        try {
            destination = copy(source);
        } catch (const std::exception& error) {
            const auto* localized = dynamic_cast<const unaflow::LocalizedError*>(&error);
            const std::string text = localized ? localized->localizedDescription() : std::string(error.what());
            *out << (origin == Origin::openPanel ? "Error copying file to cache: " : "") << text << std::endl;
            return;
        }
        if (origin == Origin::openPanel) *out << "File copied to cache: " << destination.string() << std::endl;
        main->post([shared, pick, destination, copied = std::move(copied)] {
            // Checked on delivery, not when the copy ends: if pick 2 starts while pick 1's result
            // is queued, 2 differs from 1 and the result is dropped.
            if (shared->newest.load() == pick && copied) copied(destination);
        });
    });
}

}  // namespace tessaloom
