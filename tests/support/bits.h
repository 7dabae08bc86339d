#pragma once

// Equality to the last bit, for the model's values: == would take -0.0 for 0.0, and a tolerance
// would let through the very rounding differences the extended arithmetic is there to avoid.
#include "wave_sampling.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

inline std::uint64_t Bits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline bool SameBits(double a, double b) { return Bits(a) == Bits(b); }

// A double as the tests print it: its decimal value and its exact hexadecimal form.
inline std::string Hex(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
    return text;
}

// Empty when both curves hold the same points bit for bit; otherwise where they part.
inline std::string FirstDifference(const std::vector<CurvePoint>& actual, const std::vector<CurvePoint>& expected)
{
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " points instead of " + std::to_string(expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (!SameBits(actual[i].x, expected[i].x) || !SameBits(actual[i].y, expected[i].y))
            return "point " + std::to_string(i) + " is (" + Hex(actual[i].x) + ", " + Hex(actual[i].y)
                   + ") instead of (" + Hex(expected[i].x) + ", " + Hex(expected[i].y) + ")";
    }
    return std::string();
}

inline bool SamePoints(const std::vector<CurvePoint>& actual, const std::vector<CurvePoint>& expected)
{
    return FirstDifference(actual, expected).empty();
}
