/*
 * Carries a plugin's tutorial from the backend's record or from stored JSON into one plain value,
 * and gives its log text and hash. Both builders fill the members by position, so their order must
 * follow the declaration in the struct.
 */
#include "Code/Common/Models/Tutorial.h"

#include "BaseKit/Hashing.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

Tutorial Tutorial::fromStorable(const api::TutorialStorable& storable) {
    // Four of the five members are strings, so swapping two of them would still compile and put
    // texts in the wrong place.
    return {storable.id, storable.name, storable.shortDescription, storable.tutorialDescription, storable.videoURL};
}

std::string Tutorial::description() const {
    return unaflow::RecordDescription("Tutorial")
        .field("id", id)
        .field("name", name)
        .field("shortDescription", shortDescription)
        .field("tutorialDescription", tutorialDescription)
        .field("videoURL", videoURL)
        .str();
}

Tutorial Tutorial::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    return {container.decode<std::int64_t>("id"), container.decode<std::string>("name"),
            container.decode<std::string>("shortDescription"), container.decode<std::string>("tutorialDescription"),
            container.decode<std::string>("videoURL")};
}

}  // namespace tessaloom

std::size_t std::hash<tessaloom::Tutorial>::operator()(const tessaloom::Tutorial& tutorial) const noexcept {
    std::size_t seed = 0;
    // Takes in the same five members that equality compares.
    basekit::hashInto(seed, tutorial.id);
    basekit::hashInto(seed, tutorial.name);
    basekit::hashInto(seed, tutorial.shortDescription);
    basekit::hashInto(seed, tutorial.tutorialDescription);
    basekit::hashInto(seed, tutorial.videoURL);
    return seed;
}
