#pragma once

// The extended precision the model computes in: 64-bit significand, every operation rounded to
// nearest with ties to even, the sine correctly rounded. The build chooses how: the processor's own
// long double where it is that format, integers everywhere else; both give the same bits.
#ifdef KYMALO_PORTABLE_EXTENDED
#include "portable_extended.h"
using Extended = PortableExtended;
#else
#include "native_extended.h"
using Extended = NativeExtended;
#endif

// The extended value nearest to 2 pi: pi's first 64 bits, C90FDAA22168C234, rounded up by the
// next ones, C4C6...
inline constexpr Extended TwoPi = Extended::FromBinary(0xc90fdaa22168c235, -61);
