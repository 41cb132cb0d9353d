#pragma once

#include <cstdint>
#include <vector>

class Character;

// One value of a character tuning file: the element (the bar group) and the
// attribute (the bar variable) that hold it, and the field it sets. Ints may
// carry bounds, outside which a read value is refused.
struct CharacterTuningKey {
    const char* group;
    const char* attribute;
    bool isInt;
    void* field;
    int32_t low = 1;
    int32_t high = 0;

    bool IsBounded() const { return low <= high; }
};

// Every key the tuning file of the character's kind is read with, in reading
// order and bound to that character's fields: the pelican's, frog's or
// snake's by its type id (1 to 3), none for any other. The same list builds
// the character's tuning bar, so the file the bar writes is the file the
// reader reads. The frog's tongue anchors are not in it: the reader appends
// them on every read (see Serializer::LoadFrogTuning).
std::vector<CharacterTuningKey> CharacterTuningKeys(Character& character);
