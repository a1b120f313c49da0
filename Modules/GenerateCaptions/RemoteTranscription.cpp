/*
 * Carries one cloud transcription through upload, job creation, polling and download on the
 * calling thread. RemoteTranscription::run drives the steps and checks for cancellation between
 * them; the wait between polls is passed in, and sleepOn is a wait that a stop request can
 * interrupt. The subtitles travel through a temporary file into memory, are checked there, and
 * only then reach the SRT folder.
 */
#include "Modules/GenerateCaptions/RemoteTranscription.h"

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "API/clients/AssemblyAPIClient.h"
#include "API/clients/AttachmentsAPIClient.h"
#include "API/transport/HTTPTransport.h"
#include "API/transport/URLRequest.h"
#include "BaseKit/CustomError.h"
#include "BaseKit/SomeError.h"
#include "BaseKit/URLComponents.h"
#include "BaseKit/UnicodeText.h"
#include "Code/Common/Captions/CloudModelType.h"
#include "Modules/Captions/Core/SRTConverter.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/SubtitlesCodingError.h"
#include "Modules/GenerateCaptions/RenumberCues.h"
#include "Modules/SelectFile/AudioFileManager.h"
#include "Platform/PlatformPaths.h"
#include "Platform/RandomUUID.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {
namespace {

// The address of the job's subtitles file, when the job names one that reads as an address.
std::optional<std::string> subtitlesAddress(const api::SubtitlesJobRemote& job) {
    if (!job.subtitlesFile || job.subtitlesFile->signedUrl.empty()) return std::nullopt;
    const auto& address = job.subtitlesFile->signedUrl;
    const auto parsed = basekit::URLComponents::parse(address);
    // Text without a scheme, such as "files/a.srt", may parse but cannot be fetched, so it counts
    // as no address yet.
    if (!parsed || !parsed->scheme()) return std::nullopt;
    return address;
}

// A download's temporary file, gone again whatever happens.
class SubtitlesDownloadFile {
public:
    // The random UUID keeps downloads that run at the same time from sharing a file.
    SubtitlesDownloadFile()
        : path_(platform::PlatformPaths::temporary() / ("subtitles-" + platform::randomUUIDString() + ".srt")) {}
    ~SubtitlesDownloadFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    SubtitlesDownloadFile(const SubtitlesDownloadFile&) = delete;
    SubtitlesDownloadFile& operator=(const SubtitlesDownloadFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<std::byte> fetch(const std::string& address, std::int64_t maximumBytes, std::stop_token stop) {
    // Removed when this function returns or throws; the caller gets the bytes, never the path.
    SubtitlesDownloadFile file;
    std::filesystem::create_directories(file.path().parent_path());
    api::HTTPTransport::download(api::URLRequest(address), file.path(), std::move(stop), {}, maximumBytes);
    std::ifstream in(file.path(), std::ios::binary);
    std::vector<char> text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw unaflow::LocalizedError("The subtitles file couldn't be read.");
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

}  // namespace

void sleepOn(const std::shared_ptr<unaflow::Timer>& timer, unaflow::Clock::duration duration, std::stop_token stop,
             const std::function<void()>& scheduled) {
    struct Wait {
        std::mutex mutex;
        std::condition_variable changed;
        bool due = false;
    };
    unaflow::checkCancellation(stop);
    // Shared with the timer's entry, which may fire after this call has given up.
    auto wait = std::make_shared<Wait>();
    timer->schedule(timer->clock()->now() + duration, [wait] {
        std::lock_guard lock(wait->mutex);
        wait->due = true;
        wait->changed.notify_all();
    });
    // Called with the mutex free, so a test may move its clock here and fire the entry at once.
    if (scheduled) scheduled();
    // If stop was already requested, the callback runs right here on this thread and takes the
    // mutex, so the lock below must come after it. The reverse order of destruction helps too: the
    // lock is released before this object waits for a callback still running. Notifying under the
    // mutex means a stop cannot slip in unseen between the test and the wait.
    std::stop_callback wake(stop, [wait] {
        std::lock_guard lock(wait->mutex);
        wait->changed.notify_all();
    });
    std::unique_lock lock(wait->mutex);
    // The condition is tested again on every wake-up, so a spurious one does not end the wait
    // early.
    wait->changed.wait(lock, [&] { return wait->due || stop.stop_requested(); });
    // When the time is up and a stop has come as well, the wait ends normally; run() makes its own
    // check straight after the sleep.
    if (!wait->due) throw unaflow::CancellationError();
}

CaptionsInfo RemoteTranscription::run(const Actions::GenerateAssemblyCaptions& request, std::string_view token,
                                      const Sleep& sleep, std::int64_t maximumBytes, std::stop_token stop) {
    // An empty path is no file: the upload then has nothing to send and gives no address.
    const auto file = request.file.empty() ? std::nullopt : std::optional<std::filesystem::path>(request.file);
    const auto address = api::AttachmentsAPIClient::uploadFile(file, token, stop);
    if (!address || address->empty()) {
        std::cout << "Can't send audio" << std::endl;
        throw basekit::CustomError("Can't send audio");
    }
    // A stop that came during the upload ends here, before a job is created.
    unaflow::checkCancellation(stop);
    const auto job = api::AssemblyAPIClient::uploadSubtitlesJobs(
        token, *address, rawValue(request.language), api::rawValue(assemblyType(request.modelType)), false, stop);
    const std::string name = audioFileBaseName(request.file);

    for (;;) {
        std::cout << "tick" << std::endl;
        // The wait comes first, so the job is read about 5 seconds after its creation at the
        // earliest. With quick requests, a job that is done after 12 seconds is noticed at the
        // third read, after about 15.
        sleep(pollInterval, stop);
        unaflow::checkCancellation(stop);
        const auto current = api::AssemblyAPIClient::loadSubtitlesJobs(token, job.id, stop);
        // Tested before the subtitles address, so a failed job ends the run even if it names a
        // file.
        if (current.status == api::SubtitlesJobRemote::Status::error) {
            // The backend gave up on the job: asking again would never end.
            if (current.errorMessage && !current.errorMessage->empty()) throw basekit::CustomError(*current.errorMessage);
            throw basekit::SomeError();
        }
        const auto subtitles = subtitlesAddress(current);
        if (!subtitles) continue;

        const auto bytes = fetch(*subtitles, maximumBytes, stop);
        unaflow::checkCancellation(stop);
        // Only a view: `bytes` must stay alive and unchanged while `text` is in use.
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // A file the editor could not read ends the job here, with the reader's own words (the line
        // and the rule it breaks), and is not kept: the editor never opens on nothing.
        if (!basekit::isValidUTF8(text)) throw captions::SubtitlesCodingError::invalidEncoding();
        // Empty text skips the renumbering but still goes through the decoder. The decoder is
        // called just for the exception it throws on bad cues, and its result is dropped.
        std::string shown = text.empty() ? std::string() : renumberCues(text);
        (void)captions::Subtitles::Coder().decode(shown);
        // Saves the bytes as they were downloaded, while `shown` holds the renumbered cues, so the
        // numbers in the two may differ.
        const auto url = captions::SRTConverter::saveSRT(name, bytes);
        return CaptionsInfo{std::nullopt, std::move(shown), url};
    }
}

}  // namespace tessaloom
