// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every simulation value of the program, shared by both pages. Each field is a double; the clock
// step and the derived period and frequency are computed in extended precision and rounded to
// double when stored.
struct WaveState {
    double SimTime = 0;           // s, shared by both pages, never decreases
    double SingleWaveLength = 0;  // m, 40..200
    double LeftWaveLength = 0;    // m, 20..200, the left-going wave of the two-wave page
    double SingleSpeed = 0;       // m/s, 10..100
    double PairSpeed = 0;         // m/s, always 30
    double SingleAmplitude = 0;   // display units, 0..100
    double SinglePeriod = 0;      // s, 0 until the first UpdateSinglePeriod
    double SingleFrequency = 0;   // Hz, 0 until the first UpdateSinglePeriod

    // The start values; they agree with the scroll bars' stored positions. Period and frequency
    // stay 0: nothing shows them before a wavelength or speed change computes them.
    void SetDefaults();

    // One tick of either page: SimTime + 0.1 in extended precision, stored back as a double.
    void AdvanceClock();

    // SinglePeriod = SingleWaveLength / SingleSpeed, then SingleFrequency = 1 / SinglePeriod (the
    // stored, already rounded period).
    void UpdateSinglePeriod();
};
