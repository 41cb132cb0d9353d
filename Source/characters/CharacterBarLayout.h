#pragma once

#include <cstdint>

#include <vector>

class TweakBar;

// The editing bounds of one bar variable (whole numbers, as the bar takes
// them) and its step; a side or step the bar does not set is not a number.
struct BarLimit {
    const char* key;
    float min;
    float max;
    float step;
};

// What each character's tuning bar shows beyond its variables: the editing
// limits and steps, the separators, and the order its groups are drawn in.
// The variables themselves come from the tuning file's keys.

// The limits of the kind's own variables (the Explosion group's come on top).
const std::vector<BarLimit>& CharacterBarLimits(int32_t kind);

// Gives the bar of the kind (1 pelican, 2 frog, 3 snake) its limits and
// steps, draws its groups in the kind's order and adds its separators. A
// variable the bar lacks is passed over. Run once per bar.
void ArrangeCharacterBar(TweakBar& bar, int32_t kind);
