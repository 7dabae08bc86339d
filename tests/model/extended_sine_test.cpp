// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended_sine.h"

#include "bits.h"
#include "extended_constants.h"
#include "mpfr_64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace kymalo;

namespace {

// floor(2^bits v) of an MPFR constant, as 64-bit words, most significant first.
std::vector<std::uint64_t> fixedPointWords(void (*constant)(mpfr_t), int bits)
{
    mpfr_t value;
    mpfr_init2(value, 2048);
    constant(value);
    mpfr_mul_2si(value, value, bits, MPFR_RNDN);
    mpfr_floor(value, value);
    std::vector<std::uint64_t> words(static_cast<std::size_t>((bits + 64) / 64));
    // Peel the words off the bottom: w = v mod 2^64, v = (v - w) / 2^64.
    mpfr_t word;
    mpfr_init2(word, 2048);
    for (std::size_t i = words.size(); i-- > 0;) {
        mpfr_div_2ui(word, value, 64, MPFR_RNDN);
        mpfr_floor(word, word);
        mpfr_mul_2ui(word, word, 64, MPFR_RNDN);
        mpfr_sub(word, value, word, MPFR_RNDN);
        words[i] = static_cast<std::uint64_t>(mpfr_get_uj(word, MPFR_RNDN));
        mpfr_sub(value, value, word, MPFR_RNDN);
        mpfr_div_2ui(value, value, 64, MPFR_RNDN);
    }
    mpfr_clear(word);
    mpfr_clear(value);
    while (words.size() > 1 && words.front() == 0)
        words.erase(words.begin());
    return words;
}

void setTwoOverPi(mpfr_t value)
{
    mpfr_const_pi(value, MPFR_RNDN);
    mpfr_ui_div(value, 2, value, MPFR_RNDN);
}

void setHalfPi(mpfr_t value)
{
    mpfr_const_pi(value, MPFR_RNDN);
    mpfr_div_2ui(value, value, 1, MPFR_RNDN);
}

TEST(FastSineConstants, AreTheLeadingBitsOfTwoOverPiAndHalfPi)
{
    const std::vector<std::uint64_t> twoOverPi = fixedPointWords(setTwoOverPi, 256);
    const std::vector<std::uint64_t> halfPi = fixedPointWords(setHalfPi, 127);
    EXPECT_EQ(std::vector<std::uint64_t>(fastSineTwoOverPi().begin(), fastSineTwoOverPi().end()),
              twoOverPi);
    EXPECT_EQ(std::vector<std::uint64_t>(fastSineHalfPi().begin(), fastSineHalfPi().end()), halfPi);
}

struct ArgumentFamily {
    const char* name;
    int count;
    std::function<ExtendedBits(std::mt19937_64&)> draw;
};

void PrintTo(const ArgumentFamily& family, std::ostream* out) { *out << family.name; }

class FastSine : public ::testing::TestWithParam<ArgumentFamily> { };

// x exactly, in MPFR.
void setExtended(mpfr_t value, ExtendedBits x)
{
    mpfr_set_uj_2exp(value, std::uintmax_t{x.significand}, x.exponent() - 63, MPFR_RNDN);
    if (x.negative())
        mpfr_neg(value, value, MPFR_RNDN);
}

// The fast road's rounding is proven only through its error bound: so its approximation must lie
// within that bound of the exact sine (computed at 400 bits), and wherever it answers it must give
// MPFR's correctly rounded sine. On these families, which hold what the model computes and the
// arguments hardest for the reduction, it must also answer: falling back to MPFR is for cases that
// come once in billions.
TEST_P(FastSine, StaysWithinItsErrorBoundAndAnswersWithTheCorrectlyRoundedSine)
{
    mpfr_t x;
    mpfr_t exact;
    mpfr_t error;
    mpfr_t low;
    mpfr_init2(x, 64);
    mpfr_init2(exact, 400);
    mpfr_init2(error, 400);
    mpfr_init2(low, 64);
    std::mt19937_64 random(20240917);
    double worst = 0;  // the largest error seen, as a share of its bound
    for (int n = 0; n < GetParam().count; ++n) {
        const ExtendedBits bits = GetParam().draw(random);
        const std::optional<SineApproximation> y = fastSineApproximation(bits);
        ASSERT_TRUE(y) << "no approximation for " << text(bits);
        setExtended(x, bits);
        mpfr_sin(exact, x, MPFR_RNDN);
        ASSERT_EQ(y->negative, mpfr_signbit(exact) != 0) << "sin of " << text(bits);
        mpfr_abs(exact, exact, MPFR_RNDN);
        mpfr_mul_2si(exact, exact, -y->exponent,
                     MPFR_RNDN);  // in units of the approximation's last bit
        mpfr_set_uj_2exp(error, std::uintmax_t{y->high}, 64, MPFR_RNDN);
        mpfr_set_uj(low, std::uintmax_t{y->low}, MPFR_RNDN);
        mpfr_add(error, error, low, MPFR_RNDN);
        mpfr_sub(error, error, exact, MPFR_RNDN);
        mpfr_abs(error, error, MPFR_RNDN);
        ASSERT_LT(mpfr_cmp_ui(error, y->errorUnits), 0)
            << "sin of " << text(bits) << ": off by " << mpfr_get_d(error, MPFR_RNDN)
            << " units, bound " << y->errorUnits;
        worst = std::max(worst, mpfr_get_d(error, MPFR_RNDU) / static_cast<double>(y->errorUnits));

        const std::optional<ExtendedBits> fast = fastExtendedSine(bits);
        ASSERT_TRUE(fast) << "no answer for " << text(bits);
        ASSERT_EQ(text(*fast), text(mpfrExtendedSine(bits))) << "sin of " << text(bits);
    }
    RecordProperty("worst_error_share_of_bound", std::to_string(worst));
    mpfr_clear(x);
    mpfr_clear(exact);
    mpfr_clear(error);
    mpfr_clear(low);
}

std::uint64_t randomSignificand(std::mt19937_64& random)
{
    return random() | ExtendedBits::LeadingBit;
}

// The model's own phases, a/lambda - b/lambda as the samplers compute them, over six hours.
ExtendedBits modelPhase(std::mt19937_64& random)
{
    const Extended twoPi = TwoPi;
    const int i = static_cast<int>(random() % 1001);
    const Extended lambda = static_cast<int>(20 + random() % 181);
    const Extended speed = static_cast<int>(10 + random() % 91);
    const Extended t = static_cast<double>(random() % 216000) / 10;
    const Extended a = (i * twoPi) / lambda;
    const Extended b = ((twoPi * speed) * t) / lambda;
    return (random() % 2 == 0 ? a - b : a + b).bits();
}

// The extended value nearest to k pi/2 and its neighbours: |x| mod pi/2 is then as small as the
// format allows, which is where the reduction needs its extra bits.
ExtendedBits nearMultipleOfHalfPi(std::mt19937_64& random)
{
    mpfr_t exact;
    mpfr_init2(exact, 256);
    mpfr_const_pi(exact, MPFR_RNDN);
    const unsigned long k = 1 + random() % (1ul << (random() % 40));
    mpfr_mul_ui(exact, exact, k, MPFR_RNDN);
    mpfr_div_2ui(exact, exact, 1, MPFR_RNDN);
    const long exponent = mpfr_get_exp(exact) - 1;
    mpfr_mul_2si(exact, exact, 63 - exponent, MPFR_RNDN);
    const std::uint64_t nearest = static_cast<std::uint64_t>(mpfr_get_uj(exact, MPFR_RNDN));
    mpfr_clear(exact);
    const std::uint64_t neighbour = nearest + (random() % 5) - 2;
    if ((neighbour & ExtendedBits::LeadingBit) == 0)
        return ExtendedBits::normal(false, static_cast<int>(exponent), nearest);
    return ExtendedBits::normal(random() % 2 == 0, static_cast<int>(exponent), neighbour);
}

INSTANTIATE_TEST_SUITE_P(
    Families, FastSine,
    ::testing::Values(ArgumentFamily{"model_phases", 50000, modelPhase},
                      ArgumentFamily{"any_significand_from_2e_minus70_to_2e63", 50000,
                                     [](std::mt19937_64& random) {
                                         return ExtendedBits::normal(
                                             random() % 2 == 0,
                                             -70 + static_cast<int>(random() % 133),
                                             randomSignificand(random));
                                     }},
                      ArgumentFamily{"near_multiples_of_half_pi", 20000, nearMultipleOfHalfPi},
                      ArgumentFamily{"tiny_down_to_2e_minus16000", 10000,
                                     [](std::mt19937_64& random) {
                                         return ExtendedBits::normal(
                                             random() % 2 == 0,
                                             -16000 + static_cast<int>(random() % 15931),
                                             randomSignificand(random));
                                     }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ExtendedSine, KeepsTheSignOfZero)
{
    for (const bool negative : {false, true}) {
        const ExtendedBits zero = ExtendedBits::zero(negative);
        EXPECT_EQ(text(extendedSine(zero)), text(zero));
    }
}

TEST(ExtendedSine, OfInfinityOrNaNIsNaN)
{
    for (const ExtendedBits x : {ExtendedBits::infinity(false), ExtendedBits::infinity(true),
                                 ExtendedBits{0xc000000000000000, 0x7fff}}) {
        const ExtendedBits y = extendedSine(x);
        EXPECT_TRUE(y.isNaN()) << text(x) << " gives " << text(y);
    }
}

// Where the fast road declines: a subnormal's sine is the subnormal itself, and beyond 2^63 MPFR
// reduces the argument; both against a sine computed at 256 bits.
TEST(ExtendedSine, TakesMpfrBeyondTheFastRoad)
{
    const ExtendedBits subnormal{0x0000123456789abc, 0x8000};
    EXPECT_FALSE(fastExtendedSine(subnormal));
    EXPECT_EQ(text(extendedSine(subnormal)), text(subnormal));

    mpfr_t x;
    mpfr_t y;
    mpfr_init2(x, 64);
    mpfr_init2(y, 256);
    for (int exponent : {63, 100, 1000, 16383}) {
        const ExtendedBits big = ExtendedBits::normal(false, exponent, 0xb504f333f9de6484);
        EXPECT_FALSE(fastExtendedSine(big));
        mpfr_set_uj_2exp(x, std::uintmax_t{big.significand}, exponent - 63, MPFR_RNDN);
        mpfr_sin(y, x, MPFR_RNDN);
        mpfr_prec_round(y, 64, MPFR_RNDN);
        const ExtendedBits sine = extendedSine(big);
        const bool negative = mpfr_signbit(y) != 0;
        mpfr_abs(y, y, MPFR_RNDN);
        const long e = mpfr_get_exp(y) - 1;
        mpfr_mul_2si(y, y, 63 - e, MPFR_RNDN);
        EXPECT_EQ(text(sine),
                  text(ExtendedBits::normal(negative, static_cast<int>(e),
                                            static_cast<std::uint64_t>(mpfr_get_uj(y, MPFR_RNDN)))))
            << "sin(" << text(big) << ")";
    }
    mpfr_clear(x);
    mpfr_clear(y);
}

}  // namespace
