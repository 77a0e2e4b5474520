// Text to number and number to text for floating point, the same on every toolchain and in every
// locale: decimal text with a '.' point, parsed correctly rounded, and the shortest decimal that
// reads back to the same value.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Reads the whole of `text` as [-]digits[.digits][(e|E)[+|-]digits] (digits on at least one side
// of the point). False, leaving `*out` alone, for anything else (spaces, '+', hex, inf, nan) and
// for a value too large for the type.
bool ParseDecimal(std::string_view text, double* out);
bool ParseDecimal(std::string_view text, float* out);

// The shortest decimal that reads back as `value` (of the float or the double type), written
// without an exponent: 0.1f -> "0.1", 2.345f -> "2.345", 1e21 -> "1000000000000000000000" (a
// whole number as all its exact digits: 1e23 -> "99999999999999991611392"),
// negative values with '-'. Not for infinities or NaN (those give "inf", "-inf", "nan").
std::string ShortestFixed(double value);
std::string ShortestFixed(float value);

}  // namespace engine
