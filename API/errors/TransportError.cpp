/*
 * Turns a transfer failure code into the short text shown to the user, and keeps the library's own
 * detail apart from it. The constructor calls describe before any member is set, which works
 * because describe is static and uses only its argument.
 */
#include "API/errors/TransportError.h"

#include "Platform/Localizer.h"

namespace api {

TransportError::TransportError(Code code, std::string detail)
    : LocalizedError(describe(code)), code_(code), detail_(std::move(detail)) {}

std::string TransportError::describe(Code code) {
    // Set before the switch, so unknown and any value outside the enumerators still get a text.
    // The strings are lookup keys for the localisation table: timedOut looks up "The request timed
    // out.", so rewording one here also changes its key.
    const char* key = "An unknown error occurred.";
    switch (code) {
        case Code::unknown: break;
        case Code::unsupportedURL: key = "unsupported URL"; break;
        case Code::cannotFindHost: key = "A server with the specified hostname could not be found."; break;
        case Code::cannotConnectToHost: key = "Could not connect to the server."; break;
        case Code::timedOut: key = "The request timed out."; break;
        case Code::networkConnectionLost: key = "The network connection was lost."; break;
        case Code::secureConnectionFailed:
            key = "An SSL error has occurred and a secure connection to the server cannot be made.";
            break;
        case Code::tooManyRedirects: key = "too many HTTP redirects"; break;
        case Code::badServerResponse: key = "The server returned a bad response."; break;
        case Code::cannotOpenFile: key = "The file couldn't be opened."; break;
        case Code::cannotWriteToFile: key = "The file couldn't be saved."; break;
        case Code::dataLengthExceedsMaximum: key = "resource exceeds maximum size"; break;
    }
    return platform::Localizer::localized(key);
}

}  // namespace api
