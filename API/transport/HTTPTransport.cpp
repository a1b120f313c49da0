#include "API/transport/HTTPTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "API/transport/APIConfiguration.h"
#include "API/errors/APIError.h"
#include "API/transport/ServerURL.h"
#include "API/errors/TransportError.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace api {

namespace {

// What an upload's own answer keeps of its body; the rest is read and dropped.
constexpr std::size_t maximumUploadAnswer = 1024 * 1024;

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// What the callbacks of one transfer share.
struct Transfer {
    CURL* easy = nullptr;
    std::stop_token stop;
    std::function<bool(const char* data, std::size_t size)> write;  // false fails the transfer
    std::FILE* upload = nullptr;
    HTTPTransport::ProgressHandler progress;
    bool progressCountsUpload = false;
    curl_off_t uploadSize = 0;
    std::int64_t reportedCompleted = -2;
    std::int64_t reportedTotal = -2;
    std::exception_ptr callbackError;  // thrown by a handler; rethrown once curl has let go
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::int64_t> maxBytes;  // the most a successful answer's body may hold
    bool errorBodyCut = false;  // the transfer was ended once an error answer's text was complete

    // Keeps the start of an error answer's body and ends the transfer once that is full: the text
    // shown never needs more, and an endless error page must not hold the caller.
    bool keepErrorText(basekit::Bytes& body, const char* data, std::size_t size) {
        const std::size_t room = HTTPTransport::maxErrorBodyBytes - body.size();
        const auto* bytes = reinterpret_cast<const std::byte*>(data);
        body.insert(body.end(), bytes, bytes + std::min(size, room));
        if (size < room) return true;
        errorBodyCut = true;
        return false;
    }

    void report(std::int64_t completed, std::int64_t total) {
        if (!progress || (completed == reportedCompleted && total == reportedTotal)) {
            return;
        }
        reportedCompleted = completed;
        reportedTotal = total;
        progress(completed, total);
    }

    bool answerIsSuccess() const {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status >= 200 && status <= 299;
    }
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

TransportError tooLarge(std::int64_t length, std::int64_t maxBytes) {
    return {TransportError::Code::dataLengthExceedsMaximum,
            "the body holds " + std::to_string(length) + " bytes or more, at most " + std::to_string(maxBytes) +
                " are accepted"};
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::string_view line = trimmed(std::string_view(data, size * count));
    if (line.empty()) {
        // The head is complete: a body announced above the cap is refused before any of it is read.
        if (transfer.maxBytes && transfer.answerIsSuccess()) {
            curl_off_t length = -1;
            if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
                length > *transfer.maxBytes) {
                transfer.callbackError = std::make_exception_ptr(tooLarge(length, *transfer.maxBytes));
                return 0;
            }
        }
    } else if (line.starts_with("HTTP/")) {
        // A new answer begins (after a redirect or an interim answer): only the last one counts.
        transfer.headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        transfer.headers.emplace_back(std::string(line.substr(0, colon)), std::string(trimmed(line.substr(colon + 1))));
    }
    return size * count;
}

std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    try {
        return transfer.write(data, size * count) ? size * count : 0;
    } catch (...) {
        transfer.callbackError = std::current_exception();
        return 0;
    }
}

std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t read = std::fread(buffer, 1, size * count, transfer.upload);
    if (read == 0 && std::ferror(transfer.upload)) {
        return CURL_READFUNC_ABORT;
    }
    return read;
}

// A redirected (307/308) or re-tried upload sends the body again from its start: libcurl asks to
// rewind the file, and without this the transfer failed instead of following.
int onSeek(void* context, curl_off_t offset, int origin) {
    auto& transfer = *static_cast<Transfer*>(context);
    return fseeko(transfer.upload, static_cast<off_t>(offset), origin) == 0 ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_CANTSEEK;
}

// Called often during a transfer and at least once a second while it idles: the place where a stop
// request aborts it (the multi loop below also wakes for it at once).
int onProgress(void* context, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t /*uploadTotal*/,
               curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(context);
    if (transfer.stop.stop_requested()) {
        return 1;
    }
    try {
        if (transfer.progressCountsUpload) {
            // The size is known from the file; the callback's total is 0 until the body starts.
            transfer.report(uploaded, transfer.uploadSize);
        } else if (transfer.answerIsSuccess()) {
            transfer.report(downloaded, downloadTotal > 0 ? downloadTotal : -1);
        }
    } catch (...) {
        transfer.callbackError = std::current_exception();
        return 1;
    }
    return 0;
}

