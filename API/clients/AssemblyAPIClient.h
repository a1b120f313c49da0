#pragma once

#include <cstdint>
#include <stop_token>
#include <string_view>

#include "API/models/SubtitlesJobRemote.h"

// Remote transcription jobs: create one for an uploaded file's public address, and read it again by
// its id until it names its cue file (or reports an error). Blocking; run on the task pool.
namespace api::AssemblyAPIClient {

SubtitlesJobRemote loadSubtitlesJobs(std::string_view token, std::int64_t id, std::stop_token stop);
// `assemblyType` is sent unchanged ("best" or "nano"); `transcribeByWord` as JSON true or false.
SubtitlesJobRemote uploadSubtitlesJobs(std::string_view token, std::string_view audioUrl, std::string_view languageCode,
                                       std::string_view assemblyType, bool transcribeByWord, std::stop_token stop);

}  // namespace api::AssemblyAPIClient
