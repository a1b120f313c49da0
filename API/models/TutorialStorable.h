#pragma once

#include <cstdint>
#include <string>

#include "BaseKit/Decoder.h"

namespace api {

// The tutorial of a plugin. Read leniently: any object, even an empty one, is a tutorial.
struct TutorialStorable {
    std::int64_t id = 0;
    std::string name;
    std::string shortDescription;
    std::string tutorialDescription;  // JSON "description"
    std::string videoURL;

    static TutorialStorable decode(const basekit::Decoder& decoder);

    bool operator==(const TutorialStorable&) const = default;
};

}  // namespace api
