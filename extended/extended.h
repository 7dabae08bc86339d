#pragma once

#include "extended_bits.h"

#include <cstdint>

// Extended precision computed with integers alone, the same on every processor: a 64-bit
// significand, the x87's exponent range with its subnormals and infinities, and each operation
// exactly rounded to nearest, ties to even. That is bit for bit what the x87 gives, which the tests
// check on x86-64. The sine is correctly rounded, which the C library's sinl is not.
class Extended {
public:
    constexpr Extended() = default;
    Extended(int value);               // exact
    Extended(double value);            // exact
    explicit operator double() const;  // rounded to nearest, ties to even

    // significand 2^exponent, for constants given by their bits; the value must be a normal
    // extended number.
    static constexpr Extended fromBinary(std::uint64_t significand, int exponent)
    {
        int shift = 0;
        while ((significand & ExtendedBits::LeadingBit) == 0) {
            significand <<= 1;
            ++shift;
        }
        return fromBits(ExtendedBits::normal(false, exponent + 63 - shift, significand));
    }
    static constexpr Extended fromBits(ExtendedBits bits)
    {
        Extended value;
        value.mBits = bits;
        return value;
    }
    constexpr ExtendedBits bits() const { return mBits; }

    constexpr Extended operator-() const { return fromBits(mBits.negated()); }
    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend Extended sin(Extended x);

private:
    ExtendedBits mBits;
};
