// SPDX-License-Identifier: GPL-3.0-or-later
// The clock, the period and both samplers over a seeded sweep, computed by the model this program
// is linked with, to compare two computations of it bit for bit:
//   model_sweep write [SEED]       writes every input and every result to stdout
//   model_sweep write-x87 [SEED]   the same, computed with the x87's long double instead of the
//                                  model's arithmetic (x86-64 only)
//   model_sweep check              reads what another build or the x87 wrote (another processor,
//                                  another build type) and compares each result with its own
// Where two results differ, MPFR settles it: it repeats the same operations in the same order, each
// correctly rounded at 64 bits with the extended exponent range, and says which side is right.
#include "bits.h"
#include "mpfr_64.h"
#include "wave_sampling.h"
#include "wave_state.h"
#ifdef KYMALO_X87_ORACLE
#include "extended_constants.h"
#include "extended_sine.h"
#include "x87.h"
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace kymalo;

namespace {

constexpr int ClockTicks = 100000;
constexpr int Sin3Calls = 1000;   // 1002 samples each: the wave and its source point
constexpr int InterfCalls = 500;  // 3 x 1001 samples each
constexpr int SixHoursOfTicks = 216000;
constexpr double SixHours = 21600;

// Records: a tag, then doubles, each as its 64 bits in little-endian order, so that any two
// processors read the same stream.
enum Tag : unsigned char {
    ClockTag = 'C',
    PeriodTag = 'P',
    Sin3Tag = 'S',
    InterfTag = 'I',
    EndTag = 'E'
};

void put(unsigned char tag) { std::fputc(tag, stdout); }

void put(double value)
{
    unsigned char bytes[8];
    const std::uint64_t bits = bitsOf(value);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    std::fwrite(bytes, 1, sizeof bytes, stdout);
}

[[noreturn]] void truncated()
{
    std::fprintf(stderr, "model_sweep: the stream ends before its end record\n");
    std::exit(2);
}

unsigned char getTag()
{
    const int tag = std::fgetc(stdin);
    if (tag == EOF)
        truncated();
    return static_cast<unsigned char>(tag);
}

double getDouble()
{
    unsigned char bytes[8];
    if (std::fread(bytes, 1, sizeof bytes, stdin) != sizeof bytes)
        truncated();
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t{bytes[i]} << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// What the sweep records, as one computation gives it: the model's own, or the x87's.
struct Computation {
    double (*clock)(double simTime);
    std::pair<double, double> (*period)(double waveLength, double speed);
    // sin3's 1001 ys, then its source point's
    std::vector<double> (*sin3)(double t, double waveLength, double speed, double amplitude);
    // interf's right, left and sum at each point in turn
    std::vector<double> (*interf)(double t, double leftWaveLength);
};

double modelClock(double simTime)
{
    WaveState state;
    state.SimTime = simTime;
    state.AdvanceClock();
    return state.SimTime;
}

std::pair<double, double> modelPeriod(double waveLength, double speed)
{
    WaveState state;
    state.SetDefaults();
    state.SingleWaveLength = waveLength;
    state.SingleSpeed = speed;
    state.UpdateSinglePeriod();
    return {state.SinglePeriod, state.SingleFrequency};
}

std::vector<double> sampleSin3(double t, double waveLength, double speed, double amplitude)
{
    PointListSink wave;
    PointListSink source;
    sin3(t, waveLength, speed, amplitude, wave, source);
    std::vector<double> ys;
    for (const CurvePoint& p : wave.points)
        ys.push_back(p.y);
    ys.push_back(source.points.at(0).y);
    return ys;
}

std::vector<double> sampleInterf(double t, double leftWaveLength)
{
    WaveState state;
    state.SetDefaults();
    state.SimTime = t;
    state.LeftWaveLength = leftWaveLength;
    PointListSink right;
    PointListSink left;
    PointListSink sum;
    interf(state, right, left, sum);
    std::vector<double> ys;
    for (int i = 0; i < CurvePointCount; ++i) {
        ys.push_back(right.points[i].y);
        ys.push_back(left.points[i].y);
        ys.push_back(sum.points[i].y);
    }
    return ys;
}

constexpr Computation Model{modelClock, modelPeriod, sampleSin3, sampleInterf};

#ifdef KYMALO_X87_ORACLE
// The same operations in the same order with the processor's long double, which rounds each of
// them as the model's arithmetic claims to; only the sine is the correctly rounded one, since the C
// library's sinl is not. The constants are the model's own bits, checked on their own elsewhere.
namespace x87 {

const long double TwoPi = toLongDouble(::TwoPi.bits());
const long double ClockStep = toLongDouble(::ClockStep.bits());

long double sine(long double x) { return toLongDouble(extendedSine(fromLongDouble(x))); }

double clock(double simTime) { return static_cast<double>(simTime + ClockStep); }

std::pair<double, double> period(double waveLength, double speed)
{
    const double period = static_cast<double>(static_cast<long double>(waveLength) / speed);
    return {period, static_cast<double>(1.0L / period)};
}

std::vector<double> sin3(double t, double waveLength, double speed, double amplitude)
{
    const long double b = ((TwoPi * speed) * t) / waveLength;
    std::vector<double> ys;
    for (int i = 0; i < CurvePointCount; ++i)
        ys.push_back(static_cast<double>(sine((i * TwoPi) / waveLength - b) * amplitude));
    ys.push_back(static_cast<double>(sine((((-TwoPi) * speed) * t) / waveLength) * amplitude));
    return ys;
}

std::vector<double> interf(double t, double leftWaveLength)
{
    constexpr long double RightWaveLength = 100;
    constexpr long double PairAmplitude = 20;
    constexpr long double PairSpeed = 30;
    const long double bRight = ((TwoPi * PairSpeed) * t) / RightWaveLength;
    const long double bLeft = ((TwoPi * PairSpeed) * t) / leftWaveLength;
    std::vector<double> ys;
    for (int i = 0; i < CurvePointCount; ++i) {
        const double y1 =
            static_cast<double>(sine((i * TwoPi) / RightWaveLength - bRight) * PairAmplitude);
        const double y2 =
            static_cast<double>(sine((i * TwoPi) / leftWaveLength + bLeft) * PairAmplitude);
        ys.insert(ys.end(), {y1, y2, y1 + y2});
    }
    return ys;
}

}  // namespace x87

constexpr Computation X87{x87::clock, x87::period, x87::sin3, x87::interf};
#endif

// The extended arithmetic as MPFR computes it: 64 bits, exponents from the smallest subnormal,
// 2^-16445 (MPFR's exponents are one above ours), to just below 2^16384.
class Referee {
public:
    Referee()
    {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        for (mpfr_t* v : {&mA, &mB, &mC})
            mpfr_init2(*v, 64);
    }
    ~Referee()
    {
        for (mpfr_t* v : {&mA, &mB, &mC})
            mpfr_clear(*v);
    }
    Referee(const Referee&) = delete;
    Referee& operator=(const Referee&) = delete;

    double clock(double simTime)
    {
        mpfr_set_d(mA, simTime, MPFR_RNDN);
        mpfr_set_str(mB, "0.1", 10, MPFR_RNDN);  // the extended value nearest to 0.1
        round(mpfr_add(mA, mA, mB, MPFR_RNDN), mA);
        return mpfr_get_d(mA, MPFR_RNDN);
    }

    std::pair<double, double> period(double waveLength, double speed)
    {
        mpfr_set_d(mA, waveLength, MPFR_RNDN);
        round(mpfr_div_d(mA, mA, speed, MPFR_RNDN), mA);
        const double period = mpfr_get_d(mA, MPFR_RNDN);
        mpfr_set_ui(mA, 1, MPFR_RNDN);
        round(mpfr_div_d(mA, mA, period, MPFR_RNDN), mA);
        return {period, mpfr_get_d(mA, MPFR_RNDN)};
    }

    // sin3's y at point i (i = 1001: the source point), in the samplers' order of operations.
    double sin3(double t, double waveLength, double speed, double amplitude, int i)
    {
        if (i == CurvePointCount) {
            twoPi(mA);
            mpfr_neg(mA, mA, MPFR_RNDN);
            round(mpfr_mul_d(mA, mA, speed, MPFR_RNDN), mA);
            round(mpfr_mul_d(mA, mA, t, MPFR_RNDN), mA);
            round(mpfr_div_d(mA, mA, waveLength, MPFR_RNDN), mA);
        } else {
            phase(mA, t, waveLength, speed, i, -1);
        }
        return sample(mA, amplitude);
    }

    // interf's y1, y2 or their double sum at point i (which = 0, 1, 2).
    double interf(double t, double leftWaveLength, int i, int which)
    {
        if (which == 2)
            return interf(t, leftWaveLength, i, 0) + interf(t, leftWaveLength, i, 1);
        if (which == 0)
            phase(mA, t, 100, 30, i, -1);
        else
            phase(mA, t, leftWaveLength, 30, i, +1);
        return sample(mA, 20);
    }

private:
    static void round(int ternary, mpfr_t value) { mpfr_subnormalize(value, ternary, MPFR_RNDN); }

    // The extended value nearest to 2 pi: twice the one nearest to pi.
    static void twoPi(mpfr_t value)
    {
        mpfr_const_pi(value, MPFR_RNDN);
        mpfr_mul_2ui(value, value, 1, MPFR_RNDN);
    }

    // (i 2pi) / lambda -+ ((2pi c) t) / lambda
    void phase(mpfr_t result, double t, double waveLength, double speed, int i, int sign)
    {
        twoPi(mB);
        round(mpfr_mul_si(mC, mB, i, MPFR_RNDN), mC);
        round(mpfr_div_d(mC, mC, waveLength, MPFR_RNDN), mC);
        round(mpfr_mul_d(mB, mB, speed, MPFR_RNDN), mB);
        round(mpfr_mul_d(mB, mB, t, MPFR_RNDN), mB);
        round(mpfr_div_d(mB, mB, waveLength, MPFR_RNDN), mB);
        if (sign < 0)
            round(mpfr_sub(result, mC, mB, MPFR_RNDN), result);
        else
            round(mpfr_add(result, mC, mB, MPFR_RNDN), result);
    }

    // sin(phase) amplitude, in extended, rounded to double.
    double sample(mpfr_t phase, double amplitude)
    {
        round(mpfr_sin(mB, phase, MPFR_RNDN), mB);
        round(mpfr_mul_d(mB, mB, amplitude, MPFR_RNDN), mB);
        return mpfr_get_d(mB, MPFR_RNDN);
    }

    mpfr_t mA;
    mpfr_t mB;
    mpfr_t mC;
};

int write(const Computation& computation, std::uint64_t seed)
{
    std::vector<double> tickTimes{0};
    for (int tick = 1; tick <= SixHoursOfTicks; ++tick)
        tickTimes.push_back(computation.clock(tickTimes.back()));
    put(ClockTag);
    for (int tick = 1; tick <= ClockTicks; ++tick)
        put(tickTimes[tick]);

    for (int waveLength = 40; waveLength <= 200; ++waveLength) {
        for (int speed = 10; speed <= 100; ++speed) {
            const auto [period, frequency] = computation.period(waveLength, speed);
            put(PeriodTag);
            for (double value : {double(waveLength), double(speed), period, frequency})
                put(value);
        }
    }

    // Half the times are the clock's own, up to six hours of one page running; half any double in
    // those six hours. The first calls take the ends of every range.
    std::mt19937_64 random(seed);
    auto between = [&](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    auto timeOf = [&](int call) {
        if (call % 2 == 0)
            return tickTimes[static_cast<std::size_t>(between(1, SixHoursOfTicks))];
        return static_cast<double>(random() >> 11) * 0x1p-53 * SixHours;
    };
    for (int call = 0; call < Sin3Calls; ++call) {
        double t = timeOf(call);
        double waveLength = between(40, 200);
        double speed = between(10, 100);
        double amplitude = 100 - between(0, 100);
        if (call < 4) {
            t = call == 0 ? 0 : tickTimes[call == 1 ? 1 : SixHoursOfTicks];
            waveLength = call % 2 == 0 ? 40 : 200;
            speed = call % 2 == 0 ? 100 : 10;
            amplitude = call == 3 ? 0 : 100;
        }
        put(Sin3Tag);
        for (double input : {t, waveLength, speed, amplitude})
            put(input);
        for (double y : computation.sin3(t, waveLength, speed, amplitude))
            put(y);
    }
    for (int call = 0; call < InterfCalls; ++call) {
        double t = timeOf(call);
        double leftWaveLength = between(20, 200);
        if (call < 4) {
            t = call == 0 ? 0 : tickTimes[call == 1 ? 1 : SixHoursOfTicks];
            leftWaveLength = call % 2 == 0 ? 20 : 200;
        }
        put(InterfTag);
        put(t);
        put(leftWaveLength);
        for (double y : computation.interf(t, leftWaveLength))
            put(y);
    }
    put(EndTag);
    return std::fflush(stdout) == 0 ? 0 : 2;
}

class Checker {
public:
    int run()
    {
        for (;;) {
            switch (const unsigned char tag = getTag()) {
            case ClockTag:
                checkClock();
                break;
            case PeriodTag:
                checkPeriod();
                break;
            case Sin3Tag:
                checkSin3();
                break;
            case InterfTag:
                checkInterf();
                break;
            case EndTag:
                return summary();
            default:
                std::fprintf(stderr, "model_sweep: unknown record '%c'\n", tag);
                return 2;
            }
        }
    }

private:
    // `what` and `reference` are called only for a difference: they describe the value and settle
    // it.
    template <typename What, typename Reference>
    void compare(double ours, double theirs, What what, Reference reference)
    {
        ++mCompared;
        if (bitsOf(ours) == bitsOf(theirs))
            return;
        ++mDifferent;
        const double right = reference();
        const char* verdict = bitsOf(right) == bitsOf(ours) ? "this build is right"
            : bitsOf(right) == bitsOf(theirs)               ? "the other build is right"
                                                            : "neither is right";
        if (mDifferent <= 20)
            std::printf("%s: this build %s, the other %s, MPFR %s: %s\n", what().c_str(),
                        hex(ours).c_str(), hex(theirs).c_str(), hex(right).c_str(), verdict);
    }

    void checkClock()
    {
        WaveState state;
        state.SetDefaults();
        for (int tick = 1; tick <= ClockTicks; ++tick) {
            const double before = state.SimTime;
            state.AdvanceClock();
            compare(
                state.SimTime, getDouble(),
                [&] { return "clock after " + std::to_string(tick) + " ticks"; },
                [&] { return mReferee.clock(before); });
        }
        mClock = ClockTicks;
    }

    void checkPeriod()
    {
        WaveState state;
        state.SetDefaults();
        state.SingleWaveLength = getDouble();
        state.SingleSpeed = getDouble();
        state.UpdateSinglePeriod();
        const auto what = [&] {
            return "period and frequency of " + std::to_string(state.SingleWaveLength) + " m at "
                + std::to_string(state.SingleSpeed) + " m/s";
        };
        const auto reference = [&] {
            return mReferee.period(state.SingleWaveLength, state.SingleSpeed);
        };
        compare(state.SinglePeriod, getDouble(), what, [&] { return reference().first; });
        compare(state.SingleFrequency, getDouble(), what, [&] { return reference().second; });
        ++mPeriods;
    }

    void checkSin3()
    {
        const double t = getDouble();
        const double waveLength = getDouble();
        const double speed = getDouble();
        const double amplitude = getDouble();
        const std::vector<double> ys = sampleSin3(t, waveLength, speed, amplitude);
        for (int i = 0; i <= CurvePointCount; ++i) {
            const auto what = [&] {
                return "sin3 at t = " + hex(t) + " s, " + std::to_string(waveLength) + " m, "
                    + std::to_string(speed) + " m/s, A " + std::to_string(amplitude) + ", "
                    + (i == CurvePointCount ? "source point" : "point " + std::to_string(i));
            };
            compare(ys[static_cast<std::size_t>(i)], getDouble(), what,
                    [&] { return mReferee.sin3(t, waveLength, speed, amplitude, i); });
        }
        mSamples += CurvePointCount + 1;
    }

    void checkInterf()
    {
        const double t = getDouble();
        const double leftWaveLength = getDouble();
        const std::vector<double> ys = sampleInterf(t, leftWaveLength);
        for (std::size_t k = 0; k < ys.size(); ++k) {
            const int i = static_cast<int>(k / 3);
            const int which = static_cast<int>(k % 3);
            const auto what = [&] {
                return std::string("interf ")
                    + (which == 0       ? "right"
                           : which == 1 ? "left"
                                        : "sum")
                    + " at t = " + hex(t) + " s, left " + std::to_string(leftWaveLength)
                    + " m, point " + std::to_string(i);
            };
            compare(ys[k], getDouble(), what,
                    [&] { return mReferee.interf(t, leftWaveLength, i, which); });
        }
        mSamples += 3 * CurvePointCount;
    }

    int summary() const
    {
        std::printf("%ld values compared (the clock after 1 to %d ticks, %d periods and "
                    "frequencies, %ld samples "
                    "of sin3 and interf): %ld differ\n",
                    mCompared, mClock, mPeriods, mSamples, mDifferent);
        return mDifferent == 0 && mCompared > 0 ? 0 : 1;
    }

    Referee mReferee;
    long mCompared = 0;
    long mDifferent = 0;
    long mSamples = 0;
    int mClock = 0;
    int mPeriods = 0;
};

// The records are bytes: Windows' C library would otherwise write each 0x0a as 0x0d 0x0a, and read
// a 0x1a as the end of the stream.
void useBinaryStreams()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    useBinaryStreams();
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    if (mode == "write")
        return write(Model, seed);
#ifdef KYMALO_X87_ORACLE
    if (mode == "write-x87")
        return write(X87, seed);
#endif
    if (mode == "check")
        return Checker().run();
    std::fprintf(
        stderr,
        "usage: model_sweep write [SEED] | model_sweep write-x87 [SEED] | model_sweep check\n");
    return 2;
}
