#pragma once

namespace engine {

// Delays come from the game as floats (0.4f is not 0.4), the clock is a double sum of frame times: anything
// due within this much of now is due now. Far below any frame time.
inline constexpr double kTimeEpsilon = 1e-5;

} // namespace engine
