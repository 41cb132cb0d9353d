#pragma once

#include <string>
#include <vector>

class Audio;
struct SoundEntry;

// The sound operations objects use on the entries Audio answers by name.
// Audio fills the table when it starts; an operation left empty does nothing,
// so objects never reach into the mixer themselves.
struct SoundControl {
    // Plays from the start, without the music fade-in.
    void (*play)(SoundEntry& entry) = nullptr;
    // With fade on a music entry: fades it out to a stop; otherwise stops at once.
    void (*stop)(SoundEntry& entry, bool fade) = nullptr;
    void (*loop)(SoundEntry& entry) = nullptr;
    // The multiplier the entry applies to its channel volume.
    void (*setFadeFactor)(SoundEntry& entry, float factor) = nullptr;
    void (*pause)(SoundEntry& entry) = nullptr;
    // Every loaded sound's name, in name order.
    void (*listNames)(Audio& audio, std::vector<std::string>& names) = nullptr;
};

void SetSoundControl(const SoundControl& control);
const SoundControl& GetSoundControl();
