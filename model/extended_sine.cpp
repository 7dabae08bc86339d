#include "extended_sine.h"

#include <mpfr.h>

#include <array>
#include <climits>
#include <cstddef>

// The fast road works in fixed point on 128-bit integers and carries a bound on its error, so that
// it can tell when its approximation and the exact sine round to the same extended value; when the
// bound cannot tell, MPFR (correctly rounded by construction) decides.
//
// x = (-1)^s M 2^(e-63), M a 64-bit significand with its leading bit set.
// 1. Reduction, for 1/2 <= |x| < 2^63: |x| 2/pi = k + f with k whole and |f| <= 1/2, from the
//    exact 320-bit product of M with 256 bits of 2/pi; below 1/2, k = 0 and f is not needed.
//    The product's bits above the point, taken mod 4, give k's quadrant: the multiples of 4 that the
//    table's leading bits would add are whole turns. The phase is never wrapped by the model, so
//    this product is what keeps hours of simulated time exact.
// 2. r = f pi/2, |r| <= pi/4, and z = r^2, each as a normalised 128-bit fraction.
// 3. sin r = r (1 - z/3! + z^2/5! - ...), cos r = 1 - z/2! + z^2/4! - ..., by Horner's rule in
//    unsigned Q1.127: every partial sum of these alternating series lies in (0, 1], so nothing
//    goes negative or overflows.
// 4. sin x is +-sin r or +-cos r after k's quadrant; round its 128 bits to 64.
//
// Error bound, with u = 2^-127 and lz the leading zeros of f's 192 kept bits (2^(-lz-1) <= |f|):
// - f is within 2^-191 of the exact fraction: the table's truncation adds less than
//   2^(e-255) <= 2^-193 and dropping f's bits past the 192nd less than 2^-192. Relative to f that
//   is at most 2^(lz-190) (1 + 2^-69) for lz <= MaxLeadingZeros. Keeping f's leading 128 bits,
//   pi/2 truncated to 128 bits and the product truncated to 128 bits add less than u each:
//   r = r_exact (1 + er) with |er| < 1.01 2^(lz-190) + 3.01 u (er = 0 when |x| < 1/2).
// - z is r^2 floored twice: z_exact - z < u + 2.01 |er| z_exact, and z <= 0.62.
// - The series: each coefficient is rounded (u/2), each product floored (u), and an error carried
//   in is multiplied by z < 1: less than 24 u for the 16 sine terms, 25.5 u for the 17 cosine terms;
//   the first omitted term is below u/128. On [0, 0.62], |S'| <= 1/6, |C'| <= 1/2, S >= 0.9 and
//   C >= 0.707.
// - sine: 1.231 |er| + 27.9 u relatively (the last product floored adds u); cosine:
//   0.881 |er| + 36.8 u. Both below 1.244 2^(lz-190) + 40.5 u.
// The result's 128 bits y lie in [2^127, 2^128), so the error in units of y's last bit is below
// 2^(lz-61.68) + 81: ErrorUnits below takes twice that. Round to nearest moves only at the
// midpoints between extended values, 2^63 units apart in y's low half (2^62 just under a power of
// two), and sin x is never a midpoint for x != 0 (it is transcendental). So whenever y's low 64
// bits are further than that bound from 2^63, y and the exact sine round alike.
namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

constexpr u64 High(u128 v) { return static_cast<u64>(v >> 64); }
constexpr u64 Low(u128 v) { return static_cast<u64>(v); }
constexpr u128 Join(u64 high, u64 low) { return (u128{high} << 64) | low; }

int LeadingZeros(u64 v) { return v == 0 ? 64 : __builtin_clzll(v); }
int LeadingZeros(u128 v) { return High(v) != 0 ? LeadingZeros(High(v)) : 64 + LeadingZeros(Low(v)); }

struct Product256 {
    u128 high;
    u128 low;
};

[[gnu::always_inline]] inline Product256 Multiply(u128 a, u128 b)
{
    const u128 ll = u128{Low(a)} * Low(b);
    const u128 lh = u128{Low(a)} * High(b);
    const u128 hl = u128{High(a)} * Low(b);
    const u128 hh = u128{High(a)} * High(b);
    const u128 middle = (ll >> 64) + Low(lh) + Low(hl);  // below 3 2^64: no overflow
    return {hh + (lh >> 64) + (hl >> 64) + (middle >> 64), (middle << 64) | Low(ll)};
}

