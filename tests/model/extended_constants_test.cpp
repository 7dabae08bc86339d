// SPDX-License-Identifier: GPL-3.0-or-later
// The model's constants are each the extended value nearest to what they stand for: the last bit
// of either moves curves and clock alike, yet few of the clock's ticks would show it.
#include "extended_constants.h"

#include "bits.h"
#include "mpfr_64.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace kymalo;

namespace {

struct ConstantCase {
    const char* name;
    Extended value;
    std::function<void(mpfr_t)> exact;  // at MPFR's precision of its argument, rounded to nearest
};

void PrintTo(const ConstantCase& c, std::ostream* out) { *out << c.name; }

class ExtendedConstant : public ::testing::TestWithParam<ConstantCase> { };

TEST_P(ExtendedConstant, IsTheExtendedValueNearestToIt)
{
    mpfr_t nearest;
    mpfr_init2(nearest, 64);
    GetParam().exact(nearest);
    const long exponent = mpfr_get_exp(nearest) - 1;  // MPFR writes 1 as 0.5 2^1
    mpfr_mul_2si(nearest, nearest, 63 - exponent, MPFR_RNDN);
    const ExtendedBits expected =
        ExtendedBits::normal(false, static_cast<int>(exponent),
                             static_cast<std::uint64_t>(mpfr_get_uj(nearest, MPFR_RNDN)));
    mpfr_clear(nearest);
    EXPECT_EQ(text(GetParam().value.bits()), text(expected));
}

INSTANTIATE_TEST_SUITE_P(Model, ExtendedConstant,
                         ::testing::Values(ConstantCase{"TwoPi", TwoPi,
                                                        [](mpfr_t v) {
                                                            mpfr_const_pi(v, MPFR_RNDN);
                                                            mpfr_mul_2ui(v, v, 1, MPFR_RNDN);
                                                        }},
                                           ConstantCase{"ClockStep", ClockStep,
                                                        [](mpfr_t v) {
                                                            mpfr_set_str(v, "0.1", 10, MPFR_RNDN);
                                                        }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
