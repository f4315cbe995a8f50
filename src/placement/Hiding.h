#pragma once

namespace nerith {

// The minutes of a timed hide for each choice of the hiding-time setting, "0" to "5".
inline constexpr int kHidingMinutes[] = {1, 5, 10, 20, 30, 60};

// The reveal timer ticks every 5 s.
inline constexpr int kRevealTicksPerMinute = 12;

} // namespace nerith
