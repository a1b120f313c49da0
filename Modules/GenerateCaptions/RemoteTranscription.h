#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string_view>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Captions/CaptionsInfo.h"
#include "UnaflowCore/runtime/Clock.h"
#include "UnaflowCore/runtime/Timer.h"

namespace tessaloom {

// Waits `duration` on the timer's clock (so a test's manual clock decides when it ends) and throws
// unaflow::CancellationError as soon as `stop` is requested, before or during the wait. `scheduled`
// runs once the wait's end is on the timer (a test moves its clock only after that).
void sleepOn(const std::shared_ptr<unaflow::Timer>& timer, unaflow::Clock::duration duration, std::stop_token stop,
             const std::function<void()>& scheduled = {});

// One remote transcription, start to end, as one blocking task: uploads the media file unchanged,
// creates the backend's job for it, reads the job every pollInterval until it names its subtitles
// file, fetches that file over https (at most `maximumBytes`), stores the bytes unchanged as
// <base name>.srt in the SRT folder and returns the result with its cues counted from 1.
//
// Ends with unaflow::CancellationError once `stop` is requested: the transfer under way is aborted and
// nothing after it happens. Every other failure throws its unaflow::LocalizedError: an upload that
// yields no address ("Can't send audio"), a job the backend marks as failed (its message, or the
// generic text), the backend's and the transfer's own errors, the SRT folder's.
// A job that names no file yet, or an address that is empty or not an address, means another poll.
// Writes "Can't send audio" and one "tick" per poll to standard output.
struct RemoteTranscription {
    using Sleep = std::function<void(unaflow::Clock::duration, std::stop_token)>;

    static constexpr std::chrono::seconds pollInterval{5};
    // Far above any transcript; the cap only keeps a wrong address from filling the disk.
    static constexpr std::int64_t maximumSubtitlesFileBytes = 64LL * 1024 * 1024;

    static CaptionsInfo run(const Actions::GenerateAssemblyCaptions& request, std::string_view token, const Sleep& sleep,
                            std::int64_t maximumBytes, std::stop_token stop);
};

}  // namespace tessaloom
