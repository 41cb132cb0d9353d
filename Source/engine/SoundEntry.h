#pragma once

#include <string>

class Audio;
class SoundMixer;

// One sound file, loaded once, with the mixer channel it keeps for its whole
// life, so playing allocates nothing and a sound is never heard twice at once.
// Game code finds an entry by name (MsgGetSound), sets its fields and plays it.
//
// An entry whose file could not be loaded, or that stands in for a name with
// no file, is silent: it keeps its fields like any other entry but has no
// sound and no channel, and playing, stopping or fading it does nothing audible.
struct SoundEntry {
    float m_volume = 1.0f;
    // Playback frequency in Hz, applied on every play. Starts at the rate the
    // file was recorded at, so every sound plays at its own pitch.
    float m_frequency = 44100.0f;
    bool m_loop = false;
    Audio* m_owner = nullptr;
    SoundMixer* m_system = nullptr;
    int m_sound = -1;    // the mixer's sound, -1 when silent
    // The mixer channel, -1 when silent. Channels are fixed slots, so this one
    // number is both the handle of the last play and the index to fetch it by.
    int m_channel = -1;
    float m_categoryVolume = 1.0f;
    float m_gain = 1.0f;  // set by game objects (distance attenuation)
    float m_mute = 1.0f;  // 0 while muted
    int m_delay = 0;      // start delay in milliseconds, applied on every play
    bool m_pauseOnFadeOut = false;
    bool m_stopped = true;
    int m_music = 0;      // 1 for the music folder, 0 for effects
    std::string m_path;

    // Decodes the file at m_path and claims a channel. False, with a console
    // line, when the file cannot be read; the entry then stays silent.
    bool Load();

    // Restarts the sound from its beginning, after m_delay, with the entry's
    // frequency and loop mode. A music entry with fadeMusicIn fades in.
    void Play(bool fadeMusicIn = false);
    void Stop();
    // A music entry fades out to a stop; any other entry stops at once.
    void StopWithFade();
    void SetPaused(bool paused);
    // Category × volume × mute on the channel; keeps the volume.
    void SetVolume(float volume);
    // Zero, negative or not a number means the file's own rate (a sound-volume
    // file without "Frequency" reads 0, which would otherwise stall the sound).
    void SetFrequency(float frequency);
    void SetLoop(bool loop);

    bool IsSilent() const { return m_system == nullptr || m_sound < 0 || m_channel < 0; }
    bool IsPlaying() const;
    bool IsPaused() const;
    // The rate the file was recorded at (44100 for a silent entry).
    float NativeFrequency() const;
    // The volume the channel has now (0 for a silent entry).
    float ChannelVolume() const;
};
