#pragma once

#include "extended_bits.h"

#include <cstdint>

// Extended precision computed with integers alone, for processors whose long double is another
// format. Each operation gives the exactly rounded result (to nearest, ties to even, 64-bit
// significand, the extended exponent range with its subnormals and infinities): bit for bit what
// the x87 gives, so that the curves come out the same on every processor.
class PortableExtended {
public:
    constexpr PortableExtended() = default;
    PortableExtended(int value);     // exact
    PortableExtended(double value);  // exact
    explicit operator double() const;  // rounded to nearest, ties to even

    // significand 2^exponent, for constants given by their bits; the value must be a normal
    // extended number.
    static constexpr PortableExtended FromBinary(std::uint64_t significand, int exponent)
    {
        int shift = 0;
        while ((significand & ExtendedLeadingBit) == 0) {
            significand <<= 1;
            ++shift;
        }
        return FromBits({significand, static_cast<std::uint16_t>(exponent + 63 - shift + ExtendedExponentBias)});
    }
    static constexpr PortableExtended FromBits(ExtendedBits bits)
    {
        PortableExtended value;
        value.mBits = bits;
        return value;
    }
    constexpr ExtendedBits Bits() const { return mBits; }

    PortableExtended operator-() const;
    friend PortableExtended operator+(PortableExtended a, PortableExtended b);
    friend PortableExtended operator-(PortableExtended a, PortableExtended b);
    friend PortableExtended operator*(PortableExtended a, PortableExtended b);
    friend PortableExtended operator/(PortableExtended a, PortableExtended b);
    friend PortableExtended sin(PortableExtended x);

private:
    ExtendedBits mBits;
};
