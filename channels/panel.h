// Helpers shared by the display channels: panel slots and the sampling grid.
// Pure functions, called inside Elapse ([frame]) and by the tools that show
// authors what the channels do; they do not allocate.
#pragma once

#include <cstdint>

// A slot setting names a panel slot when, read as unsigned, it is at most 255;
// anything else (the default 999, any negative value) turns its channel off.
inline bool IsValidSlot(int32_t slot) noexcept { return static_cast<uint32_t>(slot) <= 255; }

// Lowest bit of now / interval, the quotient truncated toward zero (so the
// phase also alternates for clock times before zero). Needs interval > 0.
inline int32_t SamplePhase(int32_t now, int32_t interval) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(now / interval) & 1u);
}
