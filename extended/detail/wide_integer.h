// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 64- and 128-bit integers the extended arithmetic and its sine are computed with. Internal to
// extended/: nothing outside it needs them.
#include <cstdint>

namespace kymalo::wide {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

constexpr u64 high(u128 v) { return static_cast<u64>(v >> 64); }
constexpr u64 low(u128 v) { return static_cast<u64>(v); }
constexpr u128 join(u64 highWord, u64 lowWord) { return (u128{highWord} << 64) | lowWord; }

constexpr int leadingZeros(u64 v) { return v == 0 ? 64 : __builtin_clzll(v); }
constexpr int leadingZeros(u128 v)
{
    return high(v) != 0 ? leadingZeros(high(v)) : 64 + leadingZeros(low(v));
}

}  // namespace kymalo::wide
