#include "API/transport/AnswerBounds.h"

#include <algorithm>
#include <optional>

#include "BaseKit/JSONSerialization.h"

namespace api {

namespace {

std::size_t clampedItems(std::int64_t count) {
    return static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(AnswerBounds::maxListItems)));
}

// What the parser knows of one open container: arrays count their elements against their bound,
// objects remember the member being read (it names the lists inside).
struct OpenContainer {
    bool isArray = false;
    std::size_t count = 0;
    std::size_t bound = 0;
    std::string key;
};

}  // namespace

AnswerBounds AnswerBounds::page(std::int64_t perPage, std::vector<std::pair<std::string, std::int64_t>> nested) {
    AnswerBounds bounds;
    bounds.payloadItems = clampedItems(perPage);
    for (auto& [name, count] : nested) bounds.nestedItems.emplace_back(std::move(name), clampedItems(count));
    return bounds;
}

std::optional<nlohmann::ordered_json> parseBoundedAnswer(std::string_view text, std::string_view payloadKey,
                                                         const AnswerBounds& bounds, std::size_t& dropped) {
    dropped = 0;
    if (!basekit::JSONSerialization::withinDepthLimit(text)) return std::nullopt;
    // Indexed by the parser's depth: the container opened with `depth` containers around it. The
    // parser reports the start of every container, even inside one being skipped, but not always
    // its end, so elements are counted as they start.
    std::vector<OpenContainer> open;
    const auto boundOfList = [&](std::size_t depth) -> std::size_t {
        if (depth == 0) return payloadKey.empty() ? bounds.payloadItems : AnswerBounds::maxListItems;
        const OpenContainer& parent = open[depth - 1];
        if (parent.isArray) return AnswerBounds::maxListItems;
        if (depth == 1) return !payloadKey.empty() && parent.key == payloadKey ? bounds.payloadItems : AnswerBounds::maxListItems;
        for (const auto& [name, bound] : bounds.nestedItems) {
            if (name == parent.key) return bound;
        }
        return AnswerBounds::maxListItems;
    };
    // False for an element past its list's bound: the parser then skips it.
    const auto keepElement = [&](std::size_t depth) {
        if (depth == 0 || depth > open.size()) return true;
        OpenContainer& parent = open[depth - 1];
        if (!parent.isArray) return true;
        if (++parent.count <= parent.bound) return true;
        ++dropped;
        return false;
    };
    const nlohmann::ordered_json::parser_callback_t callback = [&](int depthValue, nlohmann::ordered_json::parse_event_t event,
                                                                   nlohmann::ordered_json& parsed) {
        const auto depth = static_cast<std::size_t>(std::max(depthValue, 0));
        using Event = nlohmann::ordered_json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start: {
                const bool keep = keepElement(depth);
                if (open.size() < depth + 1) open.resize(depth + 1);
                OpenContainer& opened = open[depth];
                opened = OpenContainer{event == Event::array_start, 0, 0, {}};
                if (opened.isArray) opened.bound = boundOfList(depth);
                return keep;
            }
            case Event::key:
                if (depth >= 1 && depth <= open.size() && parsed.is_string()) open[depth - 1].key = parsed.get<std::string>();
                return true;
            case Event::value:
                return keepElement(depth);
            case Event::object_end:
            case Event::array_end:
                return true;
        }
        return true;
    };
    auto document = nlohmann::ordered_json::parse(text, callback, /*allow_exceptions=*/false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

}  // namespace api
