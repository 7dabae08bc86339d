// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic where random operands never land: the edges of the subnormals and of overflow,
// the ties there, zeros, infinities and which NaN an operation keeps. Each case gives the bits it
// must come to, checked on every processor; where long double is the x87's, the processor must
// give the same bits, which proves the table itself.
#include "bits.h"
#include "extended.h"
#include "extended_sine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#ifdef KYMALO_X87_ORACLE
#include "x87.h"

#include <cmath>
#endif

using namespace kymalo;

namespace {

using u64 = std::uint64_t;

// As text() prints them: the sign and the biased exponent, then the significand.
constexpr ExtendedBits bits(std::uint16_t signAndExponent, u64 significand)
{
    // ExtendedBits keeps the significand first, so the two arguments change places here. The order
    // taken by this helper lets a table entry be read straight against the text() of a failure.
    return {significand, signAndExponent};
}

// The format stores its leading 1 instead of implying it: a normal number has this bit set and a
// subnormal has it clear. With no other bit set the significand is exactly 1, so bits(e, Lead) is
// the power of two 2^(e - 16383) for the exponent fields of normal numbers.
constexpr u64 Lead = ExtendedBits::LeadingBit;
// Also fills the second operand of the negations and sines in the tables, where it has no effect
// on the result.
constexpr ExtendedBits Zero = bits(0x0000, 0);
constexpr ExtendedBits NegativeZero = bits(0x8000, 0);
// The exponent field is biased by 16383, which is 0x3fff, so that field means 2^0. One less gives
// Half and one more gives Two.
constexpr ExtendedBits One = bits(0x3fff, Lead);
constexpr ExtendedBits NegativeOne = bits(0xbfff, Lead);
constexpr ExtendedBits Half = bits(0x3ffe, Lead);
constexpr ExtendedBits Two = bits(0x4000, Lead);
// The two top bits set make 1.1 in binary.
constexpr ExtendedBits OneAndAHalf = bits(0x3fff, 0xc000000000000000);
// The spacing of the values from 1 up to 2 is 2^-63, so this is 1 + 2^-63.
constexpr ExtendedBits OnePlusUlp = bits(0x3fff, Lead | 1);
// Below 1 the spacing is half of that above it, so this is 1 - 2^-64. Quotients and products with
// it land just beside a tie or exactly on one.
constexpr ExtendedBits OneMinusUlp = bits(0x3ffe, ~u64{0});  // the largest value below 1
// Field 0 has the same scale as field 1, 2^-16382 for bit 63, so bit 0 alone is worth 2^(-16382 -
// 63) = 2^-16445.
constexpr ExtendedBits SmallestSubnormal = bits(0x0000, 1);
constexpr ExtendedBits LargestSubnormal = bits(0x0000, ~Lead);
// 2^-16382, one unit of 2^-16445 above LargestSubnormal. The shared scale makes the step between
// the two uniform, so adding or subtracting one unit crosses the border without rounding.
constexpr ExtendedBits SmallestNormal = bits(0x0001, Lead);
// 2^16384 - 2^16320: all 64 bits of the significand set, under the last exponent field before that
// of the infinities and NaNs.
constexpr ExtendedBits Largest = bits(0x7ffe, ~u64{0});
constexpr ExtendedBits NegativeLargest = bits(0xfffe, ~u64{0});
// The last bit of Largest is worth 2^(16383 - 63) = 2^16320, and this is half of it. The field
// 0x7fbe is 32702, and 32702 - 16383 = 16319.
constexpr ExtendedBits HalfUlpOfLargest = bits(0x7fbe, Lead);  // 2^16319
// Under the field 0x7fff the significand tells an infinity from a NaN: Lead alone is an infinity,
// while Lead with lower bits set, such as Lead | 5, is a NaN.
constexpr ExtendedBits Infinity = bits(0x7fff, Lead);
constexpr ExtendedBits NegativeInfinity = bits(0xffff, Lead);
// Bit 62 marks a NaN as quiet; a signalling one has it clear. The default NaN has that bit, an
// otherwise empty payload and the negative sign, so a result of 0x7fff with the same significand
// would not match it.
constexpr ExtendedBits DefaultNaN = bits(0xffff, 0xc000000000000000);

// Both ours() and x87() switch over these, so a new operation needs a case in each of them, or the
// two sides no longer compute the same thing.
enum class Operation { Plus, Minus, Times, Over, Negated, Sine };

// Operands and result are held as bits and not as floating-point values, so that signalling NaNs,
// payloads and the signs of zeros reach the operation and the comparison unchanged.
struct OperationCase {
    // Becomes part of the test's name, so it has to be unique within its table and made of
    // letters, digits and underscores.
    const char* name;
    Operation operation;
    ExtendedBits a;
    ExtendedBits b;  // unused by the operations of one operand
    // The whole bit pattern is compared, so the sign of a zero and the payload of a NaN count as
    // much as a number's value.
    ExtendedBits expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stand in the
// same namespace as the type. It shows the operands' bits next to the name when a case fails.
void PrintTo(const OperationCase& c, std::ostream* out)
{
    *out << c.name << ": " << text(c.a) << ", " << text(c.b);
}

// The model's side of the comparison: the operation is carried out by Extended's own operators and
// sine, and the result is handed back as bits. x87() is its counterpart on the processor.
ExtendedBits ours(const OperationCase& c)
{
    // The operands are built from their bits, since most of them have no double to be written as:
    // SmallestSubnormal and Largest both lie far outside the range of double.
    const Extended a = Extended::fromBits(c.a);
    const Extended b = Extended::fromBits(c.b);
    switch (c.operation) {
    case Operation::Plus:
        return (a + b).bits();
    case Operation::Minus:
        return (a - b).bits();
    case Operation::Times:
        return (a * b).bits();
    case Operation::Over:
        return (a / b).bits();
    case Operation::Negated:
        return (-a).bits();
    case Operation::Sine:
        return sin(a).bits();
    }
    // Reached only by an operation without a case above; the enumerators listed all return
    // earlier.
    return {};
}

// Holds no state. It ties the table to the tests that take it as parameter, so one instantiation
// runs the cases through this test and, where the oracle is built, through ListsWhatTheX87Gives as
// well.
class Boundary : public ::testing::TestWithParam<OperationCase> { };

// Texts are compared because values would not do: a NaN is unequal even to itself, and -0 equals
// +0.
TEST_P(Boundary, GivesTheListedBits)
{
    EXPECT_EQ(text(ours(GetParam())), text(GetParam().expected));
}

// Results are rounded once, to nearest with ties to even, in the scale of the result. Halving
// bits(0x0001, ~0) gives 2^63 - 1/2 units of 2^-16445, a tie between 2^63 - 1, which is odd, and
// 2^63, so it goes up to SmallestNormal. Halving 0xfffffffffffffffd gives 0x7ffffffffffffffe and a
// half, where the lower neighbour is even and wins. One over 1 - 2^-64 is 1 + 2^-64 + 2^-128 and
// so on, just past the tie, so it becomes OnePlusUlp.
const OperationCase Cases[] = {
    // A result in the subnormals' scale whose significand reaches bit 63 is the smallest normal,
    // and carries the normal exponent field 1; a subnormal keeps the field 0.
    {"LargestSubnormalPlusSmallestIsSmallestNormal", Operation::Plus, LargestSubnormal,
     SmallestSubnormal, SmallestNormal},
    {"NegativeSubnormalsAddUpToNegativeSmallestNormal", Operation::Plus,
     bits(0x8000, 0x4000000000000000), bits(0x8000, 0x4000000000000000), bits(0x8001, Lead)},
    {"SubnormalsAddUpToLargestSubnormal", Operation::Plus, bits(0x0000, 0x4000000000000000),
     bits(0x0000, 0x3fffffffffffffff), LargestSubnormal},
    {"SmallestNormalMinusSmallestSubnormalIsLargestSubnormal", Operation::Minus, SmallestNormal,
     SmallestSubnormal, LargestSubnormal},
    {"HalvedTieRoundsUpToSmallestNormal", Operation::Times, bits(0x0001, ~u64{0}), Half,
     SmallestNormal},
    {"NegativeHalvedTieRoundsUpToSmallestNormal", Operation::Times, bits(0x8001, ~u64{0}), Half,
     bits(0x8001, Lead)},
    {"OverTwoTieRoundsUpToSmallestNormal", Operation::Over, bits(0x0001, ~u64{0}), Two,
     SmallestNormal},
    {"SmallestNormalTimesJustUnderOneTiesToSmallestNormal", Operation::Times, SmallestNormal,
     OneMinusUlp, SmallestNormal},
    {"HalvedTieRoundsDownToEvenSubnormal", Operation::Times, bits(0x0001, 0xfffffffffffffffd), Half,
     bits(0x0000, 0x7ffffffffffffffe)},
    {"HalvedExactlyIsLargestSubnormal", Operation::Times, bits(0x0001, 0xfffffffffffffffe), Half,
     LargestSubnormal},
    {"SmallestNormalOverOnePlusUlpRoundsToLargestSubnormal", Operation::Over, SmallestNormal,
     OnePlusUlp, LargestSubnormal},
    {"SmallestNormalHalvedIsSubnormal", Operation::Over, SmallestNormal, Two,
     bits(0x0000, 0x4000000000000000)},
    {"SmallestSubnormalTimesLargeIsNormal", Operation::Times, SmallestSubnormal, bits(0x7ffe, Lead),
     bits(0x3fc1, Lead)},

    // Underflow: half the smallest subnormal ties to zero, keeping the sign; anything more rounds
    // up to it.
    {"HalfOfSmallestSubnormalTiesToZero", Operation::Times, SmallestSubnormal, Half, Zero},
    {"NegativeHalfOfSmallestSubnormalTiesToNegativeZero", Operation::Times, bits(0x8000, 1), Half,
     NegativeZero},
    {"JustOverHalfOfSmallestSubnormalRoundsUp", Operation::Times, SmallestSubnormal,
     bits(0x3ffe, Lead | 1), SmallestSubnormal},
    {"OneAndAHalfSmallestSubnormalsTieToTwo", Operation::Times, SmallestSubnormal, OneAndAHalf,
     bits(0x0000, 2)},
    {"SmallestSubnormalSquaredIsZero", Operation::Times, bits(0x8000, 1), SmallestSubnormal,
     NegativeZero},
    {"SmallestNormalSquaredIsZero", Operation::Times, SmallestNormal, SmallestNormal, Zero},
    {"SmallestSubnormalOverTwoTiesToZero", Operation::Over, SmallestSubnormal, Two, Zero},
    {"SmallestSubnormalOverOneAndAHalfRoundsUp", Operation::Over, SmallestSubnormal, OneAndAHalf,
     SmallestSubnormal},
    {"SmallestNormalOverLargestIsZero", Operation::Over, bits(0x8001, Lead), Largest, NegativeZero},

    // Overflow: half a unit above the largest value ties to infinity (its significand is odd),
    // anything less rounds back to it; a carry out of the significand raises the exponent.
    {"LargestPlusHalfAnUlpTiesToInfinity", Operation::Plus, Largest, HalfUlpOfLargest, Infinity},
    {"LargestPlusJustUnderHalfAnUlpStays", Operation::Plus, Largest, bits(0x7fbd, ~u64{0}),
     Largest},
    {"NegativeLargestMinusHalfAnUlpTiesToNegativeInfinity", Operation::Minus, NegativeLargest,
     HalfUlpOfLargest, NegativeInfinity},
    {"LargestPlusLargestOverflows", Operation::Plus, Largest, Largest, Infinity},
    {"LargestTimesOnePlusUlpOverflows", Operation::Times, Largest, OnePlusUlp, Infinity},
    {"LargestTimesJustUnderOneRoundsDown", Operation::Times, Largest, OneMinusUlp,
     bits(0x7ffe, 0xfffffffffffffffe)},
    {"LargestTimesMinusTwoOverflows", Operation::Times, Largest, bits(0xc000, Lead),
     NegativeInfinity},
    {"LargestOverJustUnderOneIsExactlyTwoToThe16384", Operation::Over, Largest, OneMinusUlp,
     Infinity},
    {"LargestOverHalfOverflows", Operation::Over, Largest, Half, Infinity},
    {"OneOverSmallestSubnormalOverflows", Operation::Over, One, SmallestSubnormal, Infinity},
    {"RoundingUpCarriesIntoTheExponent", Operation::Plus, bits(0x3fff, ~u64{0}), bits(0x3fbf, Lead),
     Two},
    {"OneOverJustUnderOneRoundsUp", Operation::Over, One, OneMinusUlp, OnePlusUlp},

    // Ties and sticky bits far below the significand.
    {"OnePlusHalfAnUlpTiesToEven", Operation::Plus, One, bits(0x3fbf, Lead), One},
    {"OnePlusUlpPlusHalfAnUlpTiesToEven", Operation::Plus, OnePlusUlp, bits(0x3fbf, Lead),
     bits(0x3fff, Lead | 2)},
    {"OneMinusHalfAnUlpBelowTiesToOne", Operation::Minus, One, bits(0x3fbe, Lead), One},
    {"OneMinusJustOverHalfAnUlpBelowRoundsDown", Operation::Minus, One, bits(0x3fbe, Lead | 1),
     OneMinusUlp},
    {"OneMinusFarBelowRoundsToOne", Operation::Minus, One, bits(0x3f37, Lead), One},
    {"OneMinusJustUnderOneIsExact", Operation::Minus, One, OneMinusUlp, bits(0x3fbf, Lead)},

    // Zeros: an exact cancellation is +0; -0 only from two negative zeros.
    {"XMinusXIsPositiveZero", Operation::Minus, NegativeOne, NegativeOne, Zero},
    {"MinusXPlusXIsPositiveZero", Operation::Plus, bits(0x8000, 5), bits(0x0000, 5), Zero},
    {"NegativeZeroPlusNegativeZero", Operation::Plus, NegativeZero, NegativeZero, NegativeZero},
    {"NegativeZeroMinusZero", Operation::Minus, NegativeZero, Zero, NegativeZero},
    {"NegativeZeroMinusNegativeZero", Operation::Minus, NegativeZero, NegativeZero, Zero},
    {"ZeroTimesMinusOne", Operation::Times, Zero, NegativeOne, NegativeZero},
    {"NegativeZeroOverMinusOne", Operation::Over, NegativeZero, NegativeOne, Zero},
    {"NegatedZero", Operation::Negated, Zero, Zero, NegativeZero},

    // Infinities, and the default NaN of an invalid operation.
    {"InfinityMinusInfinity", Operation::Minus, Infinity, Infinity, DefaultNaN},
    {"InfinityPlusNegativeInfinity", Operation::Plus, Infinity, NegativeInfinity, DefaultNaN},
    {"InfinityPlusInfinity", Operation::Plus, Infinity, Infinity, Infinity},
    {"OneMinusInfinity", Operation::Minus, One, Infinity, NegativeInfinity},
    {"ZeroTimesInfinity", Operation::Times, Zero, NegativeInfinity, DefaultNaN},
    {"InfinityTimesMinusOne", Operation::Times, Infinity, NegativeOne, NegativeInfinity},
    {"InfinityOverInfinity", Operation::Over, Infinity, NegativeInfinity, DefaultNaN},
    {"ZeroOverZero", Operation::Over, NegativeZero, Zero, DefaultNaN},
    {"MinusOneOverZero", Operation::Over, NegativeOne, Zero, NegativeInfinity},
    {"OneOverNegativeZero", Operation::Over, One, NegativeZero, NegativeInfinity},
    {"InfinityOverNegativeZero", Operation::Over, Infinity, NegativeZero, NegativeInfinity},
    {"SubnormalOverMinusInfinity", Operation::Over, SmallestSubnormal, NegativeInfinity,
     NegativeZero},

    // NaN operands. One NaN: itself, made quiet, its sign as it is (a subtraction does not negate
    // it). Two: the larger significand, a quiet NaN's being larger than any signalling one's; of
    // equal significands, the positive one.
    {"QuietNaNPlusOneIsThatNaN", Operation::Plus, bits(0xffff, 0xc000000000000005), One,
     bits(0xffff, 0xc000000000000005)},
    {"OneMinusNegativeNaNKeepsItsSign", Operation::Minus, One, bits(0xffff, 0xc000000000000005),
     bits(0xffff, 0xc000000000000005)},
    {"OneMinusPositiveNaNKeepsItsSign", Operation::Minus, One, bits(0x7fff, 0xc000000000000005),
     bits(0x7fff, 0xc000000000000005)},
    {"InfinityMinusNaN", Operation::Minus, Infinity, bits(0xffff, 0xc000000000000005),
     bits(0xffff, 0xc000000000000005)},
    {"SignallingNaNTimesOneIsMadeQuiet", Operation::Times, bits(0x7fff, Lead | 5), One,
     bits(0x7fff, 0xc000000000000005)},
    {"NaNTimesInfinityIsThatNaN", Operation::Times, bits(0x7fff, 0xc000000000000005), Infinity,
     bits(0x7fff, 0xc000000000000005)},
    {"ZeroOverSignallingNaN", Operation::Over, Zero, bits(0xffff, Lead | 5),
     bits(0xffff, 0xc000000000000005)},
    {"LargerSignificandWinsFirst", Operation::Plus, bits(0x7fff, 0xc000000000000002),
     bits(0xffff, 0xc000000000000001), bits(0x7fff, 0xc000000000000002)},
    {"LargerSignificandWinsSecond", Operation::Plus, bits(0x7fff, 0xc000000000000001),
     bits(0xffff, 0xc000000000000002), bits(0xffff, 0xc000000000000002)},
    {"LargerSignificandWinsSecondOfSubtraction", Operation::Minus, bits(0x7fff, 0xc000000000000001),
     bits(0xffff, 0xc000000000000002), bits(0xffff, 0xc000000000000002)},
    {"QuietWinsOverSignallingOfLargerPayload", Operation::Times, bits(0x7fff, Lead | 7),
     bits(0xffff, 0xc000000000000001), bits(0xffff, 0xc000000000000001)},
    {"LargerSignallingWinsMadeQuiet", Operation::Over, bits(0xffff, Lead | 1),
     bits(0x7fff, Lead | 3), bits(0x7fff, 0xc000000000000003)},
    {"EqualSignificandsPositiveWinsSecond", Operation::Plus, bits(0xffff, 0xc000000000000002),
     bits(0x7fff, 0xc000000000000002), bits(0x7fff, 0xc000000000000002)},
    {"EqualSignificandsPositiveWinsFirst", Operation::Times, bits(0x7fff, 0xc000000000000002),
     bits(0xffff, 0xc000000000000002), bits(0x7fff, 0xc000000000000002)},
    {"EqualSignificandsOfSubtractionPositiveWins", Operation::Minus,
     bits(0x7fff, 0xc000000000000002), bits(0xffff, 0xc000000000000002),
     bits(0x7fff, 0xc000000000000002)},
    {"EqualSignallingSignificandsPositiveWins", Operation::Minus, bits(0xffff, Lead | 7),
     bits(0x7fff, Lead | 7), bits(0x7fff, 0xc000000000000007)},
    {"DefaultNaNLosesToALargerSignificand", Operation::Over, DefaultNaN,
     bits(0x7fff, 0xc000000000000001), bits(0x7fff, 0xc000000000000001)},
    {"NegatedNaNChangesOnlyItsSign", Operation::Negated, bits(0x7fff, Lead | 5), Zero,
     bits(0xffff, Lead | 5)},

    // The sine of a NaN is that NaN made quiet, as the x87's and the C library's; of an infinity,
    // the default NaN; of a zero or a subnormal, itself.
    {"SineOfQuietNaN", Operation::Sine, bits(0xffff, 0xc000000000000005), Zero,
     bits(0xffff, 0xc000000000000005)},
    {"SineOfSignallingNaN", Operation::Sine, bits(0x7fff, Lead | 5), Zero,
     bits(0x7fff, 0xc000000000000005)},
    {"SineOfInfinity", Operation::Sine, Infinity, Zero, DefaultNaN},
    {"SineOfNegativeInfinity", Operation::Sine, NegativeInfinity, Zero, DefaultNaN},
    {"SineOfNegativeZero", Operation::Sine, NegativeZero, Zero, NegativeZero},
    {"SineOfNegativeLargestSubnormal", Operation::Sine, bits(0x8000, ~Lead), Zero,
     bits(0x8000, ~Lead)},
    {"SineOfSmallestNormal", Operation::Sine, SmallestNormal, Zero, SmallestNormal},
};

// The generator puts the case's name in place of an index, so a failure or a filter names the case
// itself. GoogleTest refuses names that occur twice.
INSTANTIATE_TEST_SUITE_P(Extended, Boundary, ::testing::ValuesIn(Cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Lets the tables write doubles as bit patterns, which can express NaN payloads and exact edges
// that a decimal literal cannot. bitsOf() goes the other way.
double doubleOf(u64 bits)
{
    double value;
    // Copying the bytes is the defined way to reinterpret them; reading the integer through a
    // pointer to double would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A narrowing from extended to double. The expected side is an integer, so that a NaN result can
// be checked down to its payload.
struct ToDoubleCase {
    const char* name;
    ExtendedBits value;
    u64 expected;  // the double's bits
};

void PrintTo(const ToDoubleCase& c, std::ostream* out) { *out << c.name << ": " << text(c.value); }

class ToDoubleBoundary : public ::testing::TestWithParam<ToDoubleCase> { };

// Its bits, as %a prints every NaN alike.
std::string doubleText(double value)
{
    // Holds the 16 digits and the terminating null with room to spare. Inside this function the
    // name hides the text() that prints extended values.
    char text[32];
    // Zero padding keeps the small patterns at 16 digits, so 1 prints as 0000000000000001. The
    // cast matches the argument to %llx where the 64-bit type is unsigned long.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bitsOf(value)));
    // The parentheses make a string of the right-hand side first; without them text + " " would be
    // a sum of two pointers, which does not compile.
    return text + (" " + hex(value));
}

// Exercises the conversion operator of Extended, where the significand goes from 64 bits to 53 or,
// among the subnormal doubles, to fewer.
TEST_P(ToDoubleBoundary, GivesTheListedBits)
{
    // Both sides pass through doubleText(), so the listed pattern and the result are compared in
    // one form, bits first and then the value for the reader.
    EXPECT_EQ(doubleText(static_cast<double>(Extended::fromBits(GetParam().value))),
              doubleText(doubleOf(GetParam().expected)));
}

// A normal double drops the low 11 bits, so 0x800 is its unit and 0x400 a tie: 0x8000000000000400
// falls to the even 1.0, and 0x8000000000000c00, one and a half units, rises to two. Just below
// the normal doubles 12 bits go and the tie is 0x800. There 0xfffffffffffff7ff must round down in
// one step; rounding to 53 bits first would give 0xfffffffffffff800, a tie that would then rise to
// the smallest normal double.
const ToDoubleCase ToDoubleCases[] = {
    {"LargestDouble", bits(0x43fe, 0xfffffffffffff800), 0x7fefffffffffffff},
    {"HalfAnUlpAboveLargestDoubleTiesToInfinity", bits(0x43fe, 0xfffffffffffffc00),
     0x7ff0000000000000},
    {"JustUnderHalfAnUlpAboveLargestDoubleRoundsDown", bits(0x43fe, 0xfffffffffffffbff),
     0x7fefffffffffffff},
    {"NegativeHalfAnUlpBeyondLargestDoubleTiesToInfinity", bits(0xc3fe, 0xfffffffffffffc00),
     0xfff0000000000000},
    {"TwoToThe1024Overflows", bits(0x43ff, Lead), 0x7ff0000000000000},
    {"ThreeTimesTwoToThe1023Overflows", bits(0x43ff, 0xc000000000000000), 0x7ff0000000000000},
    {"NegativeLargestExtendedOverflows", NegativeLargest, 0xfff0000000000000},
    {"SmallestNormalDouble", bits(0x3c01, Lead), 0x0010000000000000},
    {"TieBelowSmallestNormalDoubleRoundsUpToIt", bits(0x3c00, 0xfffffffffffff800),
     0x0010000000000000},
    {"JustUnderThatTieIsLargestSubnormalDouble", bits(0x3c00, 0xfffffffffffff7ff),
     0x000fffffffffffff},
    {"HalfOfSmallestSubnormalDoubleTiesToZero", bits(0x3bcc, Lead), 0},
    {"JustOverHalfOfSmallestSubnormalDoubleRoundsUp", bits(0x3bcc, Lead | 1), 1},
    {"OneAndAHalfSmallestSubnormalDoublesTieToTwo", bits(0x3bcd, 0xc000000000000000), 2},
    {"ExtendedSubnormalIsNegativeZero", bits(0x8000, 1), 0x8000000000000000},
    {"FarBelowTheDoublesIsZero", bits(0x3b00, Lead), 0},
    {"TieToEvenStaysDown", bits(0x3fff, 0x8000000000000400), 0x3ff0000000000000},
    {"TieToEvenGoesUp", bits(0x3fff, 0x8000000000000c00), 0x3ff0000000000002},
    {"RoundingUpCarriesIntoTheExponent", bits(0x3fff, 0xfffffffffffffc00), 0x4000000000000000},
    {"NegativeZero", NegativeZero, 0x8000000000000000},
    {"Infinity", Infinity, 0x7ff0000000000000},
    {"NegativeInfinity", NegativeInfinity, 0xfff0000000000000},
    // A NaN keeps its sign and its payload's top 51 bits, and is made quiet.
    {"DefaultNaN", DefaultNaN, 0xfff8000000000000},
    {"QuietNaNLosesItsLowBits", bits(0x7fff, 0xc000000000000001), 0x7ff8000000000000},
    {"SignallingNaNIsMadeQuiet", bits(0xffff, Lead | 0x800), 0xfff8000000000001},
    {"NaNWithEveryBitSet", bits(0x7fff, ~u64{0}), 0x7fffffffffffffff},
};

// The same prefix as for the other tables is no clash, because the fixture's name is part of the
// full test name.
INSTANTIATE_TEST_SUITE_P(Extended, ToDoubleBoundary, ::testing::ValuesIn(ToDoubleCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A widening from double to extended. Each finite double has an exact extended value, so these
// cases turn on the placing of bits and not on rounding.
struct FromDoubleCase {
    const char* name;
    u64 value;  // the double's bits
    ExtendedBits expected;
};

// Shows the double by value; the case's name tells apart NaNs that this prints alike.
void PrintTo(const FromDoubleCase& c, std::ostream* out)
{
    *out << c.name << ": " << hex(doubleOf(c.value));
}

class FromDoubleBoundary : public ::testing::TestWithParam<FromDoubleCase> { };

// Covers the constructor from double, the way in for values that the other tests build from bits.
TEST_P(FromDoubleBoundary, GivesTheListedBits)
{
    EXPECT_EQ(text(Extended(doubleOf(GetParam().value)).bits()), text(GetParam().expected));
}

// The extended range is wide enough to make subnormal doubles normal: the smallest, 2^-1074, gets
// Lead and the field 16383 - 1074 = 0x3bcd. The largest has 52 bits set, which move up by 12 until
// the top one reaches bit 63, leaving 0xfffffffffffff000. A NaN's payload moves up by 11 bits, so
// 0x123 becomes 0x91800, and the quiet bit lands on bit 62.
const FromDoubleCase FromDoubleCases[] = {
    {"SmallestSubnormalDouble", 1, bits(0x3bcd, Lead)},
    {"NegativeSmallestSubnormalDouble", 0x8000000000000001, bits(0xbbcd, Lead)},
    {"LargestSubnormalDouble", 0x000fffffffffffff, bits(0x3c00, 0xfffffffffffff000)},
    {"SmallestNormalDouble", 0x0010000000000000, bits(0x3c01, Lead)},
    {"LargestDouble", 0x7fefffffffffffff, bits(0x43fe, 0xfffffffffffff800)},
    {"NegativeZero", 0x8000000000000000, NegativeZero},
    {"Infinity", 0x7ff0000000000000, Infinity},
    {"NegativeInfinity", 0xfff0000000000000, NegativeInfinity},
    {"SignallingNaNIsMadeQuiet", 0x7ff0000000000001, bits(0x7fff, 0xc000000000000800)},
    {"NegativeQuietNaNKeepsItsPayload", 0xfff8000000000123, bits(0xffff, 0xc000000000091800)},
};

INSTANTIATE_TEST_SUITE_P(Extended, FromDoubleBoundary, ::testing::ValuesIn(FromDoubleCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

#ifdef KYMALO_X87_ORACLE

// The processor's own fsin, not the C library's sinl: the libraries of other systems (MinGW's) give
// other NaNs for NaN and infinite arguments. The table's sines are of arguments fsin answers
// exactly.
long double processorSine(long double x)
{
    // The constraint names the top of the x87 stack as both input and output, which is where fsin
    // reads its argument and leaves its result. From 2^63 in magnitude on, fsin leaves a finite
    // argument unreduced and unchanged, so a larger finite argument added to Cases would not get
    // its sine here.
    asm("fsin" : "+t"(x));
    return x;
}

// Does what ours() does, but with the processor's arithmetic, so its cases have to match those of
// ours() one for one.
long double x87(const OperationCase& c)
{
    // The operands stay long double throughout, so the result is rounded directly to 64 bits.
    // Going through double would round twice and lose the edges the table is about.
    const long double a = toLongDouble(c.a);
    const long double b = toLongDouble(c.b);
    switch (c.operation) {
    case Operation::Plus:
        return a + b;
    case Operation::Minus:
        return a - b;
    case Operation::Times:
        return a * b;
    case Operation::Over:
        return a / b;
    case Operation::Negated:
        // Negation only flips the sign bit and does not quiet a signalling NaN, unlike the
        // arithmetic above; NegatedNaNChangesOnlyItsSign relies on this.
        return -a;
    case Operation::Sine:
        return processorSine(a);
    }
    // As in ours(), only an operation without a case gets here.
    return 0;
}

// Runs over the same parameters as GivesTheListedBits, without touching Extended's arithmetic. If
// this one passes and the other fails, the listed bits agree with the processor and the difference
// lies in the model.
TEST_P(Boundary, ListsWhatTheX87Gives)
{
    EXPECT_EQ(text(fromLongDouble(x87(GetParam()))), text(GetParam().expected));
}

TEST_P(ToDoubleBoundary, ListsWhatTheX87Gives)
{
    // The built-in conversion narrows the long double on the processor, which gives the reference
    // for rounding, overflow and the payloads of NaNs.
    EXPECT_EQ(doubleText(static_cast<double>(toLongDouble(GetParam().value))),
              doubleText(doubleOf(GetParam().expected)));
}

TEST_P(FromDoubleBoundary, ListsWhatTheX87Gives)
{
    // The initialisation is the conversion under test: it widens the double exactly, and turns a
    // signalling NaN quiet as the table expects.
    const long double value = doubleOf(GetParam().value);
    EXPECT_EQ(text(fromLongDouble(value)), text(GetParam().expected));
}

#endif

}  // namespace