TransportError transportError(CURLcode code, const char* message) {
    using Code = TransportError::Code;
    std::string detail = message != nullptr && *message != '\0' ? message : curl_easy_strerror(code);
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return {Code::unsupportedURL, std::move(detail)};
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return {Code::cannotFindHost, std::move(detail)};
        case CURLE_COULDNT_CONNECT:
            return {Code::cannotConnectToHost, std::move(detail)};
        case CURLE_OPERATION_TIMEDOUT:
            return {Code::timedOut, std::move(detail)};
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return {Code::networkConnectionLost, std::move(detail)};
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
            return {Code::secureConnectionFailed, std::move(detail)};
        case CURLE_TOO_MANY_REDIRECTS:
            return {Code::tooManyRedirects, std::move(detail)};
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
            return {Code::badServerResponse, std::move(detail)};
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE:
            return {Code::cannotOpenFile, std::move(detail)};
        case CURLE_WRITE_ERROR:
            return {Code::cannotWriteToFile, std::move(detail)};
        default:
            return {Code::unknown, std::move(detail)};
    }
}

// A header line may not carry a line break: a value from outside (a token) must never add fields.
std::string headerLine(std::string_view name, std::string_view value) {
    std::string line;
    for (const char c : name) {
        if (c != '\r' && c != '\n') line.push_back(c);
    }
    if (value.empty()) {
        // "Name;" is how libcurl sends a field with an empty value ("Name:" would remove the field).
        line.push_back(';');
        return line;
    }
    line += ": ";
    for (const char c : value) {
        if (c != '\r' && c != '\n') line.push_back(c);
    }
    return line;
}

void check(CURLcode code) {
    if (code != CURLE_OK) {
        throw transportError(code, nullptr);
    }
}

// Exactly the request's fields: libcurl's own "Accept" and "Expect: 100-continue" are left out,
// and so is the form content type it would give a body without one.
std::unique_ptr<curl_slist, ListDeleter> requestFields(const URLRequest& request) {
    curl_slist* fields = nullptr;
    const auto append = [&fields](const std::string& line) {
        curl_slist* extended = curl_slist_append(fields, line.c_str());
        if (extended == nullptr) {
            curl_slist_free_all(fields);
            throw std::bad_alloc();
        }
        fields = extended;
    };
    for (const auto& [name, value] : request.allHTTPHeaderFields()) {
        append(headerLine(name, value));
    }
    if (!request.value("Accept")) append("Accept:");
    if (!request.value("Expect")) append("Expect:");
    if (request.httpBody() && !request.value("Content-Type")) append("Content-Type:");
    return std::unique_ptr<curl_slist, ListDeleter>(fields);
}

// Sets the handle up for the request: address, https only, time-outs, trust, method and body, the
// request's fields and the callbacks into `transfer`. The returned list must outlive the transfer.
std::unique_ptr<curl_slist, ListDeleter> prepareHandle(CURL* handle, const URLRequest& request, Transfer& transfer,
                                                       bool acceptEncodings, char* errorBuffer) {
    check(curl_easy_setopt(handle, CURLOPT_URL, request.url().c_str()));
    check(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https"));
    check(curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    check(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L));
    check(curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L));
    check(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer));
    const long timeout = std::max<long>(1, static_cast<long>(request.timeoutInterval().count()));
    check(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout));
    check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L));
    check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeout));
    const auto authority = trustedCertificateAuthorityFile();
    if (authority) {
        check(curl_easy_setopt(handle, CURLOPT_CAINFO, authority->c_str()));
        check(curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr));
    }
    if (acceptEncodings) {
        check(curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, ""));
    }

    const std::string& method = request.httpMethod();
    const auto& body = request.httpBody();
    if (transfer.upload != nullptr) {
        check(curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L));
        check(curl_easy_setopt(handle, CURLOPT_READFUNCTION, onRead));
        check(curl_easy_setopt(handle, CURLOPT_READDATA, &transfer));
        check(curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, onSeek));
        check(curl_easy_setopt(handle, CURLOPT_SEEKDATA, &transfer));
        check(curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, transfer.uploadSize));
        if (method != "PUT") check(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str()));
    } else if (body) {
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size())));
        check(curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, body->c_str()));
        if (method != "POST") check(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str()));
    } else if (method == "GET") {
        check(curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L));
    } else {
        check(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str()));
    }

    auto fieldList = requestFields(request);
    check(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, fieldList.get()));

    check(curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader));
    check(curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer));
    check(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onWrite));
    check(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer));
    check(curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L));
    check(curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress));
    check(curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer));
    return fieldList;
}