// floor(a b / 2^128)
[[gnu::always_inline]] inline u128 MultiplyHigh(u128 a, u128 b) { return Multiply(a, b).high; }

// floor(2^256 2/pi) and floor(2^127 pi/2), most significant word first.
constexpr std::array<u64, 4> TwoOverPi{0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041,
                                       0xfe5163abdebbc561};
constexpr std::array<u64, 2> HalfPiWords{0xc90fdaa22168c234, 0xc4c6628b80dc1cd1};
constexpr u128 HalfPi = Join(HalfPiWords[0], HalfPiWords[1]);

// 1 in Q1.127, the fixed point of the series.
constexpr u128 One = u128{1} << 127;

constexpr u128 InverseFactorial(int n)
{
    u128 factorial = 1;
    for (int i = 2; i <= n; ++i)
        factorial *= static_cast<unsigned>(i);
    const u128 quotient = One / factorial;
    const u128 remainder = One % factorial;
    return remainder >= factorial - remainder ? quotient + 1 : quotient;
}

// 1/first!, 1/(first+2)!, ... in Q1.127, rounded to nearest.
template <std::size_t Count>
constexpr std::array<u128, Count> SeriesTerms(int first)
{
    std::array<u128, Count> terms{};
    for (std::size_t n = 0; n < Count; ++n)
        terms[n] = InverseFactorial(first + 2 * static_cast<int>(n));
    return terms;
}

// Enough terms that the first one left out, z^16/33! and z^17/34! at z = 0.62, is below 2^-134.
constexpr auto SineTerms = SeriesTerms<16>(1);
constexpr auto CosineTerms = SeriesTerms<17>(0);

// sum (-1)^n terms[n] z^n in Q1.127, for z in Q0.128. Its even and odd terms are two series in
// w = z^2 with positive terms, summed by Horner's rule side by side (half the chain of products
// one after the other that a single Horner sum would wait for), then
// sum = even(w) - z odd(w).
template <std::size_t Count>
u128 Series(const std::array<u128, Count>& terms, u128 z)
{
    const u128 w = MultiplyHigh(z, z);
    std::size_t even = (Count - 1) / 2 * 2;
    std::size_t odd = (Count - 2) / 2 * 2 + 1;
    u128 evenSum = terms[even];
    u128 oddSum = terms[odd];
    while (even > 0 || odd > 1) {
        if (even > 0) {
            even -= 2;
            evenSum = terms[even] + MultiplyHigh(w, evenSum);
        }
        if (odd > 1) {
            odd -= 2;
            oddSum = terms[odd] + MultiplyHigh(w, oddSum);
        }
    }
    return evenSum - MultiplyHigh(z, oddSum);
}

// Beyond this many leading zeros of f, its relative error could reach the 2^62 units that would
// let the bound span two midpoints; no extended x below 2^63 comes that close to a multiple of pi/2
// that we know of, and MPFR takes any that does.
constexpr int MaxLeadingZeros = 120;
// Below this the reduced argument's own exponent, and the result's, stay clear of the subnormals.
constexpr int LowestFastExponent = -16000;
constexpr int HighestFastExponent = 62;

u64 ErrorUnits(int leadingZeros)
{
    constexpr u64 SeriesAndRounding = 256;
    return (u64{1} << (leadingZeros > 60 ? leadingZeros - 60 : 0)) + SeriesAndRounding;
}

// The 64 bits of a 320-bit number (five words, least significant first) from bit `at` up.
u64 BitsAt(const std::array<u64, 5>& words, int at)
{
    const std::size_t word = static_cast<std::size_t>(at / 64);
    const int shift = at % 64;
    const u64 low = word < words.size() ? words[word] : 0;
    const u64 high = word + 1 < words.size() ? words[word + 1] : 0;
    return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
}

}  // namespace

