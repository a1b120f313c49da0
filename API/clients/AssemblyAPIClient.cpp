/*
 * Starts a remote transcription job from an audio address and re-reads it by id through the shared
 * detail helpers. Either call returns the job as the backend reports it at that moment; nothing
 * here loops, so a caller wanting the finished job calls loadSubtitlesJobs again.
 */
#include "API/clients/AssemblyAPIClient.h"

#include <nlohmann/json.hpp>

#include "API/transport/APIParameterKey.h"
#include "API/clients/ClientSupport.h"

namespace api::AssemblyAPIClient {

SubtitlesJobRemote loadSubtitlesJobs(std::string_view token, std::int64_t id, std::stop_token stop) {
    return detail::loadPayload<SubtitlesJobRemote>(
        detail::request(APIEndpoint::subtitlesJob(id), "GET", {}, token), "subtitles_job", std::move(stop));
}

SubtitlesJobRemote uploadSubtitlesJobs(std::string_view token, std::string_view audioUrl, std::string_view languageCode,
                                       std::string_view assemblyType, bool transcribeByWord, std::stop_token stop) {
    URLRequest request = detail::request(APIEndpoint::subtitlesJobs(), "POST", {}, token);
    // The token travels in the Authorization field set by detail::request, so it has no entry in
    // this body.
    request.setJSONBody({{detail::key(APIParameterKey::audioUrl), audioUrl},
                         {detail::key(APIParameterKey::languageCode), languageCode},
                         {detail::key(APIParameterKey::assemblyType), assemblyType},
                         {detail::key(APIParameterKey::transcribeByWord), transcribeByWord}});
    return detail::loadPayload<SubtitlesJobRemote>(request, "subtitles_job", std::move(stop));
}

}  // namespace api::AssemblyAPIClient
