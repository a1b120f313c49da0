#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaloom {

// Turns a download's received bytes into the progress steps worth reporting: 0.0 before the first
// byte, then each new tenth, where the step after r of e bytes is round(10·r/e)/10 with halves
// rounded away from zero (0.1 from 5 % on, 1.0 from 95 % on). A chunk reports exactly the steps the
// same bytes would have reported one at a time, so the chunking of the transfer never changes what
// reaches the store: at most eleven reports, in increasing order, never above 1.0 (a body longer
// than announced stays at 1.0). Without a usable length (none announced, or 0) the steps mean
// nothing: 0.0 is reported, then nothing more.
//
// The arithmetic is exact (integers), so 0.1 comes at byte 50 of 1,000, never at 49 or 51 by a
// floating-point accident.
class ProgressStepper {
public:
    // `expectedLength` as the transport reports it: -1 when none was announced.
    explicit ProgressStepper(std::int64_t expectedLength);

    // The report before the first byte: 0.0, once; empty on later calls.
    std::vector<double> start();

    // Counts `bytes` more received bytes and returns the new steps they reach (those the byte-by-byte
    // rule would report, in order).
    std::vector<double> advance(std::uint64_t bytes);

    // The step as the standard output line shows it: "0.0", "0.1", ..., "1.0".
    static std::string text(double step);

private:
    // The tenth reached after `received` bytes (0 to 10).
    int tenthAt(std::uint64_t received) const;

    std::uint64_t expected_ = 0;
    std::uint64_t received_ = 0;
    int lastTenth_ = 0;
    bool started_ = false;
};

}  // namespace tessaloom
