// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave_sampling.h"

#include "bits.h"
#include "extended_constants.h"
#include "wave_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace kymalo;

namespace {

// Feeds the samplers sin3 and interf chosen times, wavelengths, speeds and amplitudes, and
// examines the points they append to in-memory sinks. The helpers sampleSingle and samplePair give
// each call fresh sinks, and samplePair starts from the default state, so a test names just the
// inputs it varies. Closed-form sines are compared within a tolerance, while values that must hold
// to the last bit go through sameBits. The last test recomputes the waves in extended arithmetic
// and mixes the wavelengths given to both samplers, so that a result depending on earlier calls
// would show.
constexpr double Pi = 3.14159265358979323846;
constexpr double FirstTick = 0x1.999999999999ap-4;  // SimTime after one tick from 0

struct Sampled {
    PointListSink wave;
    PointListSink source;
};

Sampled sampleSingle(double t, double waveLength, double speed, double amplitude)
{
    Sampled result;
    sin3(t, waveLength, speed, amplitude, result.wave, result.source);
    return result;
}

struct Pair {
    PointListSink right;
    PointListSink left;
    PointListSink sum;
};

// The right wave keeps its default wavelength and speed, which the tests below take as 100 m and
// 30 m/s; both waves have amplitude 20.
Pair samplePair(double t, double leftWaveLength)
{
    WaveState state;
    state.SetDefaults();
    state.SimTime = t;
    state.LeftWaveLength = leftWaveLength;
    Pair result;
    // Right comes before left. The three sinks have one type, so swapped arguments would still
    // compile.
    interf(state, result.right, result.left, result.sum);
    return result;
}

void expectWholeAbscissae(const std::vector<CurvePoint>& points)
{
    // ASSERT_EQ ends this helper, not the calling test. Checked first, the size keeps points[i] in
    // range up to index 1000.
    ASSERT_EQ(points.size(), 1001u);
    for (int i = 0; i <= 1000; ++i)
        ASSERT_EQ(points[i].x, i) << "point " << i;
}

struct SingleInputs {
    double t;
    double waveLength;
    double speed;
    double amplitude;
};

// GoogleTest finds this overload through the argument's namespace and prints a failing parameter
// with it, instead of the raw bytes of the struct.
void PrintTo(const SingleInputs& in, std::ostream* out)
{
    *out << "t " << in.t << " s, lambda " << in.waveLength << " m, c " << in.speed << " m/s, A "
         << in.amplitude;
}

class Sin3Inputs : public ::testing::TestWithParam<SingleInputs> { };

TEST_P(Sin3Inputs, WaveHas1001WholeAbscissaeAndTheSourceSitsOnItsFirstPoint)
{
    const auto [t, waveLength, speed, amplitude] = GetParam();
    const Sampled s = sampleSingle(t, waveLength, speed, amplitude);
    expectWholeAbscissae(s.wave.points);
    ASSERT_EQ(s.source.points.size(), 1u);
    EXPECT_EQ(s.source.points[0].x, 0.0);
    // Equal as numbers: at t = 0 the source is -0 and the first point +0.
    EXPECT_EQ(s.source.points[0].y, s.wave.points[0].y);
    // For the row with amplitude 0 this bound leaves zero, of either sign, as the one value
    // allowed.
    for (const CurvePoint& p : s.wave.points)
        ASSERT_LE(std::abs(p.y), amplitude);
}

// The time 3599.9999999978213 is what 36000 ticks of the clock add up to, 2.2e-9 short of an hour.
INSTANTIATE_TEST_SUITE_P(AcrossTheRanges, Sin3Inputs,
                         ::testing::Values(SingleInputs{FirstTick, 100, 30, 50},
                                           SingleInputs{0, 100, 30, 50},
                                           SingleInputs{0.7, 40, 100, 100},
                                           SingleInputs{1000, 200, 10, 1},
                                           SingleInputs{3599.9999999978213, 57, 83, 100},
                                           SingleInputs{12.3, 163, 10, 0}));

TEST(Sin3, AppendsToTheWaveSinkButLeavesTheSourceSinkWithOnePoint)
{
    PointListSink wave;
    PointListSink source;
    // Points put in beforehand tell appending from replacing: 2 + 1001 make 1003 in the wave sink,
    // with x = 0 at index 2 and x = 1000 at index 1002, while the five source points give way to
    // one.
    wave.Append(-7, 1);
    wave.Append(-6, 2);
    for (int i = 0; i < 5; ++i)
        source.Append(i, i);
    sin3(FirstTick, 100, 30, 50, wave, source);
    ASSERT_EQ(wave.points.size(), 1003u);
    EXPECT_EQ(wave.points[0], (CurvePoint{-7, 1}));
    EXPECT_EQ(wave.points[1], (CurvePoint{-6, 2}));
    EXPECT_EQ(wave.points[2].x, 0.0);
    EXPECT_EQ(wave.points[1002].x, 1000.0);
    ASSERT_EQ(source.points.size(), 1u);
    // The time is not 0 here, so the two agree to the bit; at t = 0 they differ in the sign of
    // zero and sameBits would fail.
    EXPECT_TRUE(sameBits(source.points[0].y, wave.points[2].y));
}

// The first tick with the defaults. The hex values are those of the extended arithmetic; a sampler
// in double precision gets other last bits at most points (891 of the 1001 here), and no zero at 3.
TEST(Sin3, FirstTickWithTheDefaultsIsTheExtendedResult)
{
    const Sampled s = sampleSingle(FirstTick, 100, 30, 50);
    const auto& w = s.wave.points;
    // The phase is 2 pi (x - c t) / lambda. With c t = 3 and lambda = 100 that is -0.06 pi at x =
    // 0 and 2 pi 22 / 100 = 0.44 pi at x = 25.
    EXPECT_NEAR(w[0].y, 50 * std::sin(-0.06 * Pi), 1e-12);
    EXPECT_NEAR(w[1].y, 50 * std::sin(-0.04 * Pi), 1e-12);
    EXPECT_NEAR(w[2].y, 50 * std::sin(-0.02 * Pi), 1e-12);
    EXPECT_NEAR(w[3].y, 0, 1e-12);  // the crossing that was at x = 0 has moved to c t = 3
    EXPECT_NEAR(w[25].y, 50 * std::sin(0.44 * Pi), 1e-12);

    // The points 500 and 1000 lie 5 and 10 whole wavelengths from 0 and share its bits. At 3 a
    // residue of about -5.2e-16 is expected, not an exact zero.
    const std::vector<std::pair<int, double>> exact{
        {0, -0x1.2bcf62eeab7afp+3},   {1, -0x1.9110fc24c1f8ep+2},
        {2, -0x1.91dbfcb8ee66ep+1},   {3, -0x1.2d9p-51},
        {25, 0x1.88ea36e7cefcfp+5},   {500, -0x1.2bcf62eeab7afp+3},
        {1000, -0x1.2bcf62eeab7afp+3}};
    for (const auto& [i, y] : exact)
        EXPECT_TRUE(sameBits(w[i].y, y)) << "point " << i << ": " << std::hexfloat << w[i].y;
    EXPECT_TRUE(sameBits(s.source.points[0].y, -0x1.2bcf62eeab7afp+3));
}

TEST(Sin3, AtTimeZeroTheWaveIsASineThroughTheOrigin)
{
    const Sampled s = sampleSingle(0, 80, 30, 50);
    EXPECT_EQ(s.wave.points[0].y, 0.0);
    EXPECT_EQ(s.source.points[0].y, 0.0);
    // With lambda = 80, point 10 has the phase pi / 4, 20 is a crest and 60 a trough; 33 and 999
    // fall between such round phases.
    for (int i : {10, 20, 33, 60, 999})
        EXPECT_NEAR(s.wave.points[i].y, 50 * std::sin(2 * Pi * i / 80), 1e-12) << "point " << i;
}

TEST(Sin3, ZeroAmplitudeIsFlat)
{
    const Sampled s = sampleSingle(123.4, 70, 45, 0);
    // A negative sine times 0 gives -0, which EXPECT_EQ and ASSERT_EQ accept as equal to 0.0;
    // sameBits would not.
    for (const CurvePoint& p : s.wave.points)
        ASSERT_EQ(p.y, 0.0);
    EXPECT_EQ(s.source.points[0].y, 0.0);
}

class Sin3Periodicity : public ::testing::TestWithParam<int> { };

// Whole wavelengths: lambda = 40 puts 25 of them on the range, 200 five; a point one wavelength
// further agrees up to the phase's rounding, even at t = 1000 s.
TEST_P(Sin3Periodicity, RepeatsEveryWaveLengthInXAndEveryPeriodInT)
{
    const int lambda = GetParam();
    const double speed = 30;
    for (double t : {FirstTick, 1000.0}) {
        const Sampled s = sampleSingle(t, lambda, speed, 100);
        for (int i = 0; i + lambda <= 1000; ++i)
            ASSERT_NEAR(s.wave.points[i + lambda].y, s.wave.points[i].y, 1e-12)
                << "t " << t << " i " << i;
    }
    const double t = 987.6;
    const Sampled now = sampleSingle(t, lambda, speed, 100);
    // For lambda = 40 the period is 40 / 30 = 1.333... s. The sum t + lambda / speed is rounded to
    // double before the sampler sees it, and near t = 1000 that error alone can exceed 1e-12 in y,
    // hence the wider 1e-9 below.
    const Sampled onePeriodLater = sampleSingle(t + lambda / speed, lambda, speed, 100);
    for (int i = 0; i <= 1000; ++i)
        ASSERT_NEAR(onePeriodLater.wave.points[i].y, now.wave.points[i].y, 1e-9) << "i " << i;
}

INSTANTIATE_TEST_SUITE_P(WaveLengths, Sin3Periodicity, ::testing::Values(40, 100, 200));

TEST(Sin3, TheWaveTravelsTowardsIncreasingX)
{
    // 0.1 s at 30 m/s moves the wave by 3 m.
    const Sampled before = sampleSingle(5.0, 100, 30, 50);
    const Sampled after = sampleSingle(5.1, 100, 30, 50);
    // Points 0 to 2 of the later curve have no partner in the earlier one, so the comparison
    // starts at its point 3.
    for (int i = 0; i + 3 <= 1000; ++i)
        ASSERT_NEAR(after.wave.points[i + 3].y, before.wave.points[i].y, 1e-10) << "i " << i;
}

TEST(Interf, EachOfItsThreeSinksReceives1001PointsAfterWhatItHeld)
{
    WaveState state;
    state.SetDefaults();
    state.SimTime = FirstTick;
    for (double lambda : {20.0, 100.0, 200.0}) {
        state.LeftWaveLength = lambda;
        // Made anew for each wavelength: interf appends, so sinks kept from the first pass would
        // hold 2002 points after the second.
        Pair fresh;
        interf(state, fresh.right, fresh.left, fresh.sum);
        for (const PointListSink* sink : {&fresh.right, &fresh.left, &fresh.sum})
            expectWholeAbscissae(sink->points);

        Pair held;
        for (PointListSink* sink : {&held.right, &held.left, &held.sum})
            sink->Append(-1, 9);
        interf(state, held.right, held.left, held.sum);
        for (const PointListSink* sink : {&held.right, &held.left, &held.sum}) {
            ASSERT_EQ(sink->points.size(), 1002u);
            EXPECT_EQ(sink->points[0], (CurvePoint{-1, 9}));
            EXPECT_EQ(sink->points[1].x, 0.0);
        }
    }
}

TEST(Interf, SumIsTheDoubleSumOfTheTwoRoundedWaves)
{
    const Pair p = samplePair(77.7, 37);
    for (int i = 0; i <= 1000; ++i) {
        // The sum is formed from the two ys already rounded to double. Adding the extended values
        // and rounding once could give another last bit.
        ASSERT_TRUE(sameBits(p.sum.points[i].y, p.right.points[i].y + p.left.points[i].y))
            << "i " << i;
        ASSERT_LE(std::abs(p.sum.points[i].y), 40.0);
    }
}

// Equal wavelengths make a standing wave 40 sin(2 pi x / 100) cos(2 pi 30 t / 100), with nodes
// every 50 m: exactly zero at x = 0, where the left wave is the exact negative of the right one.
TEST(Interf, EqualWaveLengthsGiveAStandingWave)
{
    // The third time is an hour of ticks divided by 3.6, just under the round 1000 s that follows
    // it.
    for (double t : {FirstTick, 3.3, 0x1.c1fffffffed49p+11 / 3.6, 1000.0}) {
        const Pair p = samplePair(t, 100);
        EXPECT_TRUE(sameBits(p.left.points[0].y, -p.right.points[0].y)) << "t " << t;
        EXPECT_EQ(p.sum.points[0].y, 0.0) << "t " << t;
        for (int node = 50; node <= 1000; node += 50)
            ASSERT_NEAR(p.sum.points[node].y, 0, 1e-12) << "t " << t << " node " << node;
        const double swing = 40 * std::cos(2 * Pi * 30 * t / 100);
        for (int antinode = 25; antinode <= 1000; antinode += 50) {
            // The sine in x is +1 at 25 and -1 at 75; integer division tells them apart, as 25 /
            // 50 = 0 is even and 75 / 50 = 1 is odd.
            const double sign = (antinode / 50) % 2 == 0 ? 1 : -1;
            ASSERT_NEAR(p.sum.points[antinode].y, sign * swing, 1e-9)
                << "t " << t << " x " << antinode;
        }
    }
}

TEST(Interf, FirstTickWithEqualWaveLengths)
{
    const Pair p = samplePair(FirstTick, 100);
    // With c t = 3 the phases at x = 0 are -0.06 pi and +0.06 pi. At x = 25 both gain a quarter
    // turn, so each wave is 20 cos(0.06 pi) and the sum twice that.
    EXPECT_NEAR(p.right.points[0].y, 20 * std::sin(-0.06 * Pi), 1e-12);
    EXPECT_NEAR(p.left.points[0].y, 20 * std::sin(0.06 * Pi), 1e-12);
    EXPECT_NEAR(p.sum.points[25].y, 40 * std::cos(0.06 * Pi), 1e-12);
    EXPECT_TRUE(sameBits(p.right.points[0].y, -0x1.dfb237e445918p+1));
    EXPECT_TRUE(sameBits(p.sum.points[25].y, 0x1.3a54f8b97263fp+5));
}

TEST(Interf, TheLeftWaveLengthChangesOnlyTheLeftWaveAndTheSum)
{
    const Pair standing = samplePair(FirstTick, 100);
    const Pair other = samplePair(FirstTick, 37);
    EXPECT_EQ(other.right.points, standing.right.points);
    // One differing point is enough for EXPECT_NE, so these two lines show just that the curves
    // react; the bits below fix actual values.
    EXPECT_NE(other.left.points, standing.left.points);
    EXPECT_NE(other.sum.points, standing.sum.points);
    EXPECT_TRUE(sameBits(other.left.points[0].y, 0x1.381ff08942a2bp+3));
    EXPECT_TRUE(sameBits(other.sum.points[1000].y, 0x1.1a230280a085ep+3));
}

TEST(Interf, ShortestLeftWaveLengthHasTwentySamplesPerWaveLength)
{
    const Pair p = samplePair(42.0, 20);
    for (int i = 0; i + 20 <= 1000; ++i)
        ASSERT_NEAR(p.left.points[i + 20].y, p.left.points[i].y, 1e-12) << "i " << i;
}

}  // namespace

