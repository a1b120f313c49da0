#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>

#include "API/transport/HTTPAnswer.h"
#include "API/transport/URLRequest.h"

namespace api {

// The HTTPS transfers of the backend client, on libcurl. Every call blocks the calling thread (a
// task-pool thread) until the transfer ends, and:
// - fetches only https addresses (redirects included) and verifies the peer against the system's
//   authorities, or against trustedCertificateAuthorityFile() when that is set; never without;
// - fails with TransportError when no answer came (see there), with unaflow::CancellationError as soon
//   as `stop` is requested (the transfer is aborted at once, mid-body too);
// - applies the request's time-out as an idle time-out: to connect, and to any stretch in which no
//   byte moved, so a large upload or download never fails for its size alone.
// upload and download, whose addresses usually come from the backend, refuse anything but an https
// address with APIError::Kind::invalidURL before connecting.
// Progress handlers are called on the transfer's thread with the bytes done and the total, or -1 for
// the total when the answer announced no length.
// Of an answer that is not a success, only the first maxErrorBodyBytes of the body are read (the
// transfer then ends and the answer stands as received): enough for its text, and an endless error
// page cannot hold the caller.
class HTTPTransport {
public:
    using ProgressHandler = std::function<void(std::int64_t completed, std::int64_t total)>;

    static constexpr std::size_t maxErrorBodyBytes = std::size_t{64} * 1024;
    // Far above any backend answer (lists of a few hundred records are well under a megabyte).
    static constexpr std::int64_t maxDataBytes = std::int64_t{64} << 20;

    // The whole answer in memory, whatever its status. A success body past maxDataBytes, counted
    // after decompression, or announced longer than that, fails with TransportError's
    // dataLengthExceedsMaximum.
    static HTTPAnswer data(const URLRequest& request, std::stop_token stop);

    // Sends the file's bytes as the body (read as they go out, never whole into memory) and returns
    // the answer, whatever its status. `progress` counts the bytes sent.
    static HTTPAnswer upload(const URLRequest& request, const std::filesystem::path& file, std::stop_token stop,
                             ProgressHandler progress = {});

    // Streams a 2xx answer's body into `destination` (created or replaced once the body starts; give a
    // temporary name and rename it when this returns) and returns the answer's head. Any other status
    // throws as validateResponse does. An answer shorter than its announced length is a failure, and
    // after any failure nothing this call wrote is left at `destination`. `progress` counts the body's
    // bytes. With `maxBytes`, a body longer than that fails with TransportError's
    // dataLengthExceedsMaximum: refused from its announced length before any of it is read, or aborted
    // the moment it grows past the cap when no (or a false) length was announced.
    static HTTPURLResponse download(const URLRequest& request, const std::filesystem::path& destination,
                                    std::stop_token stop, ProgressHandler progress = {},
                                    std::optional<std::int64_t> maxBytes = std::nullopt);
};

}  // namespace api