std::optional<SineApproximation> FastSineApproximation(ExtendedBits x)
{
    const bool negative = (x.signAndExponent & ExtendedSignBit) != 0;
    const int biased = x.signAndExponent & ExtendedExponentMask;
    if ((x.significand & ExtendedLeadingBit) == 0 || biased == 0 || biased == ExtendedExponentMask)
        return std::nullopt;  // zero, subnormal, infinite or NaN
    const int exponent = biased - ExtendedExponentBias;
    if (exponent < LowestFastExponent || exponent > HighestFastExponent)
        return std::nullopt;

    u128 r;             // |r| = r 2^rExponent, r normalised
    int rExponent;
    bool rNegative = false;
    unsigned quadrant = 0;
    int leadingZeros = 0;
    if (exponent <= -2) {
        r = u128{x.significand} << 64;  // |x| < 1/2 < pi/4: r is x itself, exactly
        rExponent = exponent - 127;
    } else {
        std::array<u64, 5> product{};
        u128 carry = 0;
        for (std::size_t i = 0; i < TwoOverPi.size(); ++i) {
            const u128 partial = u128{x.significand} * TwoOverPi[TwoOverPi.size() - 1 - i] + carry;
            product[i] = Low(partial);
            carry = High(partial);
        }
        product[4] = Low(carry);
        // |x| 2/pi = product 2^-point, up to the table's truncation.
        const int point = 319 - exponent;
        quadrant = static_cast<unsigned>(BitsAt(product, point));
        u64 f2 = BitsAt(product, point - 64);
        u64 f1 = BitsAt(product, point - 128);
        u64 f0 = BitsAt(product, point - 192);
        if ((f2 >> 63) != 0) {
            // The fraction is 1/2 or more: take the next whole number and f = fraction - 1 < 0.
            ++quadrant;
            rNegative = true;
            f0 = ~f0 + 1;
            f1 = ~f1 + (f0 == 0 ? 1 : 0);
            f2 = ~f2 + (f0 == 0 && f1 == 0 ? 1 : 0);
        }
        if (f2 != 0)
            leadingZeros = LeadingZeros(f2);
        else if (f1 != 0)
            leadingZeros = 64 + LeadingZeros(f1);
        else
            leadingZeros = 128 + LeadingZeros(f0);
        if (leadingZeros > MaxLeadingZeros)
            return std::nullopt;
        // f's leading 128 bits: |f| = fraction 2^(-leadingZeros-128).
        const u128 upper = Join(f2, f1);
        const int shift = leadingZeros;
        const u128 fraction = shift == 0 ? upper
                              : shift < 64 ? (upper << shift) | (f0 >> (64 - shift))
                                           : Join(f1, f0) << (shift - 64);
        const Product256 scaled = Multiply(fraction, HalfPi);  // in [2^254, 2^256)
        const int normalise = (High(scaled.high) >> 63) != 0 ? 0 : 1;
        r = normalise == 0 ? scaled.high : (scaled.high << 1) | (scaled.low >> 127);
        rExponent = -leadingZeros - 127 - normalise;
    }

    // |r| < 1, so 2 rExponent + 256 <= 0.
    const int zShift = -(2 * rExponent + 256);
    const u128 z = zShift >= 128 ? 0 : MultiplyHigh(r, r) >> zShift;

    const bool cosine = (quadrant & 1) != 0;
    u128 y;
    int yExponent;  // |sin x| ~ y 2^yExponent, y normalised
    if (cosine) {
        const u128 c = Series(CosineTerms, z);  // in [0.7, 1] as Q1.127
        const int shift = LeadingZeros(c);
        y = c << shift;
        yExponent = -127 - shift;
    } else {
        const Product256 product = Multiply(r, Series(SineTerms, z));  // in [0.45 2^255, 2^255)
        const int shift = LeadingZeros(product.high);                 // 1 or 2
        y = (product.high << shift) | (product.low >> (128 - shift));
        yExponent = rExponent + 1 - shift;
    }

    const bool turnedOver = ((quadrant & 2) != 0) != (!cosine && rNegative);
    return SineApproximation{negative != turnedOver, yExponent, High(y), Low(y), ErrorUnits(leadingZeros)};
}

std::optional<ExtendedBits> FastExtendedSine(ExtendedBits x)
{
    if (x.significand == 0 && (x.signAndExponent & ExtendedExponentMask) == 0)
        return x;  // sin(+-0) = +-0
    const std::optional<SineApproximation> y = FastSineApproximation(x);
    if (!y)
        return std::nullopt;
    const u64 distance = y->low >= ExtendedLeadingBit ? y->low - ExtendedLeadingBit : ExtendedLeadingBit - y->low;
    if (distance <= y->errorUnits)
        return std::nullopt;
    u64 significand = y->high;
    int exponent = y->exponent + 127;
    if (y->low > ExtendedLeadingBit && ++significand == 0) {
        significand = ExtendedLeadingBit;
        ++exponent;
    }
    return ExtendedBits{significand, static_cast<std::uint16_t>((y->negative ? ExtendedSignBit : 0)
                                                                | (exponent + ExtendedExponentBias))};
}

