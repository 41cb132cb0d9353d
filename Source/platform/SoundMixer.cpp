/*
 * Plays decoded 16-bit sounds on numbered channels by resampling them and summing them into stereo
 * float. Play and the setters change m_channels under m_mutex; Mix copies that table, advances its
 * own voices through the sounds, then publishes them for IsPlaying and GetPosition. startCount
 * ties the two sides together: Play bumps it, and Mix restarts a voice whose count differs from
 * its channel's. The four channel tables are indexed alike and copied into one another, so they
 * must keep equal sizes. With a device open, SDL drives Mix through DeviceCallback.
 */
#include "platform/SoundMixer.h"

#include "engine/Console.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

// Maps a 16-bit sample to the range from -1 to just under 1: -32768 becomes -1.0 and 32767 about
// 0.99997.
constexpr float kSampleScale = 1.0f / 32768.0f;

// Holds the device's callback out while the channel tables are resized, the
// one change Mix cannot see through a copy.
class DeviceLock {
public:
    explicit DeviceLock(uint32_t device) : m_device(device) {
        if (m_device != 0) SDL_LockAudioDevice(m_device);
    }
    ~DeviceLock() {
        if (m_device != 0) SDL_UnlockAudioDevice(m_device);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    uint32_t m_device;
};

}  // namespace

// A rate of zero or less falls back to kOutputRate, because MixVoice divides by it, and a channel
// count below 1 becomes 1.
SoundMixer::SoundMixer(int channelCount, int outputRate) : m_outputRate(outputRate > 0 ? outputRate : kOutputRate) {
    const size_t count = static_cast<size_t>(std::max(channelCount, 1));
    m_channels.resize(count);
    m_mixChannels.resize(count);
    m_voices.resize(count);
    m_published.resize(count);
}

// The device closes before the members go, so the callback cannot run on tables that are being
// destroyed.
SoundMixer::~SoundMixer() { CloseDevice(); }

