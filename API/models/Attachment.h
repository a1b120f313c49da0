#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"

namespace api {

// A temporary attachment as the backend answers it (payload "attachment"): where the file will be
// readable, and the address its bytes are to be sent to. Both members are required.
struct Attachment {
    std::string publicUrl;
    std::string presignedUrl;

    static Attachment decode(const basekit::Decoder& decoder) {
        const auto container = decoder.container();
        return Attachment{container.decode<std::string>("public_url"), container.decode<std::string>("presigned_url")};
    }

    // The same two members, in this order. Nothing sends it.
    nlohmann::ordered_json encode() const {
        nlohmann::ordered_json json;
        json["public_url"] = publicUrl;
        json["presigned_url"] = presignedUrl;
        return json;
    }

    friend bool operator==(const Attachment&, const Attachment&) = default;
};

}  // namespace api
