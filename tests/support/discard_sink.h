// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sink that keeps nothing, so that only the sampling is measured or exercised. Each value is
// handed to an empty assembler statement that claims to read it, so the compiler can neither drop
// the computation of a point nor fold points together.
#include "wave_sampling.h"

namespace kymalo {

class DiscardSink : public CurveSink {
public:
    void Clear() override { asm volatile("" : : : "memory"); }
    void Append(double x, double y) override
    {
        keep(x);
        keep(y);
    }

private:
    static void keep(double value) { asm volatile("" : : "r,m"(value) : "memory"); }
};

}  // namespace kymalo
