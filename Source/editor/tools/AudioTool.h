#pragma once

#include <list>
#include <string>

#include "editor/Tool.h"

class AudioObject;
struct SoundEntry;

// Places audio objects and auditions one sound at a time: the "Registry"
// bar lists every loaded sound; the chosen one's volume, frequency and loop
// are tuned live through its own entry, and "Play" and "Pause" start and
// stop it after the start delay. Leaving a sound gives its loop back.
class AudioTool : public Tool {
public:
    AudioTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Stop() override;
    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    // Makes the named sound the tool's; nothing when no sound has the name.
    void ChooseSound(const std::string& name);
    void PlaySound();
    void PauseSound();
    SoundEntry* Sound() const { return m_sound; }
    TweakBar* RegistryBar() const;

    static void Play(void* clientData);
    static void Pause(void* clientData);
    static void RegistryButton(void* clientData);

    struct SoundName {
        std::string name;
        AudioTool* tool;
    };

    float m_volume = 0.0f;
    float m_frequency = 0.0f;
    int m_delay = 0;
    bool m_loop = false;
    char m_soundName[256] = {};

private:
    // The loop the chosen sound had when it was chosen goes back to it.
    void LeaveSound();

    // The entries live in the audio system's map for the program's life.
    SoundEntry* m_sound = nullptr;
    bool m_soundLooped = false;
    int m_registryBarIndex = -1;
    // The Registry bar's buttons hold these entries' addresses: a list, so
    // that none moves.
    std::list<SoundName> m_soundNames;
};