// Drives the prepared handle to its end on `multi`, waking at once for a stop request. Throws what a
// callback threw, CancellationError after a stop, or the TransportError of a failed transfer.
void runTransfer(CURLM* multi, CURL* handle, Transfer& transfer, const char* errorBuffer) {
    if (curl_multi_add_handle(multi, handle) != CURLM_OK) {
        throw TransportError(TransportError::Code::unknown, "libcurl could not start the transfer");
    }
    CURLcode result = CURLE_OK;
    {
        // Wakes the poll below the moment a stop is requested; destroyed before the handles are.
        std::stop_callback wake(transfer.stop, [multi] { curl_multi_wakeup(multi); });
        int running = 1;
        while (running > 0) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0 || transfer.stop.stop_requested()) {
                break;
            }
            if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
                result = message->data.result;
            }
        }
        if (running > 0 && result == CURLE_OK) {
            result = CURLE_ABORTED_BY_CALLBACK;  // left the loop for a stop request
        }
    }
    curl_multi_remove_handle(multi, handle);

    if (transfer.callbackError) {
        std::rethrow_exception(transfer.callbackError);
    }
    if (result != CURLE_OK && transfer.stop.stop_requested()) {
        throw unaflow::CancellationError();
    }
    if (result != CURLE_OK && !transfer.errorBodyCut) {
        throw transportError(result, errorBuffer);
    }
}

// The answer's head as the finished handle saw it, after a last progress report.
HTTPURLResponse buildAnswer(CURL* handle, Transfer& transfer) {
    HTTPURLResponse response;
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = static_cast<int>(status);
    response.headerFields = std::move(transfer.headers);
    char* effectiveURL = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effectiveURL) == CURLE_OK && effectiveURL != nullptr) {
        response.url = effectiveURL;
    }
    curl_off_t length = -1;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        response.expectedContentLength = length;
    }

    // The last report says "all of it", whatever the callback's timing was.
    if (transfer.progressCountsUpload) {
        curl_off_t sent = 0;
        curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &sent);
        transfer.report(sent, transfer.uploadSize);
    } else if (status >= 200 && status <= 299) {
        curl_off_t received = 0;
        curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &received);
        transfer.report(received, length >= 0 ? length : -1);
    }
    return response;
}

// Runs one transfer to its end.
HTTPURLResponse perform(const URLRequest& request, Transfer& transfer, bool acceptEncodings) {
    initialiseCurl();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        throw TransportError(TransportError::Code::unknown, "libcurl could not be initialised");
    }
    transfer.easy = easy.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    const auto fieldList = prepareHandle(easy.get(), request, transfer, acceptEncodings, errorBuffer);
    runTransfer(multi.get(), easy.get(), transfer, errorBuffer);
    return buildAnswer(easy.get(), transfer);
}

}  // namespace

