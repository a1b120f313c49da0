/*
 * Adds one to the number line of the cues in a text whose numbering starts at 0. The text is split
 * on blank lines, successor parses each block's first line, and the result is rebuilt block by
 * block, a block without a usable number being copied as it is. The pieces are views into the
 * caller's text, so nothing is copied before the result is put together.
 */
#include "Modules/GenerateCaptions/RenumberCues.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tessaloom {
namespace {

// Two separators in a row give an empty piece, and a trailing one gives an empty last piece. The
// separator must not be empty, or start would never move on.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto found = text.find(separator, start);
        if (found == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
}

// An optional sign and decimal digits, nothing else; absent when it is no such number or does not
// fit, or when one more would not fit.
std::optional<std::int64_t> successor(std::string_view line) {
    // std::from_chars takes a minus sign but no plus, so the plus is dropped here: "+5" gives 6.
    if (!line.empty() && line.front() == '+') {
        line.remove_prefix(1);
        if (!line.empty() && line.front() == '-') return std::nullopt;  // one sign at most
    }
    if (line.empty() || line == "-") return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
    if (value == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    return value + 1;
}

}  // namespace

std::string renumberCues(std::string_view text) {
    std::vector<std::string_view> blocks;
    for (const auto block : split(text, "\n\n")) {
        if (!block.empty()) blocks.push_back(block);
    }
    if (blocks.empty() || !blocks.front().starts_with("0\n")) return std::string(text);

    std::string result;
    // One spare byte a block covers a number that grows by a digit, as from 9 to 10.
    result.reserve(text.size() + blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (b > 0) result += "\n\n";
        const auto block = blocks[b];
        const auto lineEnd = block.find('\n');
        const auto first = block.substr(0, lineEnd);
        const auto next = first.empty() ? std::nullopt : successor(first);
        if (!next) {
            result += block;
            continue;
        }
        result += std::to_string(*next);
        if (lineEnd != std::string_view::npos) result += block.substr(lineEnd);
    }
    return result;
}

}  // namespace tessaloom
