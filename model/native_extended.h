#pragma once

#include "extended_bits.h"
#include "extended_sine.h"

#include <cstdint>
#include <cstring>
#include <limits>

// Where long double is the x87's 80-bit format, the processor rounds each operation exactly as the
// model means it. The sine is another matter: the C library's sinl misses the correctly rounded
// value by a unit in the last place for a few percent of arguments, so the sine goes through the
// same correctly rounded routine as the portable arithmetic.
static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "the native extended arithmetic needs the x87's 80-bit long double; "
              "configure with -DKYMALO_EXTENDED=portable");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the significand comes first in memory");

class NativeExtended {
public:
    constexpr NativeExtended() = default;
    constexpr NativeExtended(int value) : mValue(value) {}
    constexpr NativeExtended(double value) : mValue(value) {}
    explicit constexpr operator double() const { return static_cast<double>(mValue); }

    // significand 2^exponent, for constants given by their bits: exact, since each doubling or
    // halving of a normal value is.
    static constexpr NativeExtended FromBinary(std::uint64_t significand, int exponent)
    {
        long double value = static_cast<long double>(significand);
        for (; exponent > 0; --exponent)
            value *= 2;
        for (; exponent < 0; ++exponent)
            value /= 2;
        return FromLongDouble(value);
    }
    static constexpr NativeExtended FromLongDouble(long double value)
    {
        NativeExtended result;
        result.mValue = value;
        return result;
    }
    constexpr long double LongDouble() const { return mValue; }

    static NativeExtended FromBits(ExtendedBits bits)
    {
        long double value = 0;
        std::memcpy(&value, &bits.significand, sizeof bits.significand);
        std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof bits.significand, &bits.signAndExponent,
                    sizeof bits.signAndExponent);
        return FromLongDouble(value);
    }
    ExtendedBits Bits() const
    {
        ExtendedBits bits;
        std::memcpy(&bits.significand, &mValue, sizeof bits.significand);
        std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&mValue) + sizeof bits.significand,
                    sizeof bits.signAndExponent);
        return bits;
    }

    constexpr NativeExtended operator-() const { return FromLongDouble(-mValue); }
    friend constexpr NativeExtended operator+(NativeExtended a, NativeExtended b)
    {
        return FromLongDouble(a.mValue + b.mValue);
    }
    friend constexpr NativeExtended operator-(NativeExtended a, NativeExtended b)
    {
        return FromLongDouble(a.mValue - b.mValue);
    }
    friend constexpr NativeExtended operator*(NativeExtended a, NativeExtended b)
    {
        return FromLongDouble(a.mValue * b.mValue);
    }
    friend constexpr NativeExtended operator/(NativeExtended a, NativeExtended b)
    {
        return FromLongDouble(a.mValue / b.mValue);
    }
    friend NativeExtended sin(NativeExtended x) { return FromBits(ExtendedSine(x.Bits())); }

private:
    long double mValue = 0;
};
