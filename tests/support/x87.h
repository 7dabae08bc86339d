// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The x87's long double, the processor's own extended format on x86-64, as an oracle for the
// integer arithmetic: the same 80-bit layout, each operation rounded as the arithmetic rounds it.
#include "extended_bits.h"

#include <cstring>
#include <limits>

namespace kymalo {

static_assert(std::numeric_limits<long double>::digits == 64
                  && std::numeric_limits<long double>::max_exponent == 16384,
              "the oracle needs the x87's 80-bit long double");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the significand comes first in memory");

inline long double toLongDouble(ExtendedBits bits)
{
    long double value = 0;
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof bits.significand,
                &bits.signAndExponent, sizeof bits.signAndExponent);
    return value;
}

inline ExtendedBits fromLongDouble(long double value)
{
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent,
                reinterpret_cast<const unsigned char*>(&value) + sizeof bits.significand,
                sizeof bits.signAndExponent);
    return bits;
}

}  // namespace kymalo
