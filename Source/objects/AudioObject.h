#pragma once

#include "objects/Object.h"

// Gathers every sound Audio has loaded into its own sound map, so that the
// editor's audio tool can pick a sound by name and play, loop or stop it.
class AudioObject : public Object {
public:
    explicit AudioObject(GameEngine& engine);

    void Init() override;

    // The entry stored under the name; null when the name is not there.
    SoundEntry* FindSound(const char* name) const;
};
