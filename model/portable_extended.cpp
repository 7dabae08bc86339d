#include "portable_extended.h"

#include "extended_sine.h"

#include <cstring>
#include <utility>

namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

constexpr u64 High(u128 v) { return static_cast<u64>(v >> 64); }
constexpr u64 Low(u128 v) { return static_cast<u64>(v); }
constexpr u64 Half = u64{1} << 63;  // half a unit of the last bit kept, in the 64 bits below it
constexpr u64 QuietBit = u64{1} << 62;

int LeadingZeros(u64 v) { return v == 0 ? 64 : __builtin_clzll(v); }
int LeadingZeros(u128 v) { return High(v) != 0 ? LeadingZeros(High(v)) : 64 + LeadingZeros(Low(v)); }

// m shifted right, the bits shifted out kept as one sticky bit: enough for rounding as long as the
// rounding point lies two bits or more above it, which holds wherever this is used.
u128 ShiftRightSticky(u128 m, int shift)
{
    if (shift <= 0)
        return m;
    if (shift >= 128)
        return m != 0 ? 1 : 0;
    return (m >> shift) | ((m & ((u128{1} << shift) - 1)) != 0 ? 1 : 0);
}

enum class Kind { Zero, Finite, Infinite, NaN };

Kind KindOf(ExtendedBits x)
{
    const int biased = x.signAndExponent & ExtendedExponentMask;
    if (biased == ExtendedExponentMask)
        return x.significand == ExtendedLeadingBit ? Kind::Infinite : Kind::NaN;
    return x.significand == 0 ? Kind::Zero : Kind::Finite;
}

bool IsNegative(ExtendedBits x) { return (x.signAndExponent & ExtendedSignBit) != 0; }
std::uint16_t SignOf(bool negative) { return negative ? ExtendedSignBit : 0; }

ExtendedBits Zero(bool negative) { return {0, SignOf(negative)}; }
ExtendedBits Infinity(bool negative)
{
    return {ExtendedLeadingBit, static_cast<std::uint16_t>(SignOf(negative) | ExtendedExponentMask)};
}
// What the x87 gives for an invalid operation (inf - inf, 0 * inf, 0 / 0).
ExtendedBits DefaultNaN() { return {ExtendedLeadingBit | QuietBit, 0xffff}; }
ExtendedBits Quiet(ExtendedBits nan) { return {nan.significand | QuietBit, nan.signAndExponent}; }

// A finite nonzero value: (-1)^negative significand 2^exponent, significand with bit 63 set.
struct Unpacked {
    bool negative;
    int exponent;
    u64 significand;
};

Unpacked Unpack(ExtendedBits x)
{
    const int biased = x.signAndExponent & ExtendedExponentMask;
    const int shift = LeadingZeros(x.significand);  // subnormals, which have biased exponent 0
    return {IsNegative(x), (biased == 0 ? 1 : biased) - ExtendedExponentBias - 63 - shift,
            x.significand << shift};
}

// (-1)^negative m 2^exponent, m != 0, rounded once to extended.
ExtendedBits Round(bool negative, int exponent, u128 m)
{
    const int shift = LeadingZeros(m);
    m <<= shift;
    int biased = exponent - shift + 127 + ExtendedExponentBias;
    if (biased >= ExtendedExponentMask)
        return Infinity(negative);
    if (biased <= 0) {
        // A subnormal has the scale of the smallest normal: shift down to it, rounding once there.
        m = ShiftRightSticky(m, 1 - biased);
        biased = 0;
    }
    u64 significand = High(m);
    const u64 rest = Low(m);
    if (rest > Half || (rest == Half && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = ExtendedLeadingBit;
            if (++biased >= ExtendedExponentMask)
                return Infinity(negative);
        } else if (biased == 0 && (significand & ExtendedLeadingBit) != 0) {
            biased = 1;  // a subnormal rounded up to the smallest normal
        }
    }
    return {significand, static_cast<std::uint16_t>(SignOf(negative) | biased)};
}

