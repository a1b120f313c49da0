#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace api {

// How much of a backend answer is taken in. A backend that misbehaves (or a front between it and
// us) can answer a page of 25 with 69,000 records; whatever it sends, the bytes read and the items
// kept stay within these bounds, checked as the answer arrives and as it is parsed, before anything
// is decoded, shown or stored.
struct AnswerBounds {
    // The most bytes a backend answer may hold; a longer one fails with TransportError's
    // dataLengthExceedsMaximum before the rest of it is read. Backend answers are lists of at most a
    // few hundred records, well under a megabyte.
    static constexpr std::int64_t maxBackendAnswerBytes = std::int64_t{16} << 20;
    // The most elements kept of any list in a backend answer that names no tighter bound.
    static constexpr std::size_t maxListItems = 1000;

    std::int64_t maxBytes = maxBackendAnswerBytes;
    // The elements kept of the payload list (the member the answer is unwrapped by, or the whole
    // body when it is a list): the page size for a page.
    std::size_t payloadItems = maxListItems;
    // The elements kept of a list under one of these member names inside the payload (a section's
    // first items, for example).
    std::vector<std::pair<std::string, std::size_t>> nestedItems;

    // Bounds for a page of `perPage` records (clamped to 0…maxListItems).
    static AnswerBounds page(std::int64_t perPage, std::vector<std::pair<std::string, std::int64_t>> nested = {});

    friend bool operator==(const AnswerBounds&, const AnswerBounds&) = default;
};

// A JSON answer parsed within `bounds`: the elements of a list past its bound are skipped as they
// are read (never built), and counted in `dropped`. Nothing when the text is not JSON or nests too
// deeply. `payloadKey` is the member of the root object that holds the payload, or empty when the
// body is the payload itself.
std::optional<nlohmann::ordered_json> parseBoundedAnswer(std::string_view text, std::string_view payloadKey,
                                                         const AnswerBounds& bounds, std::size_t& dropped);

}  // namespace api
