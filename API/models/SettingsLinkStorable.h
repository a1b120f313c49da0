#pragma once

#include <cstdint>
#include <string>

#include "BaseKit/Decoder.h"

namespace api {

// A link of the information screen. Read leniently. `body` is the address to open; check it with
// ServerURL::isBrowsable before handing it to a browser.
struct SettingsLinkStorable {
    std::int64_t id = 0;
    std::string name;
    std::string body;

    static SettingsLinkStorable decode(const basekit::Decoder& decoder);

    bool operator==(const SettingsLinkStorable&) const = default;
};

}  // namespace api
