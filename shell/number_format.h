// The two number forms the game composes into its texts: the general float form of prices
// and sale values ("130", "12.5") and the one-decimal listing price ("156", ".5", empty for zero).
// Both first round a float to the seven significant digits it carries, so 130 x 1.2 in single
// precision reads 156 rather than 156.0000061.
#pragma once

#include <string>

namespace NumberFormat {

// Up to seven significant digits, no trailing zeros; the exponent form ("1E+07") only where the
// fixed form would need more digits than that or more than four leading zeros.
std::string FormatGeneral(float value);

// At most one decimal digit (half away from zero), no trailing zero, no zero before the point,
// and the empty text for a value that rounds to zero.
std::string FormatOneDecimal(float value);

}  // namespace NumberFormat
