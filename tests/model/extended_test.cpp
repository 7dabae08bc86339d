// SPDX-License-Identifier: GPL-3.0-or-later
// The integer arithmetic against the processor's own: on x86-64 long double rounds each operation
// exactly as the arithmetic claims to, so every result must agree to the last bit.
#include "extended.h"

#include "bits.h"
#include "extended_sine.h"
#include "x87.h"

#include <gtest/gtest.h>

#include <mpfr.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace kymalo;

namespace {

double fromBitsOfDouble(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// To the last bit, NaNs too: their sign and payload, and which of two operands' is kept.
::testing::AssertionResult same(ExtendedBits ours, ExtendedBits x87)
{
    if (ours == x87)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ours " << text(ours) << ", the x87's " << text(x87);
}

// Values of every kind, weighted towards those where rounding is decided: whole ranges of the
// exponent, the subnormals and their edge, the top of the range, zeros, infinities and NaNs.
ExtendedBits anyExtended(std::mt19937_64& random)
{
    const std::uint16_t sign = random() % 2 == 0 ? 0 : ExtendedBits::SignBit;
    std::uint64_t significand = random();
    switch (random() % 16) {
    case 0:
        return {0, sign};
    case 1:
        return {ExtendedBits::LeadingBit,
                static_cast<std::uint16_t>(sign | ExtendedBits::ExponentMask)};
    case 2:  // a NaN, quiet or signalling
        significand |= ExtendedBits::LeadingBit;
        return {significand == ExtendedBits::LeadingBit ? significand | 1 : significand,
                static_cast<std::uint16_t>(sign | ExtendedBits::ExponentMask)};
    case 3:
        return {significand & ~ExtendedBits::LeadingBit, sign};  // subnormal
    case 4:
        return {significand | ExtendedBits::LeadingBit,
                static_cast<std::uint16_t>(sign | (1 + random() % 70))};
    case 5:
        return {significand | ExtendedBits::LeadingBit,
                static_cast<std::uint16_t>(sign | (0x7ffe - random() % 70))};
    case 6:
        significand =
            ExtendedBits::LeadingBit | (random() % 2 == 0 ? 0 : random() % 4);  // few bits set
        break;
    default:
        significand |= ExtendedBits::LeadingBit;
        break;
    }
    const int exponent = 1 + static_cast<int>(random() % 0x7ffe);
    return {significand, static_cast<std::uint16_t>(sign | exponent)};
}

// A second operand near the first: the same exponent give or take 70, so that sums cancel and
// shifted-out bits decide the rounding, and sometimes exactly half a unit of the first.
ExtendedBits near(ExtendedBits first, std::mt19937_64& random)
{
    ExtendedBits second = anyExtended(random);
    const int biased = first.signAndExponent & ExtendedBits::ExponentMask;
    if (biased == 0 || biased == ExtendedBits::ExponentMask || random() % 4 == 0)
        return second;
    const int exponent = biased - 70 + static_cast<int>(random() % 141);
    if (exponent < 1 || exponent >= ExtendedBits::ExponentMask)
        return second;
    if (random() % 8 == 0)
        return {ExtendedBits::LeadingBit,
                static_cast<std::uint16_t>((second.signAndExponent & ExtendedBits::SignBit)
                                           | std::max(1, biased - 64))};
    return {
        second.significand | ExtendedBits::LeadingBit,
        static_cast<std::uint16_t>((second.signAndExponent & ExtendedBits::SignBit) | exponent)};
}

struct Operation {
    const char* name;
    std::function<Extended(Extended, Extended)> ours;
    std::function<long double(long double, long double)> x87;
};

void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

class Operations : public ::testing::TestWithParam<Operation> { };

TEST_P(Operations, GiveTheX87sBitsForAMillionOperandPairs)
{
    std::mt19937_64 random(7);
    for (int n = 0; n < 1000000; ++n) {
        const ExtendedBits a = anyExtended(random);
        const ExtendedBits b = random() % 2 == 0 ? near(a, random) : anyExtended(random);
        const ExtendedBits ours =
            GetParam().ours(Extended::fromBits(a), Extended::fromBits(b)).bits();
        const ExtendedBits x87 = fromLongDouble(GetParam().x87(toLongDouble(a), toLongDouble(b)));
        ASSERT_TRUE(same(ours, x87)) << text(a) << " " << GetParam().name << " " << text(b);
    }
}

INSTANTIATE_TEST_SUITE_P(OfTwoOperands, Operations,
                         ::testing::Values(Operation{"plus", [](auto a, auto b) { return a + b; },
                                                     [](auto a, auto b) { return a + b; }},
                                           Operation{"minus", [](auto a, auto b) { return a - b; },
                                                     [](auto a, auto b) { return a - b; }},
                                           Operation{"times", [](auto a, auto b) { return a * b; },
                                                     [](auto a, auto b) { return a * b; }},
                                           Operation{"over", [](auto a, auto b) { return a / b; },
                                                     [](auto a, auto b) { return a / b; }},
                                           Operation{"negated", [](auto a, auto) { return -a; },
                                                     [](auto a, auto) { return -a; }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Conversions, FromIntAreExact)
{
    std::mt19937_64 random(11);
    std::vector<int> values{0,
                            1,
                            -1,
                            2,
                            3,
                            100,
                            1000,
                            std::numeric_limits<int>::max(),
                            std::numeric_limits<int>::min()};
    for (int n = 0; n < 100000; ++n)
        values.push_back(static_cast<int>(static_cast<std::uint32_t>(random())));
    for (int value : values)
        ASSERT_TRUE(same(Extended(value).bits(), fromLongDouble(value))) << value;
}

TEST(Conversions, FromDoubleAreExactAndToDoubleRoundToNearestEven)
{
    std::mt19937_64 random(13);
    for (int n = 0; n < 1000000; ++n) {
        const double value = fromBitsOfDouble(random());
        ASSERT_TRUE(same(Extended(value).bits(), fromLongDouble(value))) << hex(value);

        // Extended values around the double's whole range, with its subnormals, the halfway
        // cases of its 53 bits and the overflow beyond its top.
        ExtendedBits x{
            random() | ExtendedBits::LeadingBit,
            static_cast<std::uint16_t>((random() % 2 == 0 ? 0 : ExtendedBits::SignBit)
                                       | (ExtendedBits::ExponentBias - 1140 + random() % 2300))};
        if (random() % 4 == 0)
            x.significand = (x.significand & ~std::uint64_t{0x7ff}) | 0x400;
        if (random() % 16 == 0)
            x = anyExtended(random);
        const double ours = static_cast<double>(Extended::fromBits(x));
        const double x87 = static_cast<double>(toLongDouble(x));
        ASSERT_TRUE(sameBits(ours, x87))
            << text(x) << ": ours " << hex(ours) << ", the x87's " << hex(x87);
    }
}

// MPFR's own long double conversions, independent of ours, show that the sine's road through MPFR
// reads and writes the extended bits right: subnormals, the top of the range, both signs.
TEST(MpfrSine, ReadsAndWritesTheExtendedBitsRight)
{
    mpfr_t x;
    mpfr_t y;
    mpfr_init2(x, 64);
    mpfr_init2(y, 64);
    std::mt19937_64 random(17);
    for (int n = 0; n < 2000; ++n) {
        ExtendedBits bits = anyExtended(random);
        if (!bits.isFinite())
            continue;
        const long double value = toLongDouble(bits);
        mpfr_set_ld(x, value, MPFR_RNDN);
        mpfr_sin(y, x, MPFR_RNDN);
        const long double expected = mpfr_get_ld(y, MPFR_RNDN);
        ASSERT_TRUE(same(mpfrExtendedSine(bits), fromLongDouble(expected)))
            << "sin(" << text(bits) << ")";
    }
    mpfr_clear(x);
    mpfr_clear(y);
}

}  // namespace
