/*
 * Builds the reader's four refusals, each pairing a kind and, where one is known, a line with an
 * English sentence handed to the base class; equality ignores that sentence.
 */
#include "Modules/Captions/Core/SubtitlesCodingError.h"

#include <string>

namespace captions {

SubtitlesCodingError::SubtitlesCodingError(Kind kind, std::optional<std::int64_t> line, std::string description)
    : LocalizedError(std::move(description)), kind_(kind), line_(line) {}

SubtitlesCodingError SubtitlesCodingError::invalidPosition(std::int64_t lineNumber) {
    // decode has already added 1, so the number is stored and printed unchanged.
    return {Kind::invalidPosition, lineNumber,
            "The captions could not be read: line " + std::to_string(lineNumber) + " should hold a cue number."};
}

SubtitlesCodingError SubtitlesCodingError::invalidTime(std::int64_t lineIndex) {
    return {Kind::invalidTime, lineIndex,
            "The captions could not be read: line " + std::to_string(lineIndex + 1) +
                " should hold one time range such as 00:00:01,000 --> 00:00:02,500, ending no earlier than it starts."};
}

SubtitlesCodingError SubtitlesCodingError::invalidEncoding() {
    return {Kind::invalidEncoding, std::nullopt, "The captions could not be read: the file is not UTF-8 text."};
}

SubtitlesCodingError SubtitlesCodingError::invalidFile() {
    // A cue numbered -1 ends here: it parses as an index but equals decode's marker for no
    // position, noticed only when the cue is finished.
    return {Kind::invalidFile, std::nullopt, "The captions could not be read: a cue has no usable number."};
}

}  // namespace captions
