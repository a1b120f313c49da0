/*
 * Fetches a speech model from the hub into the store folder and reports progress on the way.
 * fetchModelInProgress builds the address, lets downloadModel stream into a ".part" file, flushes
 * that file, renames it and sends the final report. In between, DownloadProgressReporter thins the
 * transport's byte counts down to visible steps. TemporaryFile guards clean up on every throw, so
 * release() must come only after a step has succeeded.
 */
#include "Modules/GenerateCaptions/ModelDownload.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <utility>

#include "API/errors/APIError.h"
#include "API/errors/TransportError.h"
#include "API/transport/HTTPTransport.h"
#include "API/transport/ServerURL.h"
#include "API/transport/URLRequest.h"
#include "Modules/GenerateCaptions/ModelDownloadError.h"
#include "Modules/GenerateCaptions/WhisperModelsManager.h"
#include "Platform/BundleInfo.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {

namespace {

// 1024 * 1024, so 157,286,400 bytes are shown as 150.0.
constexpr double bytesPerMb = 1048576.0;

double megabytes(std::int64_t bytes) { return static_cast<double>(bytes) / bytesPerMb; }

void report(const GeneratingProgressDispatch& dispatch, WhisperModelType type, const DownloadProgress& progress) {
    dispatch(Actions::UpdateGeneratingProgress{GeneratingStage::downloadingModel(type, progress)});
}

// The renamed file must survive a power cut as a whole model, or not at all.
void flushToDisk(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw std::filesystem::filesystem_error("Cannot open the downloaded model", file,
                                                std::error_code(errno, std::generic_category()));
    }
    const int result = ::fsync(descriptor);
    // Saved before close(), which may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    if (result != 0) {
        throw std::filesystem::filesystem_error("Cannot write the downloaded model", file,
                                                std::error_code(error, std::generic_category()));
    }
}

// Removes the file when a step fails, unless it was handed on.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!released_) {
            // The error_code overload does not throw on a failed removal, which matters in a
            // destructor that may run while another exception unwinds. A file that is already gone
            // is no error either.
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void release() { released_ = true; }

private:
    std::filesystem::path path_;
    bool released_ = false;
};

}  // namespace

// The guard also keeps the division below from a zero divisor. With 3 of 100 bytes the exact value
// is 1.5 fiftieths, and (300 + 100) / 200 gives 2.
std::optional<std::int64_t> downloadProgressStep(std::int64_t received, std::int64_t expected) {
    if (expected <= 0 || received < 0) {
        return std::nullopt;
    }
    // round(received * 50 / expected), halves up, in integers: (100 r + e) / 2e.
    return (received * 100 + expected) / (2 * expected);
}

DownloadProgress DownloadProgressReporter::start(std::int64_t total) {
    started_ = true;
    // An unknown or zero total is stored as -1, for which downloadProgressStep gives nothing: such
    // a transfer has no reports between the first and the last.
    expected_ = total > 0 ? total : -1;
    return DownloadProgress{0.0, 0.0, expected_ > 0 ? megabytes(expected_) : 0.0};
}

std::vector<DownloadProgress> DownloadProgressReporter::update(std::int64_t received, std::int64_t total) {
    std::vector<DownloadProgress> reports;
    if (!started_) {
        // Before the answer's head the transport may count nothing of an unknown total: wait for either.
        if (total <= 0 && received <= 0) {
            return reports;
        }
        // The total seen here is the one that counts; later values of `total` are not used.
        reports.push_back(start(total));
    }
    const auto step = downloadProgressStep(received, expected_);
    // lastStep_ begins at 0, so the opening 0.0 is not sent twice. Of 1000 bytes, 9 round to step
    // 0 and report nothing, while 10 reach step 1 and report 0.02.
    if (step && *step != lastStep_) {
        lastStep_ = *step;
        reports.push_back(
            DownloadProgress{static_cast<double>(*step) / 50.0, megabytes(received), megabytes(expected_)});
    }
    return reports;
}

std::vector<DownloadProgress> DownloadProgressReporter::finish(std::int64_t size) {
    std::vector<DownloadProgress> reports;
    if (!started_) {
        reports.push_back(start(size));
    }
    reports.push_back(DownloadProgress{1.0, megabytes(size), megabytes(size)});
    return reports;
}

