/*
 * Keeps one shared table of sound operations, empty until set, replaced whole.
 */
#include "objects/SoundControl.h"

namespace {

SoundControl& Table() {
    static SoundControl table;
    return table;
}

}  // namespace

void SetSoundControl(const SoundControl& control) { Table() = control; }

const SoundControl& GetSoundControl() { return Table(); }
