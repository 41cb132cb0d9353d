#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SoundFile.h"

// The game's own software mixer: decoded sounds played on numbered channels and
// mixed into interleaved stereo float at one output rate, on an SDL2 audio
// device or, with no device, by whoever calls Mix (the tests do).
//
// Channels are slots that stay valid for the mixer's life: a channel index is
// also the handle of what plays on it. A channel plays one sound from its
// start, can be paused and resumed, stopped, looped, set for volume and
// playback frequency, and can start after a delay counted in output frames.
//
// Threads: every setter and query runs on the game thread. The device thread
// only runs Mix, which holds the state lock for two plain copies (the channel
// settings in, the play positions out) and never allocates, so the game thread
// can never make it miss a buffer for long.
class SoundMixer {
public:
    static constexpr int kChannelCount = 128;
    static constexpr int kOutputRate = 44100;
    static constexpr int kOutputChannels = 2;
    static constexpr int kDeviceBufferFrames = 1024;
    // Playback frequencies are held to this range; below it a sound would all
    // but stop, above it one output frame would skip whole cycles.
    static constexpr float kMinFrequency = 100.0f;
    static constexpr float kMaxFrequencyFactor = 16.0f;

    using SoundId = int;
    static constexpr SoundId kNoSound = -1;
    static constexpr int kNoChannel = -1;

    explicit SoundMixer(int channelCount = kChannelCount, int outputRate = kOutputRate);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Opens the default SDL audio device, which then calls Mix on its own
    // thread. False, with a console line, when there is no device; the mixer
    // then stays usable and silent.
    bool OpenDevice();
    void CloseDevice();
    bool HasDevice() const { return m_device != 0; }
    int OutputRate() const { return m_outputRate; }

    // Sounds are decoded once and kept until the mixer goes.
    SoundId LoadSound(const std::string& path, std::string& error);
    SoundId AddSound(DecodedSound sound);
    int SoundCount() const { return static_cast<int>(m_sounds.size()); }
    // The rate the sound was recorded at, or 0 for no sound.
    int SoundRate(SoundId sound) const;
    int64_t SoundFrames(SoundId sound) const;

    // A channel nobody has claimed yet. When all are claimed the table grows,
    // so every caller gets a channel of its own.
    int ClaimChannel();
    int ChannelCount() const { return static_cast<int>(m_channels.size()); }

    // Every channel operation ignores kNoChannel and indices out of range, and
    // the queries answer as for a stopped channel.

    // Starts the sound from its first frame, after the channel's start delay.
    void Play(int channel, SoundId sound, bool paused);
    void Stop(int channel);
    void SetPaused(int channel, bool paused);
    bool IsPaused(int channel) const;
    // Started, not stopped and not yet past its end (a paused channel plays).
    bool IsPlaying(int channel) const;
    // Clamped to 0..1; not a number is silence.
    void SetVolume(int channel, float volume);
    float GetVolume(int channel) const;
    // Hz. Zero, negative or not a number means the sound's own rate, so a bad
    // value never stalls a sound; others are held to the range above.
    void SetFrequency(int channel, float frequency);
    float GetFrequency(int channel) const;
    void SetLoop(int channel, bool loop);
    bool GetLoop(int channel) const;
    // Output frames of silence before the first frame, counted from each Play
    // and not while paused; kept for later plays.
    void SetStartDelay(int channel, uint32_t frames);
    uint32_t GetStartDelay(int channel) const;
    // The source frame reached by the current play, as of the last mix.
    double GetPosition(int channel) const;

    uint32_t MillisecondsToFrames(int milliseconds) const;

    // Mixes `frames` frames of interleaved stereo float into `out`, replacing
    // its contents. Called by the device thread, or directly when no device is
    // open; never by both.
    void Mix(float* out, int frames);

private:
    // What the game thread asks of a channel; the mixer works on a copy.
    struct ChannelState {
        const DecodedSound* sound = nullptr;
        uint32_t startCount = 0;  // each Play bumps it, and the mixer restarts the voice
        uint32_t startDelay = 0;
        float volume = 1.0f;
        float frequency = 0.0f;   // 0: the sound's own rate
        bool claimed = false;
        bool active = false;
        bool paused = false;
        bool loop = false;
    };
    // Where the mixer is in a channel's current play.
    struct Voice {
        uint32_t startCount = 0;
        uint32_t delayLeft = 0;
        double position = 0.0;
        bool finished = true;
    };

    bool Valid(int channel) const { return channel >= 0 && channel < ChannelCount(); }
    float ClampFrequency(float frequency) const;
    void GrowChannels();
    void MixVoice(const ChannelState& state, Voice& voice, float* out, int frames) const;
    static void DeviceCallback(void* mixer, uint8_t* stream, int bytes);

    int m_outputRate;
    uint32_t m_device = 0;
    std::vector<std::unique_ptr<DecodedSound>> m_sounds;

    // Written by the game thread under m_mutex; the game thread reads without it.
    std::vector<ChannelState> m_channels;
    // Owned by Mix.
    std::vector<ChannelState> m_mixChannels;
    std::vector<Voice> m_voices;
    // Published by Mix under m_mutex.
    std::vector<Voice> m_published;
    mutable std::mutex m_mutex;
};