ExtendedBits Add(ExtendedBits a, ExtendedBits b)
{
    const Kind ka = KindOf(a);
    const Kind kb = KindOf(b);
    if (ka == Kind::NaN)
        return Quiet(a);
    if (kb == Kind::NaN)
        return Quiet(b);
    if (ka == Kind::Infinite)
        return kb == Kind::Infinite && IsNegative(a) != IsNegative(b) ? DefaultNaN() : a;
    if (kb == Kind::Infinite)
        return b;
    if (ka == Kind::Zero)
        return kb == Kind::Zero ? Zero(IsNegative(a) && IsNegative(b)) : b;
    if (kb == Kind::Zero)
        return a;

    Unpacked larger = Unpack(a);
    Unpacked smaller = Unpack(b);
    if (larger.exponent < smaller.exponent
        || (larger.exponent == smaller.exponent && larger.significand < smaller.significand))
        std::swap(larger, smaller);
    // Two bits of headroom for the carry, 62 below the significands: a difference that cancels
    // leading bits cancels at most one where bits were shifted out, so the sticky bit stays far
    // below the rounding point.
    const u128 big = u128{larger.significand} << 62;
    const u128 small = ShiftRightSticky(u128{smaller.significand} << 62, larger.exponent - smaller.exponent);
    const u128 sum = larger.negative == smaller.negative ? big + small : big - small;
    if (sum == 0)
        return Zero(false);  // x - x is +0 when rounding to nearest
    return Round(larger.negative, larger.exponent - 62, sum);
}

ExtendedBits Multiply(ExtendedBits a, ExtendedBits b)
{
    const Kind ka = KindOf(a);
    const Kind kb = KindOf(b);
    const bool negative = IsNegative(a) != IsNegative(b);
    if (ka == Kind::NaN)
        return Quiet(a);
    if (kb == Kind::NaN)
        return Quiet(b);
    if (ka == Kind::Infinite || kb == Kind::Infinite)
        return ka == Kind::Zero || kb == Kind::Zero ? DefaultNaN() : Infinity(negative);
    if (ka == Kind::Zero || kb == Kind::Zero)
        return Zero(negative);
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    return Round(negative, x.exponent + y.exponent, u128{x.significand} * y.significand);
}

ExtendedBits Divide(ExtendedBits a, ExtendedBits b)
{
    const Kind ka = KindOf(a);
    const Kind kb = KindOf(b);
    const bool negative = IsNegative(a) != IsNegative(b);
    if (ka == Kind::NaN)
        return Quiet(a);
    if (kb == Kind::NaN)
        return Quiet(b);
    if (ka == Kind::Infinite)
        return kb == Kind::Infinite ? DefaultNaN() : Infinity(negative);
    if (kb == Kind::Infinite)
        return Zero(negative);
    if (kb == Kind::Zero)
        return ka == Kind::Zero ? DefaultNaN() : Infinity(negative);
    if (ka == Kind::Zero)
        return Zero(negative);
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    // A 64-bit quotient in [2^63, 2^64), and where the remainder puts the rest: none, below half a
    // unit, exactly half, above. Those four cases are all that rounding (here or, for a
    // subnormal, further up) needs to know.
    const int headroom = x.significand < y.significand ? 64 : 63;
    const u128 numerator = u128{x.significand} << headroom;
    const u64 quotient = static_cast<u64>(numerator / y.significand);
    const u64 remainder = static_cast<u64>(numerator % y.significand);
    const u64 other = y.significand - remainder;
    const u64 rest = remainder == 0 ? 0 : remainder < other ? 1 : remainder == other ? Half : Half + 1;
    return Round(negative, x.exponent - y.exponent - headroom - 64, (u128{quotient} << 64) | rest);
}

}  // namespace

