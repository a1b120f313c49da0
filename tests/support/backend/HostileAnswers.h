#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

// Answers of a hostile backend, made to measure, for tests and benchmarks of the client's bounds.

// The content type to serve a large hostile JSON answer with: the client decodes it all the same,
// and the backend does not compress it first (compressing megabytes takes the test backend longer
// than the client's idle time-out under the sanitizers).
inline constexpr const char* hostileContentType = "application/octet-stream";

// One public plugin record as the catalog sends it (about 720 bytes), numbered `id`.
inline std::string hostilePluginRecord(std::size_t id) {
    const std::string n = std::to_string(id);
    return R"({"item_type":"plugin","id":)" + n + R"(,"name":"Plugin )" + n +
           R"(","description":"A title that tears itself apart on every beat, again and again.",)"
           R"("types":[{"id":1,"name":"title"}],"short_description":"Digital glitch title",)"
           R"("description_title":"Glitch your words","description_video_url":"https://videos.example.com/p)" + n +
           R"(.mp4","user_guide_url":"https://help.example.com/p)" + n +
           R"(","tutorial":{"id":)" + n + R"(,"name":"Basics","short_description":"Five minutes to the first glitch",)"
           R"("description":"Drop the title on the timeline, then pick a colour.","video_url":"https://videos.example.com/t)" + n +
           R"(.mp4"},"image":{"id":)" + n + R"(,"media_url":"https://tessaloom-test-media.s3.amazonaws.com/plugins/)" + n +
           R"(/cover.png","media_type":"image","cover":true},"preview_sections_title":"See it in action",)"
           R"("compatibility_info":"Final Cut Pro 10.6 or later"})";
}

// A "sections" answer of `sections` sections holding `pluginsPerSection` plugin records each,
// whatever page size and items limit were asked for.
inline std::string hostileSectionsBody(std::size_t sections, std::size_t pluginsPerSection) {
    std::string body = R"({"sections":[)";
    std::size_t id = 1;
    for (std::size_t s = 0; s < sections; ++s) {
        if (s > 0) body += ',';
        body += R"({"id":)" + std::to_string(s + 1) + R"(,"name":"Section )" + std::to_string(s + 1) +
                R"(","items_type":"plugins","view_type":"carousel","items_count":)" + std::to_string(pluginsPerSection) +
                R"(,"items":[)";
        for (std::size_t p = 0; p < pluginsPerSection; ++p, ++id) {
            if (p > 0) body += ',';
            body += hostilePluginRecord(id);
        }
        body += "]}";
    }
    body += "]}";
    return body;
}

}  // namespace testsupport

namespace testsupport {

// A PNG file of a few dozen bytes whose header claims `width` × `height` pixels: a picture that
// asks its reader for far more memory than any picture should (Qt's readers refuse it).
inline std::string hostileOversizedPng(std::uint32_t width, std::uint32_t height) {
    const auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (const unsigned char byte : bytes) {
            c ^= byte;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto big = [](std::string& out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
    };
    const auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        big(out, static_cast<std::uint32_t>(data.size()));
        const std::string typed = std::string(type, 4) + data;
        out += typed;
        big(out, crc(typed));
    };
    std::string header;
    big(header, width);
    big(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));  // an empty deflate stream
    chunk(png, "IEND", {});
    return png;
}

}  // namespace testsupport
