#pragma once

#include <cstdint>

// An extended-precision value in the 80-bit layout of the x87 format: a sign bit and a 15-bit
// biased exponent, and a 64-bit significand whose leading bit is explicit (set for every normal
// value, clear for zero and the subnormals, which have the biased exponent 0). The largest biased
// exponent holds the infinities (significand 2^63) and the NaNs.
struct ExtendedBits {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;

    bool operator==(const ExtendedBits& other) const
    {
        return significand == other.significand && signAndExponent == other.signAndExponent;
    }
    bool operator!=(const ExtendedBits& other) const { return !(*this == other); }
};

constexpr int ExtendedExponentBias = 16383;
constexpr std::uint16_t ExtendedSignBit = 0x8000;
constexpr std::uint16_t ExtendedExponentMask = 0x7fff;
constexpr std::uint64_t ExtendedLeadingBit = std::uint64_t{1} << 63;
