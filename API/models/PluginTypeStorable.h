#pragma once

#include <cstdint>
#include <string>

#include "BaseKit/Decoder.h"

namespace api {

// One type of a plugin ("title", "effect", "transition"). Read leniently.
struct PluginTypeStorable {
    std::int64_t id = 0;
    std::string name;

    static PluginTypeStorable decode(const basekit::Decoder& decoder);

    bool operator==(const PluginTypeStorable&) const = default;
};

}  // namespace api
