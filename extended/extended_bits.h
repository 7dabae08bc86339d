// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kymalo {

// An extended-precision value in the 80-bit layout of the x87 format: a sign bit and a 15-bit
// biased exponent, and a 64-bit significand whose leading bit is explicit (set for every normal
// value, clear for zero and the subnormals, which have the biased exponent 0). The largest biased
// exponent holds the infinities (significand 2^63) and the NaNs.
struct ExtendedBits {
    static constexpr int ExponentBias = 16383;
    static constexpr std::uint16_t SignBit = 0x8000;
    // The exponent's bits, and the biased exponent of the infinities and NaNs.
    static constexpr std::uint16_t ExponentMask = 0x7fff;
    static constexpr std::uint64_t LeadingBit = std::uint64_t{1} << 63;
    // Set in every NaN the arithmetic makes: the x87's quiet NaNs.
    static constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;

    // (-1)^negative significand 2^(exponent - 63): with the leading bit set, a normal value whose
    // leading bit stands for 2^exponent.
    static constexpr ExtendedBits normal(bool negative, int exponent, std::uint64_t significand)
    {
        return {significand,
                static_cast<std::uint16_t>(signOf(negative) | (exponent + ExponentBias))};
    }
    static constexpr ExtendedBits zero(bool negative) { return {0, signOf(negative)}; }
    static constexpr ExtendedBits infinity(bool negative)
    {
        return {LeadingBit, static_cast<std::uint16_t>(signOf(negative) | ExponentMask)};
    }
    // What the x87 gives for an invalid operation (inf - inf, 0 * inf, 0 / 0).
    static constexpr ExtendedBits defaultNaN() { return {LeadingBit | QuietBit, 0xffff}; }

    constexpr bool negative() const { return (signAndExponent & SignBit) != 0; }
    constexpr int biasedExponent() const { return signAndExponent & ExponentMask; }
    constexpr bool isZero() const { return significand == 0 && biasedExponent() != ExponentMask; }
    constexpr bool isSubnormal() const { return biasedExponent() == 0 && significand != 0; }
    constexpr bool isInfinite() const
    {
        return biasedExponent() == ExponentMask && significand == LeadingBit;
    }
    constexpr bool isNaN() const
    {
        return biasedExponent() == ExponentMask && significand != LeadingBit;
    }
    constexpr bool isFinite() const { return biasedExponent() != ExponentMask; }
    // The power of two that the significand's bit 63 stands for, subnormals included.
    constexpr int exponent() const
    {
        return (biasedExponent() == 0 ? 1 : biasedExponent()) - ExponentBias;
    }
    constexpr ExtendedBits negated() const
    {
        return {significand, static_cast<std::uint16_t>(signAndExponent ^ SignBit)};
    }

    constexpr bool operator==(const ExtendedBits& other) const
    {
        return significand == other.significand && signAndExponent == other.signAndExponent;
    }
    constexpr bool operator!=(const ExtendedBits& other) const { return !(*this == other); }

private:
    static constexpr std::uint16_t signOf(bool negative) { return negative ? SignBit : 0; }
};

}  // namespace kymalo