// The ys of one wave as the samplers define them, computed afresh with nothing kept: a phase
// (i 2 pi) / lambda at each point, less the time term (or plus it, for a wave going left).
std::vector<double> waveYs(double t, double waveLength, double speed, double amplitude,
                           bool goingLeft)
{
    const Extended lambda = waveLength;
    const Extended a0 = amplitude;
    // The grouping is part of the definition: speed, then t, then the division. Another order
    // could round differently and break the comparison to the bit.
    const Extended b = ((TwoPi * speed) * t) / lambda;
    std::vector<double> ys;
    for (int i = 0; i <= 1000; ++i) {
        // Each phase is built from i itself. Adding a fixed step from point to point would let
        // rounding errors pile up.
        const Extended phase = (i * TwoPi) / lambda;
        ys.push_back(static_cast<double>(sin(goingLeft ? phase + b : phase - b) * a0));
    }
    return ys;
}

// Returns an empty string when the ys agree to the bit. A curve that is too short is reported at
// its first absent index, one that is too long as "more points". Comparing the result with "" puts
// the place in the failure message.
std::string firstDifferentY(const std::vector<CurvePoint>& points, const std::vector<double>& ys)
{
    for (std::size_t i = 0; i < ys.size(); ++i) {
        if (i >= points.size() || !sameBits(points[i].y, ys[i]))
            return "point " + std::to_string(i);
    }
    return points.size() == ys.size() ? std::string() : "more points";
}

