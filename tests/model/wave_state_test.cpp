// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave_state.h"

#include "bits.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace kymalo;

namespace {

// Bit for bit: EXPECT_EQ on doubles would pass for 0.0 == -0.0, and these values are exact.
::testing::AssertionResult sameDouble(double actual, double expected)
{
    if (sameBits(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << hex(actual) << " is not " << hex(expected);
}

TEST(WaveState, AllFieldsAreZeroBeforeDefaults)
{
    const WaveState state;
    for (double field :
         {state.SimTime, state.SingleWaveLength, state.LeftWaveLength, state.SingleSpeed,
          state.PairSpeed, state.SingleAmplitude, state.SinglePeriod, state.SingleFrequency})
        EXPECT_TRUE(sameDouble(field, 0.0));
}

TEST(WaveState, DefaultsMatchTheStoredBarPositionsAndLeavePeriodUncomputed)
{
    WaveState state;
    state.SetDefaults();
    EXPECT_EQ(state.SimTime, 0.0);
    EXPECT_EQ(state.SingleWaveLength, 100.0);
    EXPECT_EQ(state.LeftWaveLength, 100.0);
    EXPECT_EQ(state.SingleSpeed, 30.0);
    EXPECT_EQ(state.PairSpeed, 30.0);
    EXPECT_EQ(state.SingleAmplitude, 50.0);
    EXPECT_EQ(state.SinglePeriod, 0.0);
    EXPECT_EQ(state.SingleFrequency, 0.0);
}

TEST(WaveState, DefaultsResetTheClockButNotThePeriod)
{
    WaveState state;
    state.SimTime = 12.5;
    state.SinglePeriod = 2;
    state.SingleFrequency = 0.5;
    state.SetDefaults();
    EXPECT_EQ(state.SimTime, 0.0);
    EXPECT_EQ(state.SinglePeriod, 2.0);
    EXPECT_EQ(state.SingleFrequency, 0.5);
}

struct ClockCase {
    int ticks;
    double simTime;
};

void PrintTo(const ClockCase& c, std::ostream* out)
{
    *out << c.ticks << " ticks: " << std::hexfloat << c.simTime;
}

class ClockSequence : public ::testing::TestWithParam<ClockCase> { };

// The extended step rounded back to double each time: below 0.4 and 0.5 where adding the double 0.1
// would land on them, and on 0.3 where that would overshoot it.
TEST_P(ClockSequence, SimTimeAfterTicksIsTheExtendedSumRoundedEachTime)
{
    WaveState state;
    state.SetDefaults();
    for (int i = 0; i < GetParam().ticks; ++i)
        state.AdvanceClock();
    EXPECT_TRUE(sameDouble(state.SimTime, GetParam().simTime));
}

INSTANTIATE_TEST_SUITE_P(
    FromZero, ClockSequence,
    ::testing::Values(ClockCase{1, 0x1.999999999999ap-4},        // nearest to 0.1
                      ClockCase{2, 0x1.999999999999ap-3},        // nearest to 0.2
                      ClockCase{3, 0x1.3333333333333p-2},        // nearest to 0.3
                      ClockCase{4, 0x1.9999999999999p-2},        // largest below 0.4
                      ClockCase{5, 0x1.fffffffffffffp-2},        // largest below 0.5
                      ClockCase{6, 0x1.3333333333333p-1},        // nearest to 0.6
                      ClockCase{7, 0x1.6666666666666p-1},        // nearest to 0.7
                      ClockCase{8, 0x1.9999999999999p-1},        // largest below 0.8
                      ClockCase{9, 0x1.cccccccccccccp-1},        // largest below 0.9
                      ClockCase{10, 0x1.fffffffffffffp-1},       // largest below 1
                      ClockCase{20, 0x1.0000000000001p+1},       // smallest above 2
                      ClockCase{36000, 0x1.c1fffffffed49p+11}),  // an hour: 2.2e-9 below 3600
    [](const auto& testCase) { return "ticks" + std::to_string(testCase.param.ticks); });

struct PeriodCase {
    double waveLength;
    double speed;
    double period;
    double frequency;
};

void PrintTo(const PeriodCase& c, std::ostream* out)
{
    *out << c.waveLength << " m at " << c.speed << " m/s";
}

class SinglePeriod : public ::testing::TestWithParam<PeriodCase> { };

TEST_P(SinglePeriod, IsWaveLengthOverSpeedAndFrequencyItsInverse)
{
    WaveState state;
    state.SetDefaults();
    state.SingleWaveLength = GetParam().waveLength;
    state.SingleSpeed = GetParam().speed;
    state.UpdateSinglePeriod();
    EXPECT_TRUE(sameDouble(state.SinglePeriod, GetParam().period));
    EXPECT_TRUE(sameDouble(state.SingleFrequency, GetParam().frequency));
}

INSTANTIATE_TEST_SUITE_P(
    NamedCases, SinglePeriod,
    ::testing::Values(PeriodCase{100, 30, 0x1.aaaaaaaaaaaabp+1, 0x1.3333333333333p-2},  // 10/3, 0.3
                      PeriodCase{40, 100, 0.4, 2.5}, PeriodCase{200, 10, 20, 0.05}));

// The frequency is the inverse of the period as stored, rounded to double: speed over wavelength
// gives another double here, one that the three decimals shown round the other way (0.163 Hz
// where 1 / 6.154 s is 0.162 Hz).
INSTANTIATE_TEST_SUITE_P(
    WhereSpeedOverWaveLengthDiffers, SinglePeriod,
    ::testing::Values(
        PeriodCase{80, 13, 0x1.89d89d89d89d9p+2, 0x1.4ccccccccccccp-3},  // not 0x1.4cccccccccccdp-3
        PeriodCase{80, 41, 0x1.f3831f3831f38p+0, 0x1.0666666666667p-1},  // not 0x1.0666666666666p-1
        PeriodCase{80, 97, 0x1.a6449e59bb61ap-1, 0x1.3666666666667p+0},  // not 0x1.3666666666666p+0
        PeriodCase{160, 18, 0x1.1c71c71c71c72p+3,
                   0x1.cccccccccccccp-4},  // not 0x1.ccccccccccccdp-4
        PeriodCase{160, 98, 0x1.a1f58d0fac688p+0,
                   0x1.3999999999999p-1}));  // not 0x1.399999999999ap-1

// The frequency is one extended division, rounded once: of all the pairs the bars allow, this is
// the one where the inverse taken in double precision would round the other way.
INSTANTIATE_TEST_SUITE_P(WhereTheInverseInDoubleDiffers, SinglePeriod,
                         ::testing::Values(PeriodCase{153, 71, 0x1.13d4bb7e327a9p+1,
                                                      0x1.db3085db3085ep-2}));  // not ...fp-2

}  // namespace