PortableExtended::PortableExtended(int value)
{
    if (value == 0)
        return;
    const u64 magnitude = value < 0 ? 0 - static_cast<u64>(value) : static_cast<u64>(value);
    const int shift = LeadingZeros(magnitude);
    mBits = {magnitude << shift, static_cast<std::uint16_t>(SignOf(value < 0) | (63 - shift + ExtendedExponentBias))};
}

PortableExtended::PortableExtended(double value)
{
    u64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const u64 fraction = bits & ((u64{1} << 52) - 1);
    if (biased == 0x7ff) {
        mBits = fraction == 0 ? Infinity(negative)
                              : ExtendedBits{ExtendedLeadingBit | QuietBit | (fraction << 11),
                                             static_cast<std::uint16_t>(SignOf(negative) | ExtendedExponentMask)};
        return;
    }
    if (biased == 0 && fraction == 0) {
        mBits = Zero(negative);
        return;
    }
    // Normal: the hidden bit made explicit; subnormal (biased 0): fraction 2^-1074, normalised.
    const u64 significand = biased == 0 ? fraction : fraction | (u64{1} << 52);
    const int shift = LeadingZeros(significand);
    const int exponent = (biased == 0 ? 1 : biased) - 1023 - 52 + 63 - shift;
    mBits = {significand << shift, static_cast<std::uint16_t>(SignOf(negative) | (exponent + ExtendedExponentBias))};
}

PortableExtended::operator double() const
{
    u64 bits;
    const u64 sign = IsNegative(mBits) ? u64{1} << 63 : 0;
    switch (KindOf(mBits)) {
    case Kind::NaN:
        bits = sign | (u64{0x7ff} << 52) | (u64{1} << 51) | ((mBits.significand & ~ExtendedLeadingBit) >> 11);
        break;
    case Kind::Infinite:
        bits = sign | (u64{0x7ff} << 52);
        break;
    case Kind::Zero:
        bits = sign;
        break;
    case Kind::Finite: {
        const Unpacked x = Unpack(mBits);
        const int biased = x.exponent + 63 + 1023;  // of the double
        if (biased >= 0x7ff) {
            bits = sign | (u64{0x7ff} << 52);
            break;
        }
        // The 53 bits kept (fewer for a subnormal double, whose unit is 2^-1074) above bit 64 of m.
        const int shift = biased >= 1 ? 11 : 11 + 1 - biased;
        const u128 m = ShiftRightSticky(u128{x.significand} << 64, shift);
        u64 kept = High(m);
        const u64 rest = Low(m);
        if (rest > Half || (rest == Half && (kept & 1) != 0))
            ++kept;
        // The hidden bit lands on the exponent's lowest bit, so a carry out of the significand moves
        // the exponent up by itself, to infinity if need be, and a subnormal that rounds up to 2^52
        // becomes the smallest normal.
        bits = sign | (biased >= 1 ? (u64(biased - 1) << 52) + kept : kept);
        break;
    }
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

PortableExtended PortableExtended::operator-() const
{
    return FromBits({mBits.significand, static_cast<std::uint16_t>(mBits.signAndExponent ^ ExtendedSignBit)});
}

PortableExtended operator+(PortableExtended a, PortableExtended b)
{
    return PortableExtended::FromBits(Add(a.mBits, b.mBits));
}

PortableExtended operator-(PortableExtended a, PortableExtended b)
{
    return PortableExtended::FromBits(Add(a.mBits, (-b).mBits));
}

PortableExtended operator*(PortableExtended a, PortableExtended b)
{
    return PortableExtended::FromBits(Multiply(a.mBits, b.mBits));
}

PortableExtended operator/(PortableExtended a, PortableExtended b)
{
    return PortableExtended::FromBits(Divide(a.mBits, b.mBits));
}

PortableExtended sin(PortableExtended x) { return PortableExtended::FromBits(ExtendedSine(x.mBits)); }
