/*
 * Moves a local file to temporary backend storage in two requests: the first registers a name and
 * yields an Attachment with two addresses, the second sends the bytes to presignedUrl. Callers get
 * publicUrl back, and only once the storage answer has passed validateResponse, since a failure
 * there throws.
 */
#include "API/clients/AttachmentsAPIClient.h"

#include <nlohmann/json.hpp>

#include "API/transport/APIParameterKey.h"
#include "API/clients/ClientSupport.h"
#include "API/models/Attachment.h"
#include "API/transport/ServerURL.h"
#include "BaseKit/Decoder.h"

namespace api::AttachmentsAPIClient {

namespace {

Attachment createAttachment(std::string_view filename, std::string_view token, std::stop_token stop) {
    URLRequest request = detail::request(APIEndpoint::tempAttachments(), "POST", {}, token);
    request.setJSONBody({{detail::key(APIParameterKey::filename), filename}});
    return detail::loadPayload<Attachment>(request, "attachment", std::move(stop));
}

std::string uploadToStorage(const std::filesystem::path& file, const Attachment& attachment, std::stop_token stop,
                            HTTPTransport::ProgressHandler progress) {
    // Built directly and not through detail::request, so the session token is not sent to the
    // storage host.
    URLRequest request(ServerURL::requireFetchable(attachment.presignedUrl), std::chrono::seconds(60));
    request.setHTTPMethod("PUT");
    const HTTPAnswer answer = HTTPTransport::upload(request, file, std::move(stop), std::move(progress));
    validateResponse(answer.data, &answer.response);
    return attachment.publicUrl;
}

}  // namespace

std::optional<std::string> uploadFile(const std::optional<std::filesystem::path>& from, std::string_view token,
                                      std::stop_token stop, HTTPTransport::ProgressHandler progress) {
    if (!from) {
        return std::nullopt;
    }
    const std::string filename = detail::lowercased(from->filename().string());
    // stop is copied here because the upload below still needs it; only that last use may move it.
    const Attachment attachment = createAttachment(filename, token, stop);
    return uploadToStorage(*from, attachment, std::move(stop), std::move(progress));
}

}  // namespace api::AttachmentsAPIClient
