// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended_sine.h"

#include "detail/wide_integer.h"
#include "mpfr_64.h"

#include <array>
#include <climits>
#include <cstddef>

namespace kymalo {

// The fast road works in fixed point on 128-bit integers and carries a bound on its error, so that
// it can tell when its approximation and the exact sine round to the same extended value; when the
// bound cannot tell, MPFR (correctly rounded by construction) decides.
//
// x = (-1)^s M 2^(e-63), M a 64-bit significand with its leading bit set.
// 1. Reduction, for |x| >= 2^-10: |x| 2/pi = k + f with k whole and |f| <= 1/2, from the exact
//    320-bit product of M with 256 bits of 2/pi. The product's bits above the point, taken mod 4,
//    give k's quadrant: the multiples of 4 that the table's leading bits would add are whole turns.
//    The model never wraps its phases, so this product is what keeps hours of simulated time exact.
//    Then sin |x| is +-sin(|f| pi/2) or +-cos(|f| pi/2) after the quadrant.
// 2. |f| = j/256 + h with j whole and |h| <= 1/512, so that |f| pi/2 = a + t with a = j pi/512,
//    whose sine and cosine come from a table (MPFR's, rounded to 128 bits), and |t| <= pi/1024:
//    sin(a + t) = sin a cos t + cos a sin t, cos(a + t) = cos a cos t - sin a sin t.
//    When j = 0, and when |x| < 2^-10 (then t = x exactly), the table has nothing to add and t is
//    carried as a normalised 128-bit number, which keeps it exact relatively however small it is.
// 3. With z = t^2 <= 9.5e-6: sin t = t (1 - z/3! + z^2/5! - ... - z^5/11!) and
//    cos t = 1 - z/2! + ... - z^5/10!, in unsigned Q1.127; the first terms left out are below
//    2^-129.
// 4. Round the result's 128 bits to 64.
//
// Error bound, with u = 2^-127:
// - The reduction leaves f within 2^-191 of the exact fraction: the table's truncation adds less
//   than 2^(e-255) <= 2^-193, dropping f's bits past the 192nd less than 2^-192.
// - Each series: its coefficients are rounded (u/2), its products floored (u), and an error carried
//   in is multiplied by w = z^2 < 2^-33: below 4 u in all; the first term left out is below u/4.
//   On z <= 9.5e-6 both series lie within 1e-5 of 1 and move by at most z/2 when z moves.
// - Table road (j >= 1): t is known to within 2^-133 (h's bits below 2^-136 dropped, pi/2
//   truncated, the product floored), so sin t to within u/16 and cos t to within 4.8 u. With the
//   table's values within u/4, both products floored and sin t's term shifted down, the sum is
//   within 7.2 u. The result is at least sin(pi/1024) > 2^-8.4, so it is normalised by a shift of
//   at most 9 bits, and its error in units of its last bit is below 7.2 2^shift. The allowance,
//   TableRoadError 2^shift with TableRoadError = 18, is 2.5 times that.
// - Small road (lz the leading zeros of f's 192 bits, so 2^(-lz-1) <= |f|): relative to f the
//   reduction's error is at most 2^(lz-190) (1 + 2^-69) for lz <= MaxLeadingZeros; keeping f's
//   leading 128 bits, pi/2 truncated and the product floored add below u each:
//   t = t_exact (1 + et) with |et| < 1.01 2^(lz-190) + 3.01 u, and et = 0 when t is x itself.
//   sin t = t S(z) is then off by at most |et| + 5.2 u relatively (the last product floored adds
//   u), cos t by 4.8 u + 1e-5 |et|. The result lies in [2^127, 2^128), so in units of its last bit
//   that is below 2^(lz-61.98) + 16.5: a term that grows with lz and one that does not. The
//   allowance (smallRoadErrorUnits) takes 2^(lz-61) for the first, 1.97 times its bound, and
//   SeriesAndRounding = 40 for the second, 2.4 times its bound; for lz <= 61 the first is allowed
//   1, where it is below 2^-0.98.
// Round to nearest moves only at the midpoints between extended values, 2^63 units apart in the
// result's low half (2^62 just under a power of two), and sin x is never a midpoint for x != 0 (it
// is transcendental). So whenever the result's low 64 bits are further than the allowance from
// 2^63, the result and the exact sine round alike.
namespace {

using namespace wide;

struct Product256 {
    u128 high;
    u128 low;
};

[[gnu::always_inline]] inline Product256 multiply(u128 a, u128 b)
{
    const u128 ll = u128{low(a)} * low(b);
    const u128 lh = u128{low(a)} * high(b);
    const u128 hl = u128{high(a)} * low(b);
    const u128 hh = u128{high(a)} * high(b);
    const u128 middle = (ll >> 64) + low(lh) + low(hl);  // below 3 2^64: no overflow
    return {hh + (lh >> 64) + (hl >> 64) + (middle >> 64), (middle << 64) | low(ll)};
}

// floor(a b / 2^128)
[[gnu::always_inline]] inline u128 multiplyHigh(u128 a, u128 b) { return multiply(a, b).high; }

// floor(2^256 2/pi) and floor(2^127 pi/2), most significant word first.
constexpr std::array<u64, 4> TwoOverPi{0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041,
                                       0xfe5163abdebbc561};
constexpr std::array<u64, 2> HalfPiWords{0xc90fdaa22168c234, 0xc4c6628b80dc1cd1};
constexpr u128 HalfPi = join(HalfPiWords[0], HalfPiWords[1]);

// 1 in Q1.127, the fixed point of the series.
constexpr u128 One = u128{1} << 127;

constexpr u128 inverseFactorial(int n)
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
constexpr std::array<u128, Count> seriesTerms(int first)
{
    std::array<u128, Count> terms{};
    for (std::size_t n = 0; n < Count; ++n)
        terms[n] = inverseFactorial(first + 2 * static_cast<int>(n));
    return terms;
}

constexpr auto SineTerms = seriesTerms<6>(1);    // sin t / t
constexpr auto CosineTerms = seriesTerms<6>(0);  // cos t

// sum (-1)^n terms[n] z^n in Q1.127, for z in Q0.128: its even and odd terms as two series in
// w = z^2 with positive terms, summed side by side, then sum = even(w) - z odd(w).
[[gnu::always_inline]] inline u128 series(const std::array<u128, 6>& terms, u128 z)
{
    const u128 w = multiplyHigh(z, z);
    const u128 even = terms[0] + multiplyHigh(w, terms[2] + multiplyHigh(w, terms[4]));
    const u128 odd = terms[1] + multiplyHigh(w, terms[3] + multiplyHigh(w, terms[5]));
    return even - multiplyHigh(z, odd);
}

// sin and cos of j pi/512 for j = 0 ... 128, rounded to nearest in Q0.128 (cos 0 = 1 is never
// read), computed by MPFR the first time a sine is taken.
constexpr int TableSteps = 128;  // from 0 to pi/4
struct AngleTable {
    std::array<u128, TableSteps + 1> sine;
    std::array<u128, TableSteps + 1> cosine;
};

u128 fixed128(mpfr_t value, mpfr_t scratch)
{
    mpfr_mul_2ui(value, value, 128, MPFR_RNDN);
    mpfr_rint(value, value, MPFR_RNDN);
    mpfr_div_2ui(scratch, value, 64, MPFR_RNDN);
    mpfr_floor(scratch, scratch);
    const u64 high = static_cast<u64>(mpfr_get_uj(scratch, MPFR_RNDN));
    mpfr_mul_2ui(scratch, scratch, 64, MPFR_RNDN);
    mpfr_sub(value, value, scratch, MPFR_RNDN);
    return join(high, static_cast<u64>(mpfr_get_uj(value, MPFR_RNDN)));
}

AngleTable computeAngleTable()
{
    AngleTable table{};
    mpfr_t angle;
    mpfr_t sine;
    mpfr_t cosine;
    mpfr_t scratch;
    for (mpfr_t* v : {&angle, &sine, &cosine, &scratch})
        mpfr_init2(*v, 256);
    for (int j = 1; j <= TableSteps; ++j) {
        mpfr_const_pi(angle, MPFR_RNDN);
        mpfr_mul_ui(angle, angle, static_cast<unsigned long>(j), MPFR_RNDN);
        mpfr_div_2ui(angle, angle, 9, MPFR_RNDN);
        mpfr_sin_cos(sine, cosine, angle, MPFR_RNDN);
        table.sine[static_cast<std::size_t>(j)] = fixed128(sine, scratch);
        table.cosine[static_cast<std::size_t>(j)] = fixed128(cosine, scratch);
    }
    for (mpfr_t* v : {&angle, &sine, &cosine, &scratch})
        mpfr_clear(*v);
    return table;
}

const AngleTable& angles()
{
    static const AngleTable table = computeAngleTable();
    return table;
}

// Beyond this many leading zeros of f its relative error could reach the 2^62 units that would let
// the bound span two midpoints. No x of the reduction's range comes near it: by the continued
// fractions of 2^(e-62)/pi, which give the best approximations M 2^(e-62)/pi to whole numbers over
// all 64-bit M, |f| >= 2^-73.65 for every exponent e from -10 to 62, so lz <= 73.
constexpr int MaxLeadingZeros = 120;
// Below this the result stays clear of the subnormals.
constexpr int LowestFastExponent = -16000;
constexpr int HighestFastExponent = 62;
// Below this t is x itself: 2^-10 < pi/1024.
constexpr int LowestReducedExponent = -10;

// The error allowances, in units of the result's last bit, each derived at the top of this file.
constexpr u64 TableRoadError = 18;  // times 2^shift, the result's normalising shift
u64 smallRoadErrorUnits(int lz)
{
    constexpr u64 SeriesAndRounding = 40;
    return (u64{1} << (lz > 61 ? lz - 61 : 0)) + SeriesAndRounding;
}

// The 64 bits of (high low) from bit `shift` of low up, 0 <= shift < 64, without a branch: the
// second shift by 64 - shift, which C++ leaves undefined for shift = 0, is taken in two steps.
u64 funnel(u64 low, u64 high, int shift) { return (low >> shift) | ((high << 1) << (63 - shift)); }

// -v for a 192-bit v, most significant word first.
void negate(u64& v2, u64& v1, u64& v0)
{
    v0 = ~v0 + 1;
    v1 = ~v1 + (v0 == 0 ? 1 : 0);
    v2 = ~v2 + (v0 == 0 && v1 == 0 ? 1 : 0);
}

}  // namespace

std::optional<SineApproximation> fastSineApproximation(ExtendedBits x)
{
    const bool negative = x.negative();
    if ((x.significand & ExtendedBits::LeadingBit) == 0 || x.biasedExponent() == 0 || !x.isFinite())
        return std::nullopt;  // zero, subnormal, infinite or NaN
    const int exponent = x.exponent();
    if (exponent < LowestFastExponent || exponent > HighestFastExponent)
        return std::nullopt;

    u128 t;  // |t| = t 2^tExponent on the small road, t normalised
    int tExponent;
    bool fNegative = false;
    unsigned quadrant = 0;
    int fLeadingZeros = 0;
    if (exponent < LowestReducedExponent) {
        t = u128{x.significand} << 64;
        tExponent = exponent - 127;
    } else {
        // |x| 2/pi = (p4 p3 p2 p1 p0) 2^(exponent - 319), up to the table's truncation: the
        // fraction's 192 bits start at bit 127 - exponent, in word 1 or 2, and two more bits above
        // them give the quadrant.
        const u128 m = x.significand;
        const u128 t0 = m * TwoOverPi[3];
        const u128 t1 = m * TwoOverPi[2] + high(t0);
        const u128 t2 = m * TwoOverPi[1] + high(t1);
        const u128 t3 = m * TwoOverPi[0] + high(t2);
        const u64 p1 = low(t1);
        const u64 p2 = low(t2);
        const u64 p3 = low(t3);
        const u64 p4 = high(t3);
        const int start = 127 - exponent;
        const bool fromWord1 = start < 128;
        const int bit = start % 64;
        const u64 w0 = fromWord1 ? p1 : p2;
        const u64 w1 = fromWord1 ? p2 : p3;
        const u64 w2 = fromWord1 ? p3 : p4;
        const u64 w3 = fromWord1 ? p4 : 0;
        u64 f0 = funnel(w0, w1, bit);
        u64 f1 = funnel(w1, w2, bit);
        u64 f2 = funnel(w2, w3, bit);
        quadrant = static_cast<unsigned>(w3 >> bit);
        if ((f2 >> 63) != 0) {
            // The fraction is 1/2 or more: take the next whole number, and f = fraction - 1 < 0.
            ++quadrant;
            fNegative = true;
            negate(f2, f1, f0);
        }
        // |f| = f2 2^-64 + ..., so j = round(256 |f|) comes from f2 alone.
        const u64 j = (f2 + (u64{1} << 55)) >> 56;
        if (j != 0) {
            // h = |f| - j/256, |h| <= 1/512: the top word's difference fits 64 bits with its sign.
            u64 h2 = f2 - (j << 56);
            u64 h1 = f1;
            u64 h0 = f0;
            const bool hNegative = (h2 >> 63) != 0;
            if (hNegative)
                negate(h2, h1, h0);
            // |h| = (h2 h1 h0) 2^-192 with h2 < 2^55: its bits from 2^-136 down as one 128-bit
            // number.
            const u128 hBits = join((h2 << 8) | (h1 >> 56), (h1 << 8) | (h0 >> 56));
            const u128 t135 = multiplyHigh(hBits, HalfPi);                  // |t| 2^135
            const u128 z = multiplyHigh(t135, t135) >> 14;                  // t^2 in Q0.128
            const u128 cosT = series(CosineTerms, z);                       // Q1.127
            const u128 sinT134 = multiplyHigh(t135, series(SineTerms, z));  // sin|t| 2^134
            const AngleTable& table = angles();
            const u128 sinA = table.sine[static_cast<std::size_t>(j)];
            const u128 cosA = table.cosine[static_cast<std::size_t>(j)];
            const bool cosine = (quadrant & 1) != 0;
            // sin(a + t) = sin a cos t + cos a sin t; cos(a + t) = cos a cos t - sin a sin t.
            const u128 first = multiplyHigh(cosine ? cosA : sinA, cosT);
            const u128 second = multiplyHigh(cosine ? sinA : cosA, sinT134) >> 7;
            const u128 sum = cosine != hNegative ? first - second : first + second;  // Q1.127
            const int shift = leadingZeros(sum);
            const bool turnedOver = ((quadrant & 2) != 0) != (!cosine && fNegative);
            return SineApproximation{negative != turnedOver, -127 - shift, high(sum << shift),
                                     low(sum << shift), TableRoadError << shift};
        }
        if (f2 != 0)
            fLeadingZeros = leadingZeros(f2);
        else if (f1 != 0)
            fLeadingZeros = 64 + leadingZeros(f1);
        else
            fLeadingZeros = 128 + leadingZeros(f0);
        if (fLeadingZeros > MaxLeadingZeros)
            return std::nullopt;
        // f's leading 128 bits: |f| = fraction 2^(-fLeadingZeros-128).
        const u128 upper = join(f2, f1);
        const u128 fraction = fLeadingZeros < 64
            ? (upper << fLeadingZeros) | (f0 >> (64 - fLeadingZeros))
            : join(f1, f0) << (fLeadingZeros - 64);
        const Product256 scaled = multiply(fraction, HalfPi);  // in [2^254, 2^256)
        const int normalise = (high(scaled.high) >> 63) != 0 ? 0 : 1;
        t = normalise == 0 ? scaled.high : (scaled.high << 1) | (scaled.low >> 127);
        tExponent = -fLeadingZeros - 127 - normalise;
    }

    // |t| < 2^-8, so 2 tExponent + 256 < 0.
    const int zShift = -(2 * tExponent + 256);
    const u128 z = zShift >= 128 ? 0 : multiplyHigh(t, t) >> zShift;
    const bool cosine = (quadrant & 1) != 0;
    u128 y;
    int yExponent;  // |sin x| ~ y 2^yExponent, y normalised
    if (cosine) {
        const u128 c = series(CosineTerms, z);  // just below 1 in Q1.127, or 1
        const int shift = leadingZeros(c);
        y = c << shift;
        yExponent = -127 - shift;
    } else {
        const Product256 product = multiply(t, series(SineTerms, z));  // t 2^127 (1 - z/6 ...)
        const int shift = leadingZeros(product.high);                  // 1 or 2
        y = (product.high << shift) | (product.low >> (128 - shift));
        yExponent = tExponent + 1 - shift;
    }
    const bool turnedOver = ((quadrant & 2) != 0) != (!cosine && fNegative);
    return SineApproximation{negative != turnedOver, yExponent, high(y), low(y),
                             smallRoadErrorUnits(fLeadingZeros)};
}

std::optional<ExtendedBits> fastExtendedSine(ExtendedBits x)
{
    if (x.significand == 0 && x.biasedExponent() == 0)
        return x;  // sin(+-0) = +-0
    const std::optional<SineApproximation> y = fastSineApproximation(x);
    if (!y)
        return std::nullopt;
    const u64 midpoint = ExtendedBits::LeadingBit;  // half a unit of high, in low
    const u64 distance = y->low >= midpoint ? y->low - midpoint : midpoint - y->low;
    if (distance <= y->errorUnits)
        return std::nullopt;
    u64 significand = y->high;
    int exponent = y->exponent + 127;
    if (y->low > midpoint && ++significand == 0) {
        significand = ExtendedBits::LeadingBit;
        ++exponent;
    }
    return ExtendedBits::normal(y->negative, exponent, significand);
}

namespace {

static_assert(sizeof(std::uintmax_t) * CHAR_BIT >= 64,
              "MPFR's uintmax_t carries a whole significand");

// MPFR writes 1 as 0.5 2^1: its exponents are one above ours. The extended range then runs from the
// smallest subnormal, 2^-16445, to just below 2^16384; mpfr_subnormalize rounds the subnormals.
constexpr mpfr_exp_t MpfrLowestExponent = -16444;
constexpr mpfr_exp_t MpfrHighestExponent = 16384;
constexpr int SubnormalScale =
    ExtendedBits::ExponentBias + 62;  // a subnormal is significand 2^-16445

void setFromBits(mpfr_t value, ExtendedBits x)
{
    const int sign = x.negative() ? -1 : 1;
    if (x.isInfinite()) {
        mpfr_set_inf(value, sign);
        return;
    }
    if (x.isNaN()) {
        mpfr_set_nan(value);
        return;
    }
    if (x.isZero()) {
        mpfr_set_zero(value, sign);
        return;
    }
    mpfr_set_uj_2exp(value, std::uintmax_t{x.significand}, x.exponent() - 63,
                     MPFR_RNDN);  // exact: 64 bits into 64
    if (sign < 0)
        mpfr_neg(value, value, MPFR_RNDN);
}

ExtendedBits bitsOf(mpfr_t value)
{
    if (mpfr_nan_p(value))
        return ExtendedBits::defaultNaN();
    const bool negative = mpfr_signbit(value) != 0;
    if (mpfr_inf_p(value))
        return ExtendedBits::infinity(negative);
    if (mpfr_zero_p(value))
        return ExtendedBits::zero(negative);
    const long exponent = mpfr_get_exp(value) - 1;  // ours
    mpfr_abs(value, value, MPFR_RNDN);
    if (exponent >= 1 - ExtendedBits::ExponentBias) {
        mpfr_mul_2si(value, value, 63 - exponent, MPFR_RNDN);
        return ExtendedBits::normal(negative, static_cast<int>(exponent),
                                    static_cast<u64>(mpfr_get_uj(value, MPFR_RNDN)));
    }
    mpfr_mul_2si(value, value, SubnormalScale, MPFR_RNDN);
    ExtendedBits subnormal = ExtendedBits::zero(negative);
    subnormal.significand = static_cast<u64>(mpfr_get_uj(value, MPFR_RNDN));
    return subnormal;
}

}  // namespace

ExtendedBits mpfrExtendedSine(ExtendedBits x)
{
    // The NaN itself, made quiet, as the x87's fsin and the C library's sinl give it: MPFR's NaN
    // has no payload.
    if (x.isNaN())
        return {x.significand | ExtendedBits::QuietBit, x.signAndExponent};
    const mpfr_exp_t savedLowest = mpfr_get_emin();
    const mpfr_exp_t savedHighest = mpfr_get_emax();
    mpfr_set_emin(MpfrLowestExponent);
    mpfr_set_emax(MpfrHighestExponent);
    mpfr_t argument;
    mpfr_t sine;
    mpfr_init2(argument, 64);
    mpfr_init2(sine, 64);
    setFromBits(argument, x);
    const int ternary = mpfr_sin(sine, argument, MPFR_RNDN);
    mpfr_subnormalize(sine, ternary, MPFR_RNDN);
    const ExtendedBits result = bitsOf(sine);
    mpfr_clear(argument);
    mpfr_clear(sine);
    mpfr_set_emin(savedLowest);
    mpfr_set_emax(savedHighest);
    return result;
}

const std::array<std::uint64_t, 4>& fastSineTwoOverPi() { return TwoOverPi; }
const std::array<std::uint64_t, 2>& fastSineHalfPi() { return HalfPiWords; }

ExtendedBits extendedSine(ExtendedBits x)
{
    if (const std::optional<ExtendedBits> fast = fastExtendedSine(x))
        return *fast;
    return mpfrExtendedSine(x);
}

}  // namespace kymalo
