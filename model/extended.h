#pragma once

#include <limits>

// The wave values are computed in the 80-bit extended format (64-bit significand, round to nearest
// even) and rounded to double when stored. On another format every sample would come out with
// other last bits, so refuse to build rather than draw subtly different curves.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Kymalo needs long double with a 64-bit significand (x86-64 extended precision): "
              "the wave values are defined in that arithmetic.");

// The extended value nearest to 2*pi (the literal carries more digits than the format holds, and
// the compiler rounds it once to nearest).
constexpr long double TwoPi = 6.283185307179586476925286766559005768394L;
