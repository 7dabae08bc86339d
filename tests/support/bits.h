// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Equality to the last bit, for the model's values: == would take -0.0 for 0.0, and a tolerance
// would let through the very rounding differences the extended arithmetic is there to avoid.
#include "extended_bits.h"
#include "wave_sampling.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kymalo {

inline std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline bool sameBits(double a, double b) { return bitsOf(a) == bitsOf(b); }

// A double as the tests print it: its decimal value and its exact hexadecimal form.
inline std::string hex(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
    return text;
}

// An extended value as the tests print it: its sign and exponent, then its significand, in hex.
inline std::string text(ExtendedBits x)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.signAndExponent,
                  static_cast<unsigned long long>(x.significand));
    return text;
}

// Empty when both curves hold the same points bit for bit; otherwise where they part.
inline std::string firstDifference(const std::vector<CurvePoint>& actual,
                                   const std::vector<CurvePoint>& expected)
{
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " points instead of "
            + std::to_string(expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (!sameBits(actual[i].x, expected[i].x) || !sameBits(actual[i].y, expected[i].y))
            return "point " + std::to_string(i) + " is (" + hex(actual[i].x) + ", "
                + hex(actual[i].y) + ") instead of (" + hex(expected[i].x) + ", "
                + hex(expected[i].y) + ")";
    }
    return std::string();
}

inline bool samePoints(const std::vector<CurvePoint>& actual,
                       const std::vector<CurvePoint>& expected)
{
    return firstDifference(actual, expected).empty();
}

}  // namespace kymalo
