#include "extended.h"

#include "extended_sine.h"
#include "wide_integer.h"

#include <cstring>
#include <optional>
#include <utility>

namespace {

using namespace wide;

constexpr u64 Half = u64{1} << 63;  // half a unit of the last bit kept, in the 64 bits below it

// m shifted right, the bits shifted out kept as one sticky bit: enough for rounding as long as the
// rounding point lies two bits or more above it, which holds wherever this is used.
u128 shiftRightSticky(u128 m, int shift)
{
    if (shift <= 0)
        return m;
    if (shift >= 128)
        return m != 0 ? 1 : 0;
    return (m >> shift) | ((m & ((u128{1} << shift) - 1)) != 0 ? 1 : 0);
}

// A finite nonzero value: (-1)^negative significand 2^exponent, significand with bit 63 set.
struct Unpacked {
    bool negative;
    int exponent;
    u64 significand;
};

Unpacked unpack(ExtendedBits x)
{
    const int shift = leadingZeros(x.significand);  // a subnormal's leading bit lies lower
    return {x.negative(), x.exponent() - 63 - shift, x.significand << shift};
}

// (-1)^negative m 2^exponent, m != 0, rounded once to extended.
ExtendedBits roundToExtended(bool negative, int exponent, u128 m)
{
    const int shift = leadingZeros(m);
    m <<= shift;
    int biased = exponent - shift + 127 + ExtendedBits::ExponentBias;
    if (biased >= ExtendedBits::ExponentMask)
        return ExtendedBits::infinity(negative);
    if (biased <= 0) {
        // A subnormal has the scale of the smallest normal: shift down to it, rounding once there.
        m = shiftRightSticky(m, 1 - biased);
        biased = 0;
    }
    u64 significand = high(m);
    const u64 rest = low(m);
    if (rest > Half || (rest == Half && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = ExtendedBits::LeadingBit;
            if (++biased >= ExtendedBits::ExponentMask)
                return ExtendedBits::infinity(negative);
        } else if (biased == 0 && (significand & ExtendedBits::LeadingBit) != 0) {
            biased = 1;  // a subnormal rounded up to the smallest normal
        }
    }
    return {significand,
            static_cast<std::uint16_t>((negative ? ExtendedBits::SignBit : 0) | biased)};
}

enum class Operation { Add, Multiply, Divide };

// The result when an operand is zero, infinite or a NaN, as the x87 gives it; none when both are
// finite and nonzero, which is the only case the arithmetic itself computes.
//
// The model never meets a NaN: its operands are bounded doubles and finite constants, and no
// operation of its can be invalid. The NaN rules are here because the tests compare every encoding
// with the x87 bit for bit, and the x87 keeps the first NaN operand's payload, made quiet.
std::optional<ExtendedBits> specialCase(Operation operation, ExtendedBits a, ExtendedBits b)
{
    const bool aOrdinary = a.isFinite() && a.significand != 0;
    const bool bOrdinary = b.isFinite() && b.significand != 0;
    if (aOrdinary && bOrdinary)
        return std::nullopt;
    if (a.isNaN())
        return ExtendedBits{a.significand | ExtendedBits::QuietBit, a.signAndExponent};
    if (b.isNaN())
        return ExtendedBits{b.significand | ExtendedBits::QuietBit, b.signAndExponent};
    const bool negative = a.negative() != b.negative();
    switch (operation) {
    case Operation::Add:
        if (a.isInfinite())
            return b.isInfinite() && negative ? ExtendedBits::defaultNaN() : a;
        if (b.isInfinite())
            return b;
        if (a.isZero())
            return b.isZero() ? ExtendedBits::zero(a.negative() && b.negative()) : b;
        return a;  // b is zero
    case Operation::Multiply:
        if (a.isInfinite() || b.isInfinite())
            return a.isZero() || b.isZero() ? ExtendedBits::defaultNaN()
                                            : ExtendedBits::infinity(negative);
        return ExtendedBits::zero(negative);
    case Operation::Divide:
        if (a.isInfinite())
            return b.isInfinite() ? ExtendedBits::defaultNaN() : ExtendedBits::infinity(negative);
        if (b.isInfinite())
            return ExtendedBits::zero(negative);
        if (b.isZero())
            return a.isZero() ? ExtendedBits::defaultNaN() : ExtendedBits::infinity(negative);
        return ExtendedBits::zero(negative);
    }
    return std::nullopt;
}

ExtendedBits add(ExtendedBits a, ExtendedBits b)
{
    if (const std::optional<ExtendedBits> special = specialCase(Operation::Add, a, b))
        return *special;
    Unpacked larger = unpack(a);
    Unpacked smaller = unpack(b);
    if (larger.exponent < smaller.exponent
        || (larger.exponent == smaller.exponent && larger.significand < smaller.significand))
        std::swap(larger, smaller);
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

ExtendedBits multiply(ExtendedBits a, ExtendedBits b)
{
    if (const std::optional<ExtendedBits> special = specialCase(Operation::Multiply, a, b))
        return *special;
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    return roundToExtended(x.negative != y.negative, x.exponent + y.exponent,
                           u128{x.significand} * y.significand);
}

ExtendedBits divide(ExtendedBits a, ExtendedBits b)
{
    if (const std::optional<ExtendedBits> special = specialCase(Operation::Divide, a, b))
        return *special;
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    // A 64-bit quotient in [2^63, 2^64), and where the remainder puts the rest: none, below half a
    // unit, exactly half, above. Those four cases are all that rounding (here or, for a
    // subnormal, further up) needs to know.
    const int headroom = x.significand < y.significand ? 64 : 63;
    const u128 numerator = u128{x.significand} << headroom;
    const u64 quotient = static_cast<u64>(numerator / y.significand);
    const u64 remainder = static_cast<u64>(numerator - u128{quotient} * y.significand);
    const u64 other = y.significand - remainder;
    const u64 rest = remainder == 0 ? 0
        : remainder < other         ? 1
        : remainder == other        ? Half
                                    : Half + 1;
    return roundToExtended(x.negative != y.negative, x.exponent - y.exponent - headroom - 64,
                           (u128{quotient} << 64) | rest);
}

}  // namespace

Extended::Extended(int value)
{
    if (value == 0)
        return;
    const u64 magnitude = value < 0 ? 0 - static_cast<u64>(value) : static_cast<u64>(value);
    const int shift = leadingZeros(magnitude);
    mBits = ExtendedBits::normal(value < 0, 63 - shift, magnitude << shift);
}

Extended::Extended(double value)
{
    u64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const u64 fraction = bits & ((u64{1} << 52) - 1);
    if (biased == 0x7ff) {
        mBits = fraction == 0
            ? ExtendedBits::infinity(negative)
            : ExtendedBits{ExtendedBits::LeadingBit | ExtendedBits::QuietBit | (fraction << 11),
                           ExtendedBits::infinity(negative).signAndExponent};
        return;
    }
    if (biased == 0 && fraction == 0) {
        mBits = ExtendedBits::zero(negative);
        return;
    }
    // Normal: the hidden bit made explicit; subnormal (biased 0): fraction 2^-1074, normalised.
    const u64 significand = biased == 0 ? fraction : fraction | (u64{1} << 52);
    const int shift = leadingZeros(significand);
    const int exponent = (biased == 0 ? 1 : biased) - 1023 - 52 + 63 - shift;
    mBits = ExtendedBits::normal(negative, exponent, significand << shift);
}

Extended::operator double() const
{
    const u64 sign = mBits.negative() ? u64{1} << 63 : 0;
    u64 bits;
    if (mBits.isNaN()) {
        bits = sign | (u64{0x7ff} << 52) | (u64{1} << 51)
            | ((mBits.significand & ~ExtendedBits::LeadingBit) >> 11);
    } else if (mBits.isInfinite()) {
        bits = sign | (u64{0x7ff} << 52);
    } else if (mBits.significand == 0) {
        bits = sign;
    } else {
        const Unpacked x = unpack(mBits);
        const int biased = x.exponent + 63 + 1023;  // of the double
        if (biased >= 0x7ff) {
            bits = sign | (u64{0x7ff} << 52);
        } else {
            // The 53 bits kept (fewer for a subnormal double, whose unit is 2^-1074) above bit 64
            // of m.
            const int shift = biased >= 1 ? 11 : 11 + 1 - biased;
            const u128 m = shiftRightSticky(u128{x.significand} << 64, shift);
            u64 kept = high(m);
            const u64 rest = low(m);
            if (rest > Half || (rest == Half && (kept & 1) != 0))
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

Extended operator+(Extended a, Extended b) { return Extended::fromBits(add(a.mBits, b.mBits)); }

Extended operator-(Extended a, Extended b)
{
    return Extended::fromBits(add(a.mBits, b.mBits.negated()));
}

Extended operator*(Extended a, Extended b)
{
    return Extended::fromBits(multiply(a.mBits, b.mBits));
}

Extended operator/(Extended a, Extended b) { return Extended::fromBits(divide(a.mBits, b.mBits)); }

Extended sin(Extended x) { return Extended::fromBits(extendedSine(x.mBits)); }
