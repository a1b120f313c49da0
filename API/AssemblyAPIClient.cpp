/*
 * Creates remote subtitles jobs and reads them back by id. Both calls build a request with
 * clientSupport::request and hand it to clientSupport::loadPayload, naming "subtitles_job" as the
 * payload to decode.
 */
#include "API/AssemblyAPIClient.h"

#include <nlohmann/json.hpp>

#include "API/APIParameterKey.h"
#include "API/ClientSupport.h"

namespace AssemblyAPIClient {

SubtitlesJobRemote loadSubtitlesJobs(std::string_view token, std::int64_t id, std::stop_token stop) {
    return clientSupport::loadPayload<SubtitlesJobRemote>(
        clientSupport::request(APIEndpoint::subtitlesJob(id), "GET", {}, token), "subtitles_job", std::move(stop));
}

SubtitlesJobRemote uploadSubtitlesJobs(std::string_view token, std::string_view audioUrl, std::string_view languageCode,
                                       std::string_view assemblyType, bool transcribeByWord, std::stop_token stop) {
    URLRequest request = clientSupport::request(APIEndpoint::subtitlesJobs(), "POST", {}, token);
    // Each inner pair starts with a string, which is what makes nlohmann/json build an object here
    // and not an array of arrays.
    request.setJSONBody({{std::string(rawValue(APIParameterKey::audioUrl)), audioUrl},
                         {std::string(rawValue(APIParameterKey::languageCode)), languageCode},
                         {std::string(rawValue(APIParameterKey::assemblyType)), assemblyType},
                         {std::string(rawValue(APIParameterKey::transcribeByWord)), transcribeByWord}});
    return clientSupport::loadPayload<SubtitlesJobRemote>(request, "subtitles_job", std::move(stop));
}

}  // namespace AssemblyAPIClient
