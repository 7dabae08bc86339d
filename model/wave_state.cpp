// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave_state.h"

#include "extended_constants.h"

using namespace kymalo;

// Holds the simulation's start values and clock step; period and frequency follow a changed
// wavelength or speed only once UpdateSinglePeriod runs.
void WaveState::SetDefaults()
{
    SimTime = 0;
    SingleWaveLength = 100;
    LeftWaveLength = 100;
    SingleSpeed = 30;
    PairSpeed = 30;
    SingleAmplitude = 50;
}

void WaveState::AdvanceClock() { SimTime = static_cast<double>(Extended(SimTime) + ClockStep); }

void WaveState::UpdateSinglePeriod()
{
    // With the start values, 100 / 30 stores about 3.33 s, then about 0.3 Hz.
    SinglePeriod = static_cast<double>(Extended(SingleWaveLength) / SingleSpeed);
    SingleFrequency = static_cast<double>(Extended(1) / SinglePeriod);
}
