#pragma once

#include <cstdint>

// The ranges the integers of the data files are held to, by what they are
// used for. A value outside its range is refused with a console line, and
// the reader takes what it takes for a missing attribute.
namespace FileRange {

// Any duration a file gives, in milliseconds: ten minutes.
constexpr int32_t kMaxMilliseconds = 600000;
// The same in frames of 16 ms.
constexpr int32_t kMaxFrames = 37500;
// The balls an enemy carries and flings when it is defeated.
constexpr int32_t kMaxEnemyBalls = 100;
// The diamonds a save file counts.
constexpr int32_t kMaxDiamonds = 1000000;
// The tiles of a gate or wall: the stack is 150 units a tile, so 64 stand
// nearly ten thousand units high, taller than any level.
constexpr int32_t kMinBarrageTiles = 1;
constexpr int32_t kMaxBarrageTiles = 64;
// The medals a pod counts: more than the game gives in all its levels.
constexpr int32_t kMaxPodMedals = 1000;
// A rope's relaxation: past the 25 constraint passes it changes nothing.
constexpr int32_t kMaxRelaxation = 1000;

}  // namespace FileRange
