#pragma once

#include <string>

namespace basekit {

// Numbers as files and links write them (FCPXML, colour strings, map links). Both are independent
// of the process locale (Qt sets the C locale from the environment, which would turn points into
// commas).

// The shortest decimal text that reads back as the same double. Magnitudes from 1e-4 up to (not
// including) 1e16, and zero, are written plainly with at least one digit after the point (50 gives
// "50.0", 0.25 "0.25", 100000 "100000.0", -0 "-0.0"); smaller and larger ones in exponent form
// ("1e-05", "1e+16"). Not-a-number and the infinities give "nan", "inf" and "-inf".
std::string shortestDecimalText(double value);

// Exactly two digits after the point, correctly rounded from the double's exact value, as C's
// "%.2f" prints it in the "C" locale (1.5 gives "1.50", 0.125 "0.12", -0 "-0.00").
std::string twoDecimalsText(double value);

}  // namespace basekit
