#include "wave_state.h"

#include "extended.h"

namespace {
// The extended value nearest to 0.1 (0.1 is 0.CCCC... in hexadecimal, rounded up in the last
// place). Adding it in extended precision and rounding to double gives another sequence than adding
// the double 0.1: after 4 ticks the clock is just below 0.4, not on it.
constexpr Extended ClockStep = Extended::FromBinary(0xcccccccccccccccd, -67);
}

void WaveState::SetDefaults()
{
    SimTime = 0;
    SingleWaveLength = 100;
    LeftWaveLength = 100;
    SingleSpeed = 30;
    PairSpeed = 30;
    SingleAmplitude = 50;
}

void WaveState::AdvanceClock()
{
    SimTime = static_cast<double>(Extended(SimTime) + ClockStep);
}

void WaveState::UpdateSinglePeriod()
{
    SinglePeriod = static_cast<double>(Extended(SingleWaveLength) / SingleSpeed);
    SingleFrequency = static_cast<double>(Extended(1) / SinglePeriod);
}