HTTPAnswer HTTPTransport::data(const URLRequest& request, std::stop_token stop) {
    Transfer transfer;
    transfer.stop = std::move(stop);
    // Counted as the bytes arrive, after decompression: a small compressed answer cannot unpack
    // into more than the bound. A larger announced length is refused at the head.
    const std::int64_t limit = std::clamp<std::int64_t>(request.answerBounds().maxBytes, 0, maxDataBytes);
    transfer.maxBytes = limit;
    basekit::Bytes body;
    transfer.write = [&body, &transfer, limit](const char* data, std::size_t size) {
        if (!transfer.answerIsSuccess()) return transfer.keepErrorText(body, data, size);
        if (size > static_cast<std::size_t>(limit) - body.size()) {
            transfer.callbackError = std::make_exception_ptr(
                tooLarge(static_cast<std::int64_t>(body.size() + size), limit));
            return false;
        }
        const auto* bytes = reinterpret_cast<const std::byte*>(data);
        body.insert(body.end(), bytes, bytes + size);
        return true;
    };
    HTTPURLResponse response = perform(request, transfer, true);
    return HTTPAnswer{std::move(body), std::move(response)};
}

HTTPAnswer HTTPTransport::upload(const URLRequest& request, const std::filesystem::path& file, std::stop_token stop,
                                 ProgressHandler progress) {
    if (!ServerURL::isFetchable(request.url())) {
        throw APIError(APIError::Kind::invalidURL);
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    std::unique_ptr<std::FILE, FileCloser> input(error ? nullptr : std::fopen(file.c_str(), "rb"));
    if (!input) {
        throw TransportError(TransportError::Code::cannotOpenFile, file.string());
    }
    Transfer transfer;
    transfer.stop = std::move(stop);
    transfer.upload = input.get();
    transfer.progress = std::move(progress);
    transfer.progressCountsUpload = true;
    basekit::Bytes body;
    transfer.write = [&body, &transfer](const char* data, std::size_t length) {
        if (!transfer.answerIsSuccess()) return transfer.keepErrorText(body, data, length);
        if (body.size() < maximumUploadAnswer) {
            const auto* bytes = reinterpret_cast<const std::byte*>(data);
            body.insert(body.end(), bytes, bytes + std::min(length, maximumUploadAnswer - body.size()));
        }
        return true;
    };
    transfer.uploadSize = static_cast<curl_off_t>(size);
    HTTPURLResponse response = perform(request, transfer, false);
    return HTTPAnswer{std::move(body), std::move(response)};
}

HTTPURLResponse HTTPTransport::download(const URLRequest& request, const std::filesystem::path& destination,
                                        std::stop_token stop, ProgressHandler progress,
                                        std::optional<std::int64_t> maxBytes) {
    if (!ServerURL::isFetchable(request.url())) {
        throw APIError(APIError::Kind::invalidURL);
    }
    Transfer transfer;
    transfer.stop = std::move(stop);
    transfer.progress = std::move(progress);
    transfer.maxBytes = maxBytes;
    std::unique_ptr<std::FILE, FileCloser> output;
    bool opened = false;
    std::int64_t received = 0;
    basekit::Bytes errorBody;
    transfer.write = [&](const char* data, std::size_t size) {
        if (!transfer.answerIsSuccess()) return transfer.keepErrorText(errorBody, data, size);
        // An answer without a length (or with a false one) is stopped the moment it grows past the cap.
        received += static_cast<std::int64_t>(size);
        if (maxBytes && received > *maxBytes) {
            transfer.callbackError = std::make_exception_ptr(tooLarge(received, *maxBytes));
            return false;
        }
        if (!output) {
            output.reset(std::fopen(destination.c_str(), "wb"));
            opened = output != nullptr;
            if (!output) {
                return false;
            }
        }
        return std::fwrite(data, 1, size, output.get()) == size;
    };

    const auto discard = [&] {
        output.reset();
        if (opened) {
            std::error_code ignored;
            std::filesystem::remove(destination, ignored);
        }
    };
    HTTPURLResponse response;
    try {
        response = perform(request, transfer, false);
    } catch (...) {
        discard();
        throw;
    }
    if (response.statusCode < 200 || response.statusCode > 299) {
        discard();
        validateResponse(errorBody, &response);
    }
    if (!output) {
        // An empty body writes nothing, yet the download still produced a file.
        output.reset(std::fopen(destination.c_str(), "wb"));
        opened = output != nullptr;
    }
    const bool written = output && std::fflush(output.get()) == 0 && std::ferror(output.get()) == 0;
    std::FILE* file = output.release();
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (!written || !closed) {
        discard();
        throw TransportError(TransportError::Code::cannotWriteToFile, destination.string());
    }
    return response;
}

}  // namespace api