// The samplers keep the phases of the points for the wavelengths they met last. Whatever came
// before, each call gives the ys of its own inputs: here the wavelengths come back after others,
// more of them than are kept, with the two-wave sampler's fixed one between them.
TEST(Samplers, GiveTheSameBitsWhateverWaveLengthsCameBefore)
{
    WaveState defaults;
    defaults.SetDefaults();
    const double pairSpeed = defaults.PairSpeed;
    const std::vector<double> waveLengths{100, 20, 37,  100, 200, 20, 61, 100, 45,
                                          37,  20, 200, 100, 88,  20, 61, 45,  100};
    for (std::size_t n = 0; n < waveLengths.size(); ++n) {
        // The time changes with each call, so a time term carried over from an earlier one would
        // give wrong ys even where the wavelength repeats.
        const double t = FirstTick * double(n + 1);
        const double left = waveLengths[n];
        // Read from the back of the list, so that the samplers mostly work on different
        // wavelengths: call 1 gives the pair 20 m and the single wave 45 m.
        const double single = waveLengths[waveLengths.size() - 1 - n];
        const Pair pair = samplePair(t, left);
        const Sampled wave = sampleSingle(t, single, 30, 50);
        const std::string call = "call " + std::to_string(n) + ": ";
        EXPECT_EQ(firstDifferentY(pair.right.points, waveYs(t, 100, pairSpeed, 20, false)), "")
            << call << "right";
        EXPECT_EQ(firstDifferentY(pair.left.points, waveYs(t, left, pairSpeed, 20, true)), "")
            << call << "left, " << left << " m";
        EXPECT_EQ(firstDifferentY(wave.wave.points, waveYs(t, single, 30, 50, false)), "")
            << call << "single wave, " << single << " m";
    }
}
