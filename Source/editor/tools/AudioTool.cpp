/*
 * Lets the user pick a loaded sound from a list of buttons and tune it while it plays. A registry
 * button leads to ChooseSound, which copies the entry's values into the fields the bars edit;
 * ApplyValues then writes those fields back to the entry. The chosen entry is shared with the rest
 * of the program, so its original loop setting is remembered and restored when the sound is left.
 */
#include "editor/tools/AudioTool.h"

#include <cstring>

#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/SoundEntry.h"
#include "objects/AudioObject.h"
#include "objects/ObjectType.h"
#include "platform/BarLayer.h"

AudioTool::AudioTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : Tool(engine, cursor, input) {
    m_toolPath = "Audio";
    m_objectType = ObjectType::AudioObject;
}

TweakBar* AudioTool::RegistryBar() const {
    return m_registryBarIndex >= 0 ? m_bars[static_cast<std::size_t>(m_registryBarIndex)].get() : nullptr;
}

void AudioTool::BuildBars() {
    Tool::BuildBars();
    // The base call must come first, since bars 1 and 2 used below are the ones it builds.
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("AudioBeg", "");
    bars::AddVarRO(parameters->GetBar(), "Name", bars::CharBufferType(256), m_soundName, "");
    parameters->AddFloat("Volume", &m_volume, "w");
    parameters->SetMin("Volume", 0);
    parameters->SetMax("Volume", 1);
    parameters->SetStep("Volume", 0.01f);
    parameters->AddFloat("Frequency", &m_frequency, "w");
    parameters->SetMin("Frequency", 0);
    parameters->SetStep("Frequency", 100.0f);
    parameters->AddBool("Loop", &m_loop, "w");
    parameters->AddInt("Delay", &m_delay, "w");
    bars::AddButton(m_bars[2]->GetBar(), "Play", &AudioTool::Play, this, "");
    bars::AddButton(m_bars[2]->GetBar(), "Pause", &AudioTool::Pause, this, "");

    TweakBar* registry = AddBar("Registry" + GetShortName());
    m_registryBarIndex = static_cast<int>(m_bars.size()) - 1;
    PlaceLeftOfParameters(*registry, *parameters);
    registry->SetColor(0);
    auto audio = MakeMessage<MsgGetAudio>();
    Broadcast(audio);
    if (audio.audio != nullptr) {
        for (const auto& [name, entry] : audio.audio->GetSounds()) m_soundNames.push_back({name, this});
    }
    // Each button gets the address of its list entry, which carries both the name and the tool, so
    // the entries have to live as long as the bar.
    for (SoundName& entry : m_soundNames) {
        bars::AddButton(registry->GetBar(), entry.name.c_str(), &AudioTool::RegistryButton, &entry, "");
    }
    registry->SetVisible(false);
}

void AudioTool::InitNewObject() {
    if (TweakBar* registry = RegistryBar()) registry->SetVisible(true);
    m_volume = 0.0f;
    m_frequency = 0.0f;
    m_loop = false;
    std::strcpy(m_soundName, "...");
}

void AudioTool::Select(Object* object) {
    Tool::Select(object);
    if (TweakBar* registry = RegistryBar()) registry->SetVisible(true);
}

// A sound of the current audio object wins over one of the same name in the audio system. If
// neither has it, the previous choice stays in effect.
void AudioTool::ChooseSound(const std::string& name) {
    SoundEntry* sound = nullptr;
    if (auto* object = dynamic_cast<AudioObject*>(CurrentObject())) sound = object->FindSound(name.c_str());
    if (sound == nullptr) {
        // Without an audio object in hand the sound comes from the audio system.
        auto find = MakeMessage<MsgGetSound>();
        find.name = name.c_str();
        Broadcast(find);
        sound = find.sound;
    }
    if (sound == nullptr) {
        ConsoleLine("AudioTool", "no sound \"%s\" is loaded", name.c_str());
        return;
    }
    // This has to run before m_sound changes; otherwise the old entry would keep the edited loop
    // and the new one would later receive the wrong one.
    LeaveSound();
    std::strncpy(m_soundName, name.c_str(), sizeof(m_soundName) - 1);
    m_soundName[sizeof(m_soundName) - 1] = '\0';
    m_sound = sound;
    // Loading the fields from the new entry keeps the next ApplyValues from writing the previous
    // sound's values into it.
    m_volume = sound->m_volume;
    m_frequency = sound->m_frequency;
    m_loop = sound->m_loop;
    m_soundLooped = sound->m_loop;
}

// Only the loop is restored; edits to volume and frequency stay in the entry. Clearing m_sound
// makes playing, pausing and applying values do nothing until another sound is chosen.
void AudioTool::LeaveSound() {
    if (m_sound == nullptr) return;
    m_sound->SetLoop(m_soundLooped);
    m_sound = nullptr;
}

void AudioTool::ApplyValues() {
    Tool::ApplyValues();
    if (m_sound == nullptr) return;
    if (m_sound->m_frequency != m_frequency) m_sound->SetFrequency(m_frequency);
    m_sound->SetVolume(m_volume);
    if (m_sound->m_loop != m_loop) m_sound->SetLoop(m_loop);
}

void AudioTool::PlaySound() {
    if (m_sound == nullptr) return;
    // The delay is stored in the entry before the start so that this playback can use it.
    m_sound->m_delay = m_delay;
    m_sound->Play(false);
}

void AudioTool::PauseSound() {
    if (m_sound != nullptr) m_sound->Stop();
}

void AudioTool::Stop() {
    Tool::Stop();
    LeaveSound();
    if (TweakBar* registry = RegistryBar()) registry->SetVisible(false);
}

void AudioTool::Play(void* clientData) { static_cast<AudioTool*>(clientData)->PlaySound(); }
void AudioTool::Pause(void* clientData) { static_cast<AudioTool*>(clientData)->PauseSound(); }

// The client data here is a SoundName, unlike Play and Pause, which receive the tool itself.
void AudioTool::RegistryButton(void* clientData) {
    auto* entry = static_cast<SoundName*>(clientData);
    entry->tool->ChooseSound(entry->name);
}
