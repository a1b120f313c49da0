#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "API/models/Media.h"
#include "BaseKit/Decoder.h"

namespace api {

// A remote transcription job, as the backend returns it. `id`, `languageCode`, `assemblyType`,
// `transcribeByWord` and `retryCount` are required (the first that fails ends the decoding with its
// error); every optional member is absent when missing, null, of another type or, for `status`, a
// text that is none of the three statuses ("queued" included).
struct SubtitlesJobRemote {
    enum class Status { processing, completed, error };
    enum class AssemblyType { best, nano };

    std::int64_t id = 0;
    std::optional<std::string> uid;
    std::optional<std::string> audioURL;
    std::string languageCode;
    std::optional<Status> status;
    AssemblyType assemblyType = AssemblyType::best;
    std::optional<std::string> errorMessage;
    bool transcribeByWord = false;
    std::int64_t retryCount = 0;
    std::optional<std::string> processedURL;
    std::optional<Media> subtitlesFile;

    static SubtitlesJobRemote decode(const basekit::Decoder& decoder);
    // All eleven members in declaration order, an absent one as null and the enumerations as text.
    nlohmann::ordered_json encode() const;
};

std::string_view rawValue(SubtitlesJobRemote::Status status);
std::string_view rawValue(SubtitlesJobRemote::AssemblyType type);

}  // namespace api

template <>
struct basekit::Decoding<api::SubtitlesJobRemote::Status> {
    static api::SubtitlesJobRemote::Status decode(const basekit::Decoder& decoder);
};

template <>
struct basekit::Decoding<api::SubtitlesJobRemote::AssemblyType> {
    static api::SubtitlesJobRemote::AssemblyType decode(const basekit::Decoder& decoder);
};
