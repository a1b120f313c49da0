#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Captions/DownloadProgress.h"
#include "Code/Common/Captions/WhisperModelType.h"

namespace tessaloom {

// How the download reports its stages: the on-device middleware passes its store's dispatch.
using GeneratingProgressDispatch = std::function<void(Actions::UpdateGeneratingProgress)>;

// The bundle entry that holds the model hub's base address (https, no trailing slash); a build
// setting, see WHISPER_MODEL_HUB_BASE in Platform/CMakeLists.txt.
inline constexpr const char* whisperModelHubBaseKey = "WHISPER_MODEL_HUB_BASE";

// The most one model download may bring: over three times the largest model the store offers
// (large, about 3 GB), so a hub answer that announces or streams more is refused as too large
// instead of filling the disk.
inline constexpr std::int64_t maxModelBytes = std::int64_t{10} << 30;

// received / expected rounded to the nearest fiftieth (halves up), counted in fiftieths (0 to 50,
// more only when the peer sends more than it announced); nothing when the length is unknown
// (expected <= 0). Whole numbers, so "did it change" never depends on floating-point noise.
std::optional<std::int64_t> downloadProgressStep(std::int64_t received, std::int64_t expected);

// Turns the transport's byte counts into the stage's reports: a first report of 0.0 with the
// announced size (0 when none was announced), then one per change of the rounded fraction, and
// nothing in between, so a file of any size costs the store at most 51 reports. Pure; one per file.
class DownloadProgressReporter {
public:
    // The reports due after `received` bytes of `total` (-1: not announced), as the transport gives them.
    std::vector<DownloadProgress> update(std::int64_t received, std::int64_t total);
    // The reports due once the whole file of `size` bytes is stored: the start report if the transfer
    // never gave one, then 1.0 with the real size.
    std::vector<DownloadProgress> finish(std::int64_t size);
    bool started() const { return started_; }
    // The first report, for a transfer that ended without giving the reporter a count.
    DownloadProgress start(std::int64_t total);

private:
    bool started_ = false;
    std::int64_t expected_ = -1;
    std::int64_t lastStep_ = 0;
};

// The model file's address on the hub: <hub base>/whisper.cpp/resolve/main/ggml-<hub name>.bin.
// ModelDownloadError::invalidURL when the hub base is missing or not an https address.
std::string modelHubAddress(WhisperModelType type);

// Fetches the model into the store unless a caller has already found it there, reporting
// `downloadingModel`, and returns the model file's path. The bytes stream to "<file>.part" in the
// store folder, which is renamed over the model file only once it is complete; after a failure or a
// cancel neither file is left. Runs on the calling task's thread; a stop request aborts the transfer
// and throws unaflow::CancellationError, with no report after it.
// Failures: ModelDownloadError::invalidURL (bad hub base, before any transfer), downloadFailed (an
// error status or a body cut short), the transport's own TransportError otherwise, and the store's
// errors (see WhisperModelsManager).
std::filesystem::path fetchModelInProgress(WhisperModelType type, const GeneratingProgressDispatch& dispatch,
                                           std::stop_token stop);

// Streams one file from `address` into `destination` with the stage's progress reports (all but the
// final one, which fetchModelInProgress sends once the file is in place) and returns its size.
// Errors as fetchModelInProgress, and the transport's dataLengthExceedsMaximum for a body past
// `maxBytes`; nothing is left at `destination` after a failure.
std::int64_t downloadModel(const std::string& address, WhisperModelType type, const std::filesystem::path& destination,
                           const GeneratingProgressDispatch& dispatch, std::stop_token stop,
                           std::int64_t maxBytes = maxModelBytes);

}  // namespace tessaloom
