#pragma once

#include <map>
#include <optional>
#include <string>

// What Data/Sounds.xml holds: the two master volumes and, per sound key, its
// own volume and playback frequency. An attribute the file lacks is empty
// here, so the one who applies the values decides what a missing one means.
struct SoundVolumes {
    struct Sound {
        std::optional<float> m_volume;
        std::optional<float> m_frequency;
    };

    float m_sfxVolume = 0.0f;
    float m_musicVolume = 0.0f;
    // Ordered by key, the order of Audio's sound map and of the file.
    std::map<std::string, Sound> m_sounds;
};
