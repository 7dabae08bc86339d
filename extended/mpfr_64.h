// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// MPFR for a 64-bit significand on every platform. Its unsigned long calls (mpfr_get_ui,
// mpfr_set_ui_2exp) carry only 32 bits where long is that wide, as on 64-bit Windows and on wasm32;
// its uintmax_t calls (mpfr_get_uj, mpfr_set_uj_2exp) carry 64 bits everywhere. MPFR declares them
// only when asked to, with <cstdint> included first.
#include <cstdint>
#ifndef MPFR_USE_INTMAX_T
#define MPFR_USE_INTMAX_T
#endif
#include <mpfr.h>
