#pragma once

namespace basekit {

// How a decoder reads a date member.
enum class DateDecodingStrategy {
    deferredToDate,         // a number: seconds since 2001-01-01T00:00:00Z (the platform default)
    secondsSince1970,       // a number: seconds since the Unix epoch
    millisecondsSince1970,  // a number: milliseconds since the Unix epoch
    iso8601,                // a text: strict ISO 8601 date-time with zone, no fractional seconds
};

}  // namespace basekit
