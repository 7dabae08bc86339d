// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended.h"

#include "detail/wide_integer.h"
#include "extended_sine.h"

namespace kymalo {

namespace extended_operations {

// A result beyond the normal numbers: too large (infinity), or so small that it is a subnormal
// (or rounds up to the smallest normal). m is normalised, biased the exponent the result would
// have as a normal number.
ExtendedBits roundBeyondNormal(bool negative, int biased, u128 m)
{
    if (biased >= ExtendedBits::ExponentMask)
        return ExtendedBits::infinity(negative);
    // A subnormal has the scale of the smallest normal: shift down to it, rounding once there.
    m = shiftRightSticky(m, 1 - biased);
    u64 significand = high(m);
    const u64 rest = low(m);
    int roundedBiased = 0;
    if (rest > Half || (rest == Half && (significand & 1) != 0)) {
        ++significand;
        if ((significand & ExtendedBits::LeadingBit) != 0)
            roundedBiased = 1;  // a subnormal rounded up to the smallest normal
    }
    return {significand,
            static_cast<std::uint16_t>((negative ? ExtendedBits::SignBit : 0) | roundedBiased)};
}

namespace {

// The NaN an operation on a NaN gives: the x87 keeps the NaN operand, made quiet; of two, the one
// with the larger significand (a quiet NaN's is larger than any signalling one's, as both have bit
// 63 set), and of two equal significands the positive one. The model never meets a NaN (its
// operands are bounded doubles and finite constants, and none of its operations is invalid): the
// rules are here so that every value of the layout gives what the x87 gives.
ExtendedBits propagatedNaN(ExtendedBits a, ExtendedBits b)
{
    ExtendedBits kept = a;
    if (!a.isNaN()
        || (b.isNaN()
            && (b.significand > a.significand || (b.significand == a.significand && a.negative()))))
        kept = b;
    kept.significand |= ExtendedBits::QuietBit;
    return kept;
}

}  // namespace

ExtendedBits specialCase(Operation operation, ExtendedBits a, ExtendedBits b)
{
    if (a.isNaN() || b.isNaN())
        return propagatedNaN(a, b);
    if (operation == Operation::Subtract) {
        operation = Operation::Add;
        b = b.negated();
    }
    const bool negative = a.negative() != b.negative();
    switch (operation) {
    case Operation::Add:
    case Operation::Subtract:  // made an addition above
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
    return ExtendedBits::defaultNaN();
}

}  // namespace extended_operations

ExtendedBits Extended::fromUnusualDouble(std::uint64_t bits)
{
    using namespace wide;
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const u64 fraction = bits & ((u64{1} << 52) - 1);
    if (biased == 0x7ff) {
        return fraction == 0
            ? ExtendedBits::infinity(negative)
            : ExtendedBits{ExtendedBits::LeadingBit | ExtendedBits::QuietBit | (fraction << 11),
                           ExtendedBits::infinity(negative).signAndExponent};
    }
    if (fraction == 0)
        return ExtendedBits::zero(negative);
    // A subnormal double, fraction 2^-1074: normalised, it is a normal extended number.
    const int shift = leadingZeros(fraction);
    return ExtendedBits::normal(negative, -1022 - 52 + 63 - shift, fraction << shift);
}

Extended sin(Extended x) { return Extended::fromBits(extendedSine(x.mBits)); }

}  // namespace kymalo
