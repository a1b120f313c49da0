/*
 * Adds the file endpoints to the test backend: uploads in the style of a storage service, and
 * pictures made on demand. An upload takes three steps that share an entry in state.uploads: a
 * signed-in user asks for an attachment, the client PUTs the bytes to the presigned address, and
 * the public address then serves them. The two picture routes store nothing; they check the key
 * against state.mediaKeys and derive the image from the key's hash. Answers from storage and
 * content delivery are written directly, since their errors are not in the API's JSON form.
 */
#include "tests/support/backend/BackendState.h"

#include "tests/support/backend/PngFixture.h"

namespace testsupport::detail {

namespace {

// Percent-encodes a file name for use as one part of a path, leaving only letters, digits and - .
// _ ~ as they are. "a b.png" becomes "a%20b.png": the space is 0x20, so its high half picks '2'
// and its low half '0'.
std::string encodePathSegment(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char is not allowed in isalnum and would index
    // outside hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Decodes the standard alphabet, with or without padding, and gives nullopt for any other
// character, including '=' in the middle. Empty input gives an empty string, not nullopt.
std::optional<std::string> base64Decode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    while (!text.empty() && text.back() == '=') {
        text.remove_suffix(1);
    }
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    // Each character adds 6 bits, and a byte is taken from the top as soon as 8 are waiting. For
    // "TWE=" the padding is gone already; T and W make 12 bits, giving 'M' with 4 left, and E
    // makes 10, giving 'a' with 2 left, which are dropped. Older bits shifted out of buffer do no
    // harm, as they were already written.
    for (char c : text) {
        const int v = value(c);
        if (v < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace

void registerMediaRoutes(BackendState& state) {
    state.jsonRoute("POST", "/api/v1/temp_attachments", [&state](const httplib::Request& request) {
        state.requireUser(request);
        const auto filename = textMember(bodyOf(request), "filename");
        const auto key = "att" + std::to_string(state.nextAttachment++);
        const auto signature = randomHex(12);
        // The entry starts without bytes, which marks an address that was handed out but not yet
        // filled. Only the presigned address carries the signature that the PUT route compares.
        state.uploads[key] = BackendState::Upload{filename, signature, std::nullopt};
        const auto address = state.origin() + "/storage/" + key + "/" + encodePathSegment(filename);
        return std::pair{201, json{{"attachment", json{{"public_url", address},
                                                       {"presigned_url", address + "?X-Signature=" + signature}}}}};
    });

    state.route("PUT", R"(/storage/([a-z0-9]+)/([^/]+))", [&state](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(state.mutex);
        const auto found = state.uploads.find(request.matches[1].str());
        // The key alone selects the entry; the file name in the path is not compared. The end()
        // test must come first, because the second half dereferences found.
        if (found == state.uploads.end() || request.get_param_value("X-Signature") != found->second.signature) {
            // What a storage service says about a bad signature: XML, not JSON.
            response.status = 403;
            response.set_content("<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code></Error>",
                                 "application/xml");
            return;
        }
        // A repeated PUT with the right signature replaces the earlier bytes.
        found->second.bytes = request.body;
        response.status = 200;
    });

    state.route("GET", R"(/storage/([a-z0-9]+)/([^/]+))", [&state](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(state.mutex);
        const auto found = state.uploads.find(request.matches[1].str());
        // This asks whether an upload has happened, not whether it has content: an empty file that
        // was uploaded is served with 200.
        if (found == state.uploads.end() || !found->second.bytes) {
            response.status = 404;
            response.set_content("<?xml version=\"1.0\"?><Error><Code>NoSuchKey</Code></Error>", "application/xml");
            return;
        }
        response.set_content(*found->second.bytes, "application/octet-stream");
    });

    // Content delivery: the path is base64 of {"bucket", "key", optional "edits": {"resize": ...}}.
    state.route("GET", R"(/cdn/(.+))", [&state](const httplib::Request& request, httplib::Response& response) {
        const auto decoded = base64Decode(request.matches[1].str());
        // With exceptions switched off, text that is not JSON gives a discarded value. That is no
        // object, just like the null used when decoding fails, so both end in the 400 below.
        const json order = decoded ? json::parse(*decoded, nullptr, false) : json();
        if (!order.is_object() || order.value("bucket", std::string()) != state.options.bucketName ||
            !order.contains("key") || !order["key"].is_string()) {
            response.status = 400;
            response.set_content(R"({"message":"Bad request"})", "application/json");
            return;
        }
        const auto key = order["key"].get<std::string>();
        {
            // The lock covers just the lookup, so other requests need not wait while the picture
            // is made.
            std::lock_guard lock(state.mutex);
            if (!state.mediaKeys.contains(key)) {
                response.status = 404;
                response.set_content(R"({"message":"The specified key does not exist."})", "application/json");
                return;
            }
        }
        // The size of the picture when the order asks for no edits.
        std::int64_t width = 640;
        std::int64_t height = 360;
        if (order.contains("edits")) {
            const auto resize = order["edits"].value("resize", json::object());
            width = resize.value("width", std::int64_t{0});
            height = resize.value("height", std::int64_t{0});
            // Missing sizes were read as 0, so edits without a complete resize end here as well.
            // The range also has to hold before the narrowing casts below: 4096 passes, 4097 does
            // not.
            if (width < 1 || height < 1 || width > 4096 || height > 4096 || resize.value("fit", "") != "cover") {
                response.status = 400;
                response.set_content(R"({"message":"Bad resize"})", "application/json");
                return;
            }
        }
        // The three lowest bytes of the hash are handed to the picture, so one key gives the same
        // values at every size during a run, and different keys usually differ. A hash ending in
        // 0xA1B2C3 gives 0xC3, 0xB2 and 0xA1.
        const auto hash = std::hash<std::string>{}(key);
        response.set_content(PngFixture::solid(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                               static_cast<std::uint8_t>(hash), static_cast<std::uint8_t>(hash >> 8),
                                               static_cast<std::uint8_t>(hash >> 16)),
                             "image/png");
    });

    // Serves the same keys as the route above under a plain path, at a fixed size and with the
    // same three hash bytes, but answers an unknown key with plain text.
    state.route("GET", R"(/files/media/(.+))", [&state](const httplib::Request& request, httplib::Response& response) {
        const auto key = request.matches[1].str();
        bool known = false;
        {
            std::lock_guard lock(state.mutex);
            known = state.mediaKeys.contains(key);
        }
        if (!known) {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        const auto hash = std::hash<std::string>{}(key);
        response.set_content(PngFixture::solid(64, 36, static_cast<std::uint8_t>(hash),
                                               static_cast<std::uint8_t>(hash >> 8),
                                               static_cast<std::uint8_t>(hash >> 16)),
                             "image/png");
    });
}

}  // namespace testsupport::detail