std::string modelHubAddress(WhisperModelType type) {
    const auto base = platform::BundleInfo::main().string(whisperModelHubBaseKey);
    if (!base || !api::ServerURL::isFetchable(*base)) {
        throw ModelDownloadError::invalidURL();
    }
    auto address = *base + "/whisper.cpp/resolve/main/ggml-" + std::string(hubName(type)) + ".bin";
    // Checks the whole address again, now that the path and the hub name are part of it.
    if (!api::ServerURL::isFetchable(address)) {
        throw ModelDownloadError::invalidURL();
    }
    return address;
}

std::int64_t downloadModel(const std::string& address, WhisperModelType type, const std::filesystem::path& destination,
                           const GeneratingProgressDispatch& dispatch, std::stop_token stop, std::int64_t maxBytes) {
    // Guards the same path as the caller's own guard: this one covers the transfer and the size
    // checks, the caller's covers the flush and the rename.
    TemporaryFile file(destination);
    DownloadProgressReporter reporter;
    const auto onProgress = [&](std::int64_t received, std::int64_t total) {
        for (const auto& progress : reporter.update(received, total)) {
            // Asked before each report, because one update can return two (the opening one and a
            // step) and a stop may come between them.
            if (stop.stop_requested()) {
                return;
            }
            report(dispatch, type, progress);
        }
    };

    api::HTTPURLResponse response;
    try {
        response = api::HTTPTransport::download(api::URLRequest(address), destination, stop, onProgress, maxBytes);
    } catch (const api::APIError& error) {
        if (error.kind() == api::APIError::Kind::invalidURL) {
            throw ModelDownloadError::invalidURL();
        }
        // Any other APIError, such as an error status, becomes the one download failure the alert
        // has words for. A lost connection below is treated the same way, and other transport
        // errors pass through unchanged.
        throw ModelDownloadError::downloadFailed();
    } catch (const api::TransportError& error) {
        if (error.code() == api::TransportError::Code::networkConnectionLost) {
            throw ModelDownloadError::downloadFailed();
        }
        throw;
    }
    unaflow::checkCancellation(stop);

    std::error_code error;
    const auto size = std::filesystem::file_size(destination, error);
    if (error) {
        // A 2xx answer with no body at all leaves no file: nothing usable came.
        throw ModelDownloadError::downloadFailed();
    }
    // A negative length means none was announced, so there is nothing to compare; otherwise a
    // single byte of difference fails the download.
    if (response.expectedContentLength >= 0 && static_cast<std::int64_t>(size) != response.expectedContentLength) {
        throw ModelDownloadError::downloadFailed();
    }
    // The transfer may end without a count that started the reporter; the stage still gets its
    // opening report.
    if (!reporter.started()) {
        report(dispatch, type, reporter.start(response.expectedContentLength));
    }
    // From here the caller owns the file and has to remove it or move it.
    file.release();
    return static_cast<std::int64_t>(size);
}

std::filesystem::path fetchModelInProgress(WhisperModelType type, const GeneratingProgressDispatch& dispatch,
                                           std::stop_token stop) {
    const auto address = modelHubAddress(type);
    const auto folder = WhisperModelsManager::modelsDirectory();
    const auto model = folder / WhisperModelsManager::modelFileName(type);
    // The partial file sits in the same folder as the model, so the rename stays within one file
    // system and replaces the name in one step.
    TemporaryFile partial(folder / (WhisperModelsManager::modelFileName(type) + ".part"));

    const auto size = downloadModel(address, type, partial.path(), dispatch, stop);
    unaflow::checkCancellation(stop);
    // Must come before the rename: otherwise the final name could reach the disk ahead of the
    // contents.
    flushToDisk(partial.path());
    std::filesystem::rename(partial.path(), model);
    partial.release();

    DownloadProgressReporter reporter;
    // A fresh reporter's finish() returns an opening report and the final one. Only the last is
    // sent, since downloadModel has already dealt with the opening.
    report(dispatch, type, reporter.finish(size).back());
    return model;
}

}  // namespace tessaloom
