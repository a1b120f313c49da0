#pragma once

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace api {

// A transfer that produced no answer: the connection could not be made or broke off, the peer's
// certificate was not trusted, the idle time-out passed, the address is not one this client fetches
// from, a file to send or to write could not be used. Cancellation is not a TransportError: a
// cancelled transfer throws unaflow::CancellationError.
class TransportError : public unaflow::LocalizedError {
public:
    enum class Code {
        unknown,
        unsupportedURL,          // not an absolute https address
        cannotFindHost,
        cannotConnectToHost,
        timedOut,                // nothing moved for the request's time-out interval
        networkConnectionLost,   // the answer broke off (a body shorter than announced, a reset)
        secureConnectionFailed,  // TLS failed, an untrusted certificate included
        tooManyRedirects,
        badServerResponse,
        cannotOpenFile,          // the file to upload
        cannotWriteToFile,       // the download's destination
        dataLengthExceedsMaximum,  // a download's body is larger than its caller accepts
    };

    TransportError(Code code, std::string detail);

    Code code() const { return code_; }
    // What the transfer library said, for logs; the description is the short text for the user.
    const std::string& detail() const { return detail_; }

    static std::string describe(Code code);

private:
    Code code_;
    std::string detail_;
};

}  // namespace api
