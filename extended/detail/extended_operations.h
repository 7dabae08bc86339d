// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The four operations of Extended, inline: the samplers make about ten of them per point, beside
// one sine, and a call for each would cost them a third again. Internal to extended/: extended.h
// includes it for its operators, nothing else should.
#include "detail/wide_integer.h"
#include "extended_bits.h"

namespace kymalo::extended_operations {

using wide::high;
using wide::join;
using wide::leadingZeros;
using wide::low;
using wide::u128;
using wide::u64;

constexpr u64 Half = u64{1} << 63;  // half a unit of the last bit kept, in the 64 bits below it

// Neither zero, infinite nor a NaN: the only operands the operations compute with themselves.
constexpr bool ordinary(ExtendedBits x) { return x.isFinite() && x.significand != 0; }

enum class Operation { Add, Subtract, Multiply, Divide };

// The result when an operand is not ordinary, as the x87 gives it (extended.cpp).
ExtendedBits specialCase(Operation operation, ExtendedBits a, ExtendedBits b);

// (-1)^negative m 2^exponent, m != 0, rounded once to extended, when the result is a normal
// number; the rest (overflow, subnormals) in extended.cpp.
ExtendedBits roundBeyondNormal(bool negative, int biased, u128 m);

// m shifted right, the bits shifted out kept as one sticky bit: enough for rounding as long as the
// rounding point lies two bits or more above it, which holds wherever this is used.
inline u128 shiftRightSticky(u128 m, int shift)
{
    if (shift <= 0)
        return m;
    if (shift >= 128)
        return m != 0 ? 1 : 0;
    return (m >> shift) | ((m & ((u128{1} << shift) - 1)) != 0 ? 1 : 0);
}

// An ordinary value: (-1)^negative significand 2^exponent, significand with bit 63 set.
struct Unpacked {
    bool negative;
    int exponent;
    u64 significand;
};

inline Unpacked unpack(ExtendedBits x)
{
    const int shift = leadingZeros(x.significand);  // a subnormal's leading bit lies lower
    return {x.negative(), x.exponent() - 63 - shift, x.significand << shift};
}

// (-1)^negative m 2^exponent, m != 0, rounded once to extended.
inline ExtendedBits roundToExtended(bool negative, int exponent, u128 m)
{
    const int shift = leadingZeros(m);
    m <<= shift;
    const int biased = exponent - shift + 127 + ExtendedBits::ExponentBias;
    if (biased <= 0 || biased >= ExtendedBits::ExponentMask) [[unlikely]]
        return roundBeyondNormal(negative, biased, m);
    u64 significand = high(m);
    const u64 rest = low(m);
    int roundedBiased = biased;
    if (rest > Half || (rest == Half && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = ExtendedBits::LeadingBit;
            if (++roundedBiased >= ExtendedBits::ExponentMask)
                return ExtendedBits::infinity(negative);
        }
    }
    return {significand,
            static_cast<std::uint16_t>((negative ? ExtendedBits::SignBit : 0) | roundedBiased)};
}

// The sum of two ordinary values.
inline ExtendedBits addOrdinary(ExtendedBits a, ExtendedBits b)
{
    Unpacked larger = unpack(a);
    Unpacked smaller = unpack(b);
    if (larger.exponent < smaller.exponent
        || (larger.exponent == smaller.exponent && larger.significand < smaller.significand)) {
        const Unpacked swapped = larger;
        larger = smaller;
        smaller = swapped;
    }
    // Two bits of headroom for the carry, 62 below the significands: a difference that cancels
    // leading bits cancels at most one where bits were shifted out, so the sticky bit stays far
    // below the rounding point.
    const u128 big = u128{larger.significand} << 62;
    const u128 small =
        shiftRightSticky(u128{smaller.significand} << 62, larger.exponent - smaller.exponent);
    const u128 sum = larger.negative == smaller.negative ? big + small : big - small;
    if (sum == 0)
        return ExtendedBits::zero(false);  // x - x is +0 when rounding to nearest
    return roundToExtended(larger.negative, larger.exponent - 62, sum);
}

inline ExtendedBits add(ExtendedBits a, ExtendedBits b)
{
    if (!ordinary(a) || !ordinary(b)) [[unlikely]]
        return specialCase(Operation::Add, a, b);
    return addOrdinary(a, b);
}

// Not a + (-b) throughout: a NaN b keeps its own sign.
inline ExtendedBits subtract(ExtendedBits a, ExtendedBits b)
{
    if (!ordinary(a) || !ordinary(b)) [[unlikely]]
        return specialCase(Operation::Subtract, a, b);
    return addOrdinary(a, b.negated());
}

inline ExtendedBits multiply(ExtendedBits a, ExtendedBits b)
{
    if (!ordinary(a) || !ordinary(b)) [[unlikely]]
        return specialCase(Operation::Multiply, a, b);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    return roundToExtended(x.negative != y.negative, x.exponent + y.exponent,
                           u128{x.significand} * y.significand);
}

// (high low) / divisor and its remainder, for high < divisor: the quotient fits 64 bits. The
// x86-64 does it in one instruction; elsewhere the compiler's 128-bit division does it.
inline u64 divideWide(u64 highWord, u64 lowWord, u64 divisor, u64& remainder)
{
#if defined(__x86_64__)
    u64 quotient;
    asm("divq %[divisor]"
        : "=a"(quotient), "=d"(remainder)
        : "a"(lowWord), "d"(highWord), [divisor] "rm"(divisor));
    return quotient;
#else
    const u128 numerator = join(highWord, lowWord);
    const u64 quotient = static_cast<u64>(numerator / divisor);
    remainder = static_cast<u64>(numerator - u128{quotient} * divisor);
    return quotient;
#endif
}

inline ExtendedBits divide(ExtendedBits a, ExtendedBits b)
{
    if (!ordinary(a) || !ordinary(b)) [[unlikely]]
        return specialCase(Operation::Divide, a, b);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    // A 64-bit quotient in [2^63, 2^64), and where the remainder puts the rest: none, below half a
    // unit, exactly half, above. Those four cases are all that rounding (here or, for a
    // subnormal, further up) needs to know.
    const int headroom = x.significand < y.significand ? 64 : 63;
    const u128 numerator = u128{x.significand} << headroom;
    u64 remainder;
    const u64 quotient = divideWide(high(numerator), low(numerator), y.significand, remainder);
    const u64 other = y.significand - remainder;
    const u64 rest = remainder == 0 ? 0
        : remainder < other         ? 1
        : remainder == other        ? Half
                                    : Half + 1;
    return roundToExtended(x.negative != y.negative, x.exponent - y.exponent - headroom - 64,
                           (u128{quotient} << 64) | rest);
}

}  // namespace kymalo::extended_operations
