#pragma once

#include <cstdint>
#include <vector>

class Character;

// What a key of a tuning file is to the bar, the reader and the writer.
enum class TuningKeyRole {
    // On the bar, read and written: nearly every key.
    kTuned,
    // Read from the file only: no bar variable holds it and the writer
    // leaves it out (the frog's "Damping" and "FlickSpeed", the snake's
    // "ChargeSpeed").
    kReadOnly,
    // On the bar and written, but read by the kind's own reader (the frog's
    // tongue anchors, appended on every read).
    kOwnReader,
    // On the bar and written, never read back (the pelican's charge colour,
    // the pelican's and snake's explosion time).
    kWriteOnly,
};

// One value of a character tuning file: the element (the bar group; none for
// an attribute of the root element) and the attribute (the bar variable) that
// hold it, and the field it sets. Every
// int carries the range its use allows; a read value outside it is refused.
struct CharacterTuningKey {
    const char* group;
    const char* attribute;
    bool isInt;
    void* field;
    int32_t low = 1;
    int32_t high = 0;
    // What a refused value leaves when the field itself lies outside the
    // range (a kind whose fields start at 0 before any file was read).
    int32_t fallback = 0;
    TuningKeyRole role = TuningKeyRole::kTuned;

    bool IsBounded() const { return low <= high; }
    bool OnBar() const { return role != TuningKeyRole::kReadOnly; }
    bool ReadBack() const { return role == TuningKeyRole::kTuned || role == TuningKeyRole::kReadOnly; }
};

// Every key of the tuning file of the character's kind, in file order and
// bound to that character's fields: the pelican's, frog's or snake's by its
// type id (1 to 3), none for any other. The one table walked three ways: the
// reader reads it, the bar is built from it, and the writer writes it, so the
// file written is the file read. The frog's tongue anchors join it once the
// frog holds two (after its file was read).
std::vector<CharacterTuningKey> CharacterTuningKeys(Character& character);
