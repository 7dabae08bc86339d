// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "detail/extended_operations.h"
#include "extended_bits.h"

#include <cstdint>
#include <cstring>

namespace kymalo {

// Extended precision computed with integers alone, the same on every processor: a 64-bit
// significand, the x87's exponent range with its subnormals and infinities, and each operation
// exactly rounded to nearest, ties to even. For every value of the layout, NaNs included, each
// operation and conversion gives the bits that the x87 gives under its default control word: the
// same subnormals and signed zeros, the default NaN of an invalid operation, and the NaN that an
// operand passes on (extended.cpp says which). The tests check it on x86-64, with random operands
// and a table of the edge cases. The x87's encodings whose leading bit contradicts the exponent
// (unnormals, pseudo-denormals, pseudo-NaNs and pseudo-infinities) are not values of this type: the
// arithmetic never makes one and promises nothing for them. No exception flags are kept. The sine
// is correctly rounded, which the C library's sinl is not; of a NaN it is that NaN, made quiet.
class Extended {
public:
    constexpr Extended() = default;
    Extended(int value);               // exact
    Extended(double value);            // exact
    explicit operator double() const;  // rounded to nearest, ties to even

    // significand 2^exponent, for constants given by their bits; the value must be a normal
    // extended number.
    static constexpr Extended fromBinary(std::uint64_t significand, int exponent)
    {
        int shift = 0;
        while ((significand & ExtendedBits::LeadingBit) == 0) {
            significand <<= 1;
            ++shift;
        }
        return fromBits(ExtendedBits::normal(false, exponent + 63 - shift, significand));
    }
    static constexpr Extended fromBits(ExtendedBits bits)
    {
        Extended value;
        value.mBits = bits;
        return value;
    }
    constexpr ExtendedBits bits() const { return mBits; }

    constexpr Extended operator-() const { return fromBits(mBits.negated()); }
    friend Extended operator+(Extended a, Extended b)
    {
        return fromBits(extended_operations::add(a.mBits, b.mBits));
    }
    friend Extended operator-(Extended a, Extended b)
    {
        return fromBits(extended_operations::subtract(a.mBits, b.mBits));
    }
    friend Extended operator*(Extended a, Extended b)
    {
        return fromBits(extended_operations::multiply(a.mBits, b.mBits));
    }
    friend Extended operator/(Extended a, Extended b)
    {
        return fromBits(extended_operations::divide(a.mBits, b.mBits));
    }
    friend Extended sin(Extended x);

private:
    // The rare kinds of double: zero, subnormal, infinite, NaN (extended.cpp).
    static ExtendedBits fromUnusualDouble(std::uint64_t bits);
    ExtendedBits mBits;
};

inline Extended::Extended(int value)
{
    if (value == 0)
        return;
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = wide::leadingZeros(magnitude);
    mBits = ExtendedBits::normal(value < 0, 63 - shift, magnitude << shift);
}

inline Extended::Extended(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff) [[unlikely]] {
        mBits = fromUnusualDouble(bits);
        return;
    }
    // The hidden bit made explicit, at the top of the significand.
    const std::uint64_t significand = ((bits << 11) | ExtendedBits::LeadingBit);
    mBits = ExtendedBits::normal((bits >> 63) != 0, biased - 1023, significand);
}

inline Extended::operator double() const
{
    namespace ops = extended_operations;
    using ops::u128;
    using ops::u64;
    const u64 sign = mBits.negative() ? u64{1} << 63 : 0;
    u64 bits;
    if (!ops::ordinary(mBits)) [[unlikely]] {
        if (mBits.isNaN())
            bits = sign | (u64{0x7ff} << 52) | (u64{1} << 51)
                | ((mBits.significand & ~ExtendedBits::LeadingBit) >> 11);
        else if (mBits.isInfinite())
            bits = sign | (u64{0x7ff} << 52);
        else
            bits = sign;
    } else {
        const ops::Unpacked x = ops::unpack(mBits);
        const int biased = x.exponent + 63 + 1023;  // of the double
        if (biased >= 0x7ff) {
            bits = sign | (u64{0x7ff} << 52);
        } else {
            // The 53 bits kept (fewer for a subnormal double, whose unit is 2^-1074) above bit 64
            // of m.
            const int shift = biased >= 1 ? 11 : 11 + 1 - biased;
            const u128 m = ops::shiftRightSticky(u128{x.significand} << 64, shift);
            u64 kept = ops::high(m);
            const u64 rest = ops::low(m);
            if (rest > ops::Half || (rest == ops::Half && (kept & 1) != 0))
                ++kept;
            // The hidden bit lands on the exponent's lowest bit, so a carry out of the significand
            // moves the exponent up by itself, to infinity if need be, and a subnormal that rounds
            // up to 2^52 becomes the smallest normal.
            bits = sign | (biased >= 1 ? (u64(biased - 1) << 52) + kept : kept);
        }
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace kymalo
