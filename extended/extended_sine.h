// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extended_bits.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kymalo {

// sin(x) rounded once to the nearest extended value, ties to even, for every extended x: the sine
// the model's curves are defined by, the same on every processor. The C library's sinl is not it:
// it is off by one unit in the last place for a few percent of the model's phases.
ExtendedBits extendedSine(ExtendedBits x);

// The two roads extendedSine takes, open to the tests. The fast one answers only when its error
// bound proves which way the rounding goes (all but a vanishing fraction of finite arguments below
// 2^63 in magnitude); MPFR answers always.
std::optional<ExtendedBits> fastExtendedSine(ExtendedBits x);
ExtendedBits mpfrExtendedSine(ExtendedBits x);

// What the fast road computes before it rounds, open to the test of its error bound:
// |sin x| ~ (high 2^64 + low) 2^exponent with high's leading bit set, less than errorUnits units of
// 2^exponent away from the exact value. None for zero and outside the fast road's arguments.
struct SineApproximation {
    bool negative;
    int exponent;
    std::uint64_t high;
    std::uint64_t low;
    std::uint64_t errorUnits;
};
std::optional<SineApproximation> fastSineApproximation(ExtendedBits x);

// The two constants the fast road is typed in with, most significant word first, for the test that
// recomputes them: floor(2^256 2/pi) and floor(2^127 pi/2).
const std::array<std::uint64_t, 4>& fastSineTwoOverPi();
const std::array<std::uint64_t, 2>& fastSineHalfPi();

}  // namespace kymalo