namespace {

static_assert(sizeof(unsigned long) * CHAR_BIT >= 64, "MPFR's unsigned long carries a whole significand");

// MPFR writes 1 as 0.5 2^1: its exponents are one above ours. The extended range then runs from the
// smallest subnormal, 2^-16445, to just below 2^16384; mpfr_subnormalize rounds the subnormals.
constexpr mpfr_exp_t MpfrLowestExponent = -16444;
constexpr mpfr_exp_t MpfrHighestExponent = 16384;
constexpr int SubnormalScale = ExtendedExponentBias + 62;  // a subnormal is significand 2^-16445

void SetFromBits(mpfr_t value, ExtendedBits x)
{
    const int sign = (x.signAndExponent & ExtendedSignBit) != 0 ? -1 : 1;
    const int biased = x.signAndExponent & ExtendedExponentMask;
    if (biased == ExtendedExponentMask) {
        if (x.significand == ExtendedLeadingBit)
            mpfr_set_inf(value, sign);
        else
            mpfr_set_nan(value);
        return;
    }
    if (x.significand == 0) {
        mpfr_set_zero(value, sign);
        return;
    }
    const long scale = (biased == 0 ? 1 : biased) - ExtendedExponentBias - 63;
    mpfr_set_ui_2exp(value, x.significand, scale, MPFR_RNDN);  // exact: 64 bits into 64
    if (sign < 0)
        mpfr_neg(value, value, MPFR_RNDN);
}

ExtendedBits BitsOf(mpfr_t value)
{
    if (mpfr_nan_p(value))
        return {0xc000000000000000, 0xffff};  // the x87's default quiet NaN
    const std::uint16_t sign = mpfr_signbit(value) ? ExtendedSignBit : 0;
    if (mpfr_inf_p(value))
        return {ExtendedLeadingBit, static_cast<std::uint16_t>(sign | ExtendedExponentMask)};
    if (mpfr_zero_p(value))
        return {0, sign};
    const long exponent = mpfr_get_exp(value) - 1;  // ours
    mpfr_abs(value, value, MPFR_RNDN);
    if (exponent >= 1 - ExtendedExponentBias) {
        mpfr_mul_2si(value, value, 63 - exponent, MPFR_RNDN);
        return {mpfr_get_ui(value, MPFR_RNDN), static_cast<std::uint16_t>(sign | (exponent + ExtendedExponentBias))};
    }
    mpfr_mul_2si(value, value, SubnormalScale, MPFR_RNDN);
    return {mpfr_get_ui(value, MPFR_RNDN), sign};
}

}  // namespace

ExtendedBits MpfrExtendedSine(ExtendedBits x)
{
    const mpfr_exp_t savedLowest = mpfr_get_emin();
    const mpfr_exp_t savedHighest = mpfr_get_emax();
    mpfr_set_emin(MpfrLowestExponent);
    mpfr_set_emax(MpfrHighestExponent);
    mpfr_t argument;
    mpfr_t sine;
    mpfr_init2(argument, 64);
    mpfr_init2(sine, 64);
    SetFromBits(argument, x);
    const int ternary = mpfr_sin(sine, argument, MPFR_RNDN);
    mpfr_subnormalize(sine, ternary, MPFR_RNDN);
    const ExtendedBits result = BitsOf(sine);
    mpfr_clear(argument);
    mpfr_clear(sine);
    mpfr_set_emin(savedLowest);
    mpfr_set_emax(savedHighest);
    return result;
}

const std::array<std::uint64_t, 4>& FastSineTwoOverPi() { return TwoOverPi; }
const std::array<std::uint64_t, 2>& FastSineHalfPi() { return HalfPiWords; }

ExtendedBits ExtendedSine(ExtendedBits x)
{
    if (const std::optional<ExtendedBits> fast = FastExtendedSine(x))
        return *fast;
    return MpfrExtendedSine(x);
}
