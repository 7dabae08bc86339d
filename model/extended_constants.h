// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extended.h"

namespace kymalo {

// The model's two constants, each the extended value nearest to it, given by its bits so that no
// conversion can move its last bit.

// 2 pi: pi's first 64 bits, C90FDAA22168C234, rounded up by the next ones, C4C6...
inline constexpr Extended TwoPi = Extended::fromBinary(0xc90fdaa22168c235, -61);

// The clock's step, 0.1: 0.CCCC... in hexadecimal, rounded up in the last place. Adding it in
// extended precision and rounding to double gives another sequence than adding the double 0.1:
// after 4 ticks the clock is just below 0.4, not on it.
inline constexpr Extended ClockStep = Extended::fromBinary(0xcccccccccccccccd, -67);

}  // namespace kymalo
