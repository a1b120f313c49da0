#pragma once

namespace unaflow {

// The failure type of a stream that cannot fail. No value of it can be made, so a
// `std::optional<Never>` completion is always "finished".
struct Never {
    Never() = delete;
};

}  // namespace unaflow
