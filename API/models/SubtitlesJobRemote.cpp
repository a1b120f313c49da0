/*
 * Converts a transcription job from JSON and back. Decoding mixes throwing reads for required
 * members with safe reads for optional ones, and the enumerations go through the Decoding
 * specializations at the end. Encoding uses the rawValue functions for the same texts, so a status
 * or assembly type keeps its spelling in both directions.
 */
#include "API/models/SubtitlesJobRemote.h"

#include <nlohmann/json.hpp>

namespace api {

std::string_view rawValue(SubtitlesJobRemote::Status status) {
    switch (status) {
        case SubtitlesJobRemote::Status::processing: return "processing";
        case SubtitlesJobRemote::Status::completed: return "completed";
        case SubtitlesJobRemote::Status::error: return "error";
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

std::string_view rawValue(SubtitlesJobRemote::AssemblyType type) {
    // Everything but best is written as "nano", so a further enumerator would need its own branch
    // here.
    return type == SubtitlesJobRemote::AssemblyType::best ? "best" : "nano";
}

SubtitlesJobRemote SubtitlesJobRemote::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    SubtitlesJobRemote job;
    job.id = container.decode<std::int64_t>("id");
    job.uid = container.decodeSafely<std::string>("uid");
    job.audioURL = container.decodeSafely<std::string>("audio_url");
    job.languageCode = container.decode<std::string>("language_code");
    // A status text the specialization rejects is absorbed here and leaves the member absent,
    // whereas a rejected assembly type below ends the whole decoding.
    job.status = container.decodeSafely<Status>("status");
    job.assemblyType = container.decode<AssemblyType>("assembly_type");
    job.errorMessage = container.decodeSafely<std::string>("error_message");
    job.transcribeByWord = container.decode<bool>("transcribe_by_word");
    job.retryCount = container.decode<std::int64_t>("retry_count");
    job.processedURL = container.decodeSafely<std::string>("processed_url");
    job.subtitlesFile = container.decodeSafely<Media>("subtitles_file");
    return job;
}

nlohmann::ordered_json SubtitlesJobRemote::encode() const {
    const auto optionalText = [](const std::optional<std::string>& text) {
        // Both branches build a JSON value because the conditional operator needs one common type.
        return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
    };
    // Stays null unless a file is present, so the key is still written.
    nlohmann::ordered_json file = nullptr;
    if (subtitlesFile) {
        file = {{"id", subtitlesFile->id},
                {"media_url", subtitlesFile->mediaUrl},
                {"signed_url", subtitlesFile->signedUrl},
                {"media_type", subtitlesFile->mediaType},
                {"cover", subtitlesFile->cover}};
    }
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, and
    // ordered_json keeps the pairs in the order written.
    return {{"id", id},
            {"uid", optionalText(uid)},
            {"audio_url", optionalText(audioURL)},
            {"language_code", languageCode},
            {"status", status ? nlohmann::ordered_json(std::string(rawValue(*status))) : nlohmann::ordered_json(nullptr)},
            {"assembly_type", std::string(rawValue(assemblyType))},
            {"error_message", optionalText(errorMessage)},
            {"transcribe_by_word", transcribeByWord},
            {"retry_count", retryCount},
            {"processed_url", optionalText(processedURL)},
            {"subtitles_file", file}};
}

}  // namespace api

api::SubtitlesJobRemote::Status basekit::Decoding<api::SubtitlesJobRemote::Status>::decode(const basekit::Decoder& decoder) {
    const auto text = decoder.decode<std::string>();
    // Compares with rawValue instead of repeating the texts; a new status must be added to this
    // list as well as to rawValue, or its text is rejected.
    for (const auto status : {api::SubtitlesJobRemote::Status::processing, api::SubtitlesJobRemote::Status::completed,
                              api::SubtitlesJobRemote::Status::error}) {
        if (text == api::rawValue(status)) return status;
    }
    throw decoder.corrupted("Cannot initialize Status from invalid String value " + text);
}

api::SubtitlesJobRemote::AssemblyType basekit::Decoding<api::SubtitlesJobRemote::AssemblyType>::decode(
    const basekit::Decoder& decoder) {
    const auto text = decoder.decode<std::string>();
    if (text == "best") return api::SubtitlesJobRemote::AssemblyType::best;
    if (text == "nano") return api::SubtitlesJobRemote::AssemblyType::nano;
    // The message carries the rejected text, so "Best" with a capital letter is reported as it
    // arrived.
    throw decoder.corrupted("Cannot initialize AssemblyType from invalid String value " + text);
}
