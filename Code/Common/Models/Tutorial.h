#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "API/models/TutorialStorable.h"
#include "BaseKit/Decoder.h"

namespace tessaloom {

// The tutorial of a plugin: a title, two texts and a video link.
struct Tutorial {
    std::int64_t id = 0;
    std::string name;
    std::string shortDescription;
    std::string tutorialDescription;
    std::string videoURL;

    static Tutorial fromStorable(const api::TutorialStorable& storable);

    std::string description() const;
    friend bool operator==(const Tutorial&, const Tutorial&) = default;

    // Stored inside a stored plugin: "id" is a bare integer and every key is required, so the form
    // must stay readable across versions.
    template <class BasicJson>
    friend void to_json(BasicJson& json, const Tutorial& tutorial) {
        json = BasicJson::object();
        json["id"] = tutorial.id;
        json["name"] = tutorial.name;
        json["shortDescription"] = tutorial.shortDescription;
        json["tutorialDescription"] = tutorial.tutorialDescription;
        json["videoURL"] = tutorial.videoURL;
    }
    static Tutorial decode(const basekit::Decoder& decoder);
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::Tutorial> {
    std::size_t operator()(const tessaloom::Tutorial& tutorial) const noexcept;
};
