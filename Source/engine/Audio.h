#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SoundEntry.h"
#include "engine/System.h"
#include "platform/SoundMixer.h"

// Music and sound effects. At start-up every file of the music and effect
// folders becomes one SoundEntry, keyed by its name up to the first dot, with a
// mixer channel of its own. Keeps a master volume per category, a mute state
// and the running fades, which it steps once a frame.
class Audio : public System {
public:
    static constexpr const char* kMusicFolder = "Assets/Sounds/Musics";
    static constexpr const char* kEffectFolder = "Assets/Sounds/SFX";
    // A fade moves its level by this much a frame, so it lasts 100 frames.
    static constexpr float kFadeStep = 0.01f;

    struct Fade {
        float level;
        SoundEntry* entry;
    };

    explicit Audio(GameEngine& engine);

    // Opens the sound device, loads both folders, then asks for the saved
    // volumes (MsgReadSounds).
    void Init() override;
    // One fade step; fades count frames, not time.
    void Update(float dt) override;
    void HandleMessage(Message& message) override;

    // Adds an entry for every file of the folder whose key is new; a key
    // already present keeps its first entry. A missing folder adds nothing.
    void LoadFolder(const std::string& folder, int music);

    // The entry of that name. A name that is not loaded answers a silent entry
    // of its own (announced once on the console), never null.
    SoundEntry* GetSound(std::string_view name);
    // The loaded entry of that name, or null.
    SoundEntry* FindSound(std::string_view name);

    void FadeIn(SoundEntry* entry);
    void FadeOut(SoundEntry* entry);

    void SetSFXVolume(float volume);
    void SetMusicVolume(float volume);
    float GetSFXVolume() const { return m_sfxVolume; }
    float GetMusicVolume() const { return m_musicVolume; }
    void SetMuted(bool muted);
    bool IsMuted() const { return m_muted; }

    // The loaded sounds, ascending by key; entries never move.
    std::map<std::string, SoundEntry, std::less<>>& GetSounds() { return m_sounds; }
    const std::map<std::string, SoundEntry, std::less<>>& GetSounds() const { return m_sounds; }
    const std::vector<Fade>& GetFadeIns() const { return m_fadeIns; }
    const std::vector<Fade>& GetFadeOuts() const { return m_fadeOuts; }
    SoundMixer& GetMixer() { return m_mixer; }

private:
    void ApplyVolume(SoundEntry& entry, float level);
    void ApplyCategoryVolume(int music, float volume);
    float CategoryVolume(int music) const { return music != 0 ? m_musicVolume : m_sfxVolume; }
    SoundEntry MakeEntry(int music, std::string path);

    SoundMixer m_mixer;
    std::map<std::string, SoundEntry, std::less<>> m_sounds;
    // Silent stand-ins for names with no file, kept apart so that the sound
    // map holds only real files.
    std::map<std::string, SoundEntry, std::less<>> m_missing;
    std::vector<Fade> m_fadeIns;
    std::vector<Fade> m_fadeOuts;
    float m_sfxVolume = 1.0f;
    float m_musicVolume = 1.0f;
    bool m_muted = false;
};
