/*
 * Keeps a sound's settings in the entry's fields and passes them on to its mixer channel. Load
 * must succeed before anything reaches the mixer; until then the setters still store their values,
 * and Play hands frequency, loop mode, delay and volume to the channel again each time.
 */
#include "engine/SoundEntry.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/Console.h"
#include "platform/SoundMixer.h"

namespace {

constexpr float kDefaultFrequency = 44100.0f;

}  // namespace

bool SoundEntry::Load() {
    if (m_system == nullptr) return false;
    std::string error;
    m_sound = m_system->LoadSound(m_path, error);
    if (m_sound < 0) {
        ConsoleLine("Audio", "Skipped sound file %s: %s", m_path.c_str(), error.c_str());
        return false;
    }
    // Claimed only after the sound has loaded, so an unreadable file takes up no channel.
    m_channel = m_system->ClaimChannel();
    m_frequency = NativeFrequency();
    m_stopped = true;
    return true;
}

void SoundEntry::Play(bool fadeMusicIn) {
    // Cleared ahead of the silent check, so a silent entry also counts as started until Stop is
    // called.
    m_stopped = false;
    if (IsSilent()) return;
    SoundMixer& mixer = *m_system;
    mixer.SetFrequency(m_channel, m_frequency);
    mixer.SetLoop(m_channel, m_loop);
    mixer.SetStartDelay(m_channel, mixer.MillisecondsToFrames(m_delay));
    // The volume is set before the start, so the first mixed frame has it.
    if (m_music != 0 && fadeMusicIn && m_owner != nullptr) {
        mixer.SetVolume(m_channel, 0.0f);
        m_owner->FadeIn(this);
    } else {
        // The factors multiply: category 0.5, volume 0.8, mute 1 and gain 0.5 give 0.2, and a zero
        // in any of them silences the channel.
        mixer.SetVolume(m_channel, m_categoryVolume * m_volume * m_mute * m_gain);
    }
    mixer.Play(m_channel, m_sound, false);
}

void SoundEntry::Stop() {
    if (!IsSilent()) m_system->Stop(m_channel);
    m_stopped = true;
}

void SoundEntry::StopWithFade() {
    if (m_music != 0 && m_owner != nullptr) {
        m_pauseOnFadeOut = false;
        m_owner->FadeOut(this);
    } else {
        Stop();
    }
}

void SoundEntry::SetPaused(bool paused) {
    if (!IsSilent()) m_system->SetPaused(m_channel, paused);
}

void SoundEntry::SetVolume(float volume) {
    if (!IsSilent()) m_system->SetVolume(m_channel, m_categoryVolume * volume * m_mute);
    m_volume = volume;
}

void SoundEntry::SetFrequency(float frequency) {
    // NaN fails the comparison and infinity fails isfinite, so both fall back to the native rate.
    // The resolved rate is what gets stored, and the next Play uses it.
    m_frequency = (frequency > 0.0f && std::isfinite(frequency)) ? frequency : NativeFrequency();
    if (!IsSilent()) m_system->SetFrequency(m_channel, m_frequency);
}

void SoundEntry::SetLoop(bool loop) {
    m_loop = loop;
    if (!IsSilent()) m_system->SetLoop(m_channel, loop);
}

bool SoundEntry::IsPlaying() const { return !IsSilent() && m_system->IsPlaying(m_channel); }

bool SoundEntry::IsPaused() const { return !IsSilent() && m_system->IsPaused(m_channel); }

float SoundEntry::NativeFrequency() const {
    if (m_system == nullptr || m_sound < 0) return kDefaultFrequency;
    return static_cast<float>(m_system->SoundRate(m_sound));
}

float SoundEntry::ChannelVolume() const { return IsSilent() ? 0.0f : m_system->GetVolume(m_channel); }
