#pragma once

#include <cstdint>
#include <optional>

#include "UnaflowCore/errors/LocalizedError.h"

namespace captions {

// Why SRT text could not be read. invalidPosition carries the offending line's number counted from
// 1, invalidTime the line's index counted from 0 (both as the reader has always reported them; the
// description names the line from 1 for people). invalidEncoding is raised only by the file-reading
// step, for bytes that are not UTF-8; invalidFile when a cue ends without a usable number.
class SubtitlesCodingError : public unaflow::LocalizedError {
public:
    enum class Kind { invalidPosition, invalidTime, invalidEncoding, invalidFile };

    static SubtitlesCodingError invalidPosition(std::int64_t lineNumber);
    static SubtitlesCodingError invalidTime(std::int64_t lineIndex);
    static SubtitlesCodingError invalidEncoding();
    static SubtitlesCodingError invalidFile();

    Kind kind() const { return kind_; }
    // The line reference of invalidPosition and invalidTime; nothing for the other two.
    std::optional<std::int64_t> line() const { return line_; }

    friend bool operator==(const SubtitlesCodingError& a, const SubtitlesCodingError& b) {
        return a.kind_ == b.kind_ && a.line_ == b.line_;
    }

private:
    SubtitlesCodingError(Kind kind, std::optional<std::int64_t> line, std::string description);

    Kind kind_;
    std::optional<std::int64_t> line_;
};

}  // namespace captions
