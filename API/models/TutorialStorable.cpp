/*
 * Reads a tutorial from a JSON object, each text falling back to empty and the id to 0. An id of 0
 * can therefore mean either a missing id or a 0 that was sent.
 */
#include "API/models/TutorialStorable.h"

namespace api {

TutorialStorable TutorialStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    TutorialStorable tutorial;
    tutorial.id = container.decodeSafely<std::int64_t>("id").value_or(0);
    tutorial.name = container.decodeSafely<std::string>("name").value_or("");
    tutorial.shortDescription = container.decodeSafely<std::string>("short_description").value_or("");
    tutorial.tutorialDescription = container.decodeSafely<std::string>("description").value_or("");
    tutorial.videoURL = container.decodeSafely<std::string>("video_url").value_or("");
    return tutorial;
}

}  // namespace api