bool SoundMixer::OpenDevice() {
    if (m_device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ConsoleLine("Sound", "Sound is off: SDL audio could not start (%s)", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = m_outputRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &SoundMixer::DeviceCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so Mix
    // always produces this one format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        ConsoleLine("Sound", "Sound is off: no audio device could be opened (%s)", SDL_GetError());
        // Balances the SDL_InitSubSystem above, which SDL counts. CloseDevice cannot do it later,
        // since it returns early while m_device is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_device = device;
    // SDL opens a device paused, so callbacks begin only after this call.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SoundMixer::CloseDevice() {
    if (m_device == 0) return;
    // SDL_Quit may already have closed the device with the whole library.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_device = 0;
}

SoundMixer::SoundId SoundMixer::LoadSound(const std::string& path, std::string& error) {
    DecodedSound sound;
    if (!DecodeSoundFile(path, sound, error)) return kNoSound;
    return AddSound(std::move(sound));
}

SoundMixer::SoundId SoundMixer::AddSound(DecodedSound sound) {
    // MixVoice indexes the samples without a bounds check, so all frames * channels of them must
    // be present: 100 stereo frames need 200 samples.
    if (sound.channels <= 0 || sound.rate <= 0 || sound.frames <= 0 ||
        static_cast<int64_t>(sound.samples.size()) < sound.frames * sound.channels) {
        return kNoSound;
    }
    // The sound's address is what channels hold, so it must never move.
    m_sounds.push_back(std::make_unique<DecodedSound>(std::move(sound)));
    // An id is an index into m_sounds. Nothing here removes a sound, so ids handed out earlier
    // keep their meaning.
    return static_cast<SoundId>(m_sounds.size() - 1);
}

int SoundMixer::SoundRate(SoundId sound) const {
    if (sound < 0 || sound >= SoundCount()) return 0;
    return m_sounds[static_cast<size_t>(sound)]->rate;
}

int64_t SoundMixer::SoundFrames(SoundId sound) const {
    if (sound < 0 || sound >= SoundCount()) return 0;
    return m_sounds[static_cast<size_t>(sound)]->frames;
}

int SoundMixer::ClaimChannel() {
    auto free = std::find_if(m_channels.begin(), m_channels.end(), [](const ChannelState& c) { return !c.claimed; });
    if (free == m_channels.end()) {
        GrowChannels();
        // Growing the vector invalidates the iterator, so the search runs again and lands on the
        // first of the new slots.
        free = std::find_if(m_channels.begin(), m_channels.end(), [](const ChannelState& c) { return !c.claimed; });
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    free->claimed = true;
    return static_cast<int>(free - m_channels.begin());
}

void SoundMixer::GrowChannels() {
    // The device lock comes before m_mutex because SDL runs the callback with the device lock held
    // and Mix then takes m_mutex; the opposite order could deadlock. The mutex alone would not do,
    // as Mix works on m_mixChannels and m_voices outside it.
    DeviceLock device(m_device);
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t count = m_channels.size() + kChannelCount;
    m_channels.resize(count);
    m_mixChannels.resize(count);
    m_voices.resize(count);
    m_published.resize(count);
}

void SoundMixer::Play(int channel, SoundId sound, bool paused) {
    if (!Valid(channel) || sound < 0 || sound >= SoundCount()) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    ChannelState& state = m_channels[static_cast<size_t>(channel)];
    state.sound = m_sounds[static_cast<size_t>(sound)].get();
    state.active = true;
    state.paused = paused;
    // Restarts the voice even when the same sound is already playing. It changes under the same
    // lock as the sound, so Mix cannot pair a new sound with an old count.
    ++state.startCount;
}

void SoundMixer::Stop(int channel) {
    if (!Valid(channel)) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels[static_cast<size_t>(channel)].active = false;
}

// Mix skips a paused voice altogether, so its position and remaining delay stay put until it
// resumes.
void SoundMixer::SetPaused(int channel, bool paused) {
    if (!Valid(channel)) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels[static_cast<size_t>(channel)].paused = paused;
}

bool SoundMixer::IsPaused(int channel) const {
    return Valid(channel) && m_channels[static_cast<size_t>(channel)].paused;
}

// A one-shot that runs out leaves active set, so its end is known only from the published voice.
// If Play has raised the count to 3 while the published voice still has 2, the answer is true.
bool SoundMixer::IsPlaying(int channel) const {
    if (!Valid(channel)) return false;
    const ChannelState& state = m_channels[static_cast<size_t>(channel)];
    if (!state.active) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const Voice& voice = m_published[static_cast<size_t>(channel)];
    // Until the mixer has seen this play, it has not finished it.
    return voice.startCount != state.startCount || !voice.finished;
}

void SoundMixer::SetVolume(int channel, float volume) {
    if (!Valid(channel)) return;
    // NaN is tested first because std::clamp would let it through.
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels[static_cast<size_t>(channel)].volume = clamped;
}

float SoundMixer::GetVolume(int channel) const {
    return Valid(channel) ? m_channels[static_cast<size_t>(channel)].volume : 0.0f;
}

float SoundMixer::ClampFrequency(float frequency) const {
    // Written as a negation so that NaN also lands here. The 0 it gives makes MixVoice use the
    // sound's own rate. At 44100 Hz output, 50 is raised to 100 and the ceiling is 705600.
    if (!(frequency > 0.0f)) return 0.0f;
    return std::clamp(frequency, kMinFrequency, kMaxFrequencyFactor * static_cast<float>(m_outputRate));
}

void SoundMixer::SetFrequency(int channel, float frequency) {
    if (!Valid(channel)) return;
    const float clamped = ClampFrequency(frequency);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels[static_cast<size_t>(channel)].frequency = clamped;
}

float SoundMixer::GetFrequency(int channel) const {
    if (!Valid(channel)) return 0.0f;
    const ChannelState& state = m_channels[static_cast<size_t>(channel)];
    if (state.frequency > 0.0f) return state.frequency;
    return state.sound != nullptr ? static_cast<float>(state.sound->rate) : 0.0f;
}

// Takes effect at the next mix. Turning it on after a one-shot has finished does not revive it;
// that takes another Play.
void SoundMixer::SetLoop(int channel, bool loop) {
    if (!Valid(channel)) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels[static_cast<size_t>(channel)].loop = loop;
}

bool SoundMixer::GetLoop(int channel) const { return Valid(channel) && m_channels[static_cast<size_t>(channel)].loop; }

// Mix reads the delay when it picks up a new play, so a change made after that waits for the next
// Play.
void SoundMixer::SetStartDelay(int channel, uint32_t frames) {
    if (!Valid(channel)) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels[static_cast<size_t>(channel)].startDelay = frames;
}

uint32_t SoundMixer::GetStartDelay(int channel) const {
    return Valid(channel) ? m_channels[static_cast<size_t>(channel)].startDelay : 0;
}

double SoundMixer::GetPosition(int channel) const {
    if (!Valid(channel)) return 0.0;
    std::lock_guard<std::mutex> lock(m_mutex);
    const Voice& voice = m_published[static_cast<size_t>(channel)];
    // Between Play and the next mix the published voice still belongs to the earlier play, so its
    // position is not reported.
    if (voice.startCount != m_channels[static_cast<size_t>(channel)].startCount) return 0.0;
    return voice.position;
}

uint32_t SoundMixer::MillisecondsToFrames(int milliseconds) const {
    if (milliseconds <= 0) return 0;
    // The product needs 64 bits: 60000 ms at 44100 Hz is 2646000000 before the division, beyond a
    // 32-bit int. The result rounds down, so 1 ms gives 44 frames.
    return static_cast<uint32_t>(static_cast<int64_t>(milliseconds) * m_outputRate / 1000);
}

void SoundMixer::DeviceCallback(void* mixer, uint8_t* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * kOutputChannels);
    static_cast<SoundMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames);
}

void SoundMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // MixVoice adds to the buffer, so it must start as silence.
    std::fill(out, out + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::copy(m_channels.begin(), m_channels.end(), m_mixChannels.begin());
    }
    for (size_t i = 0; i < m_mixChannels.size(); ++i) {
        const ChannelState& state = m_mixChannels[i];
        Voice& voice = m_voices[i];
        // This runs before the paused test below, so a sound started paused is already rewound,
        // with its full delay waiting.
        if (voice.startCount != state.startCount) {
            voice.startCount = state.startCount;
            voice.position = 0.0;
            voice.delayLeft = state.startDelay;
            voice.finished = false;
        }
        if (!state.active || state.paused || state.sound == nullptr || voice.finished) continue;
        MixVoice(state, voice, out, frames);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::copy(m_voices.begin(), m_voices.end(), m_published.begin());
    }
    // Limited after summing, since voices add up: two at 0.8 reach 1.6 and come out as 1.0.
    for (size_t i = 0; i < static_cast<size_t>(frames) * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SoundMixer::MixVoice(const ChannelState& state, Voice& voice, float* out, int frames) const {
    const DecodedSound& sound = *state.sound;
    int frame = 0;
    if (voice.delayLeft > 0) {
        // A delay may span several buffers. With 1500 frames left and buffers of 1024, the first
        // call uses up 1024 and the second starts the sound at frame 476.
        const uint32_t wait = std::min<uint32_t>(voice.delayLeft, static_cast<uint32_t>(frames));
        voice.delayLeft -= wait;
        frame = static_cast<int>(wait);
    }
    if (frame >= frames) return;

    const double frequency = state.frequency > 0.0f ? state.frequency : sound.rate;
    // Source frames per output frame: a 22050 Hz sound on 44100 Hz output advances by 0.5.
    const double step = frequency / m_outputRate;
    const float gain = state.volume * kSampleScale;
    const int16_t* samples = sound.samples.data();
    const int channels = sound.channels;
    const int rightOffset = channels > 1 ? 1 : 0;  // mono feeds both sides
    const int64_t length = sound.frames;
    const double end = static_cast<double>(length);
    double position = voice.position;

    for (; frame < frames; ++frame) {
        const int64_t index = static_cast<int64_t>(position);
        // At position 2.25 the index is 2 and t is 0.25, so the output lies a quarter of the way
        // from frame 2 to frame 3.
        const float t = static_cast<float>(position - static_cast<double>(index));
        int64_t next = index + 1;
        // Past the last frame a loop blends into its start and a one-shot holds.
        if (next >= length) next = state.loop ? 0 : index;
        const int16_t* a = samples + index * channels;
        const int16_t* b = samples + next * channels;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = a[rightOffset] + (b[rightOffset] - a[rightOffset]) * t;
        out[2 * frame] += left * gain;
        out[2 * frame + 1] += right * gain;

        position += step;
        if (position >= end) {
            if (!state.loop) {
                voice.finished = true;
                break;
            }
            // One step can exceed a very short loop, so a single subtraction would not be enough:
            // with 10 frames, position 25.5 wraps to 5.5. This keeps index below length on the
            // next pass.
            position = std::fmod(position, end);
        }
    }
    voice.position = position;
}
