#include "data/Serializer.h"
#include "data/SoundVolumes.h"
#include "engine/Audio.h"
#include "engine/Console.h"

// Data/Sounds.xml: the master volumes on the root "Sounds", then one element
// per sound, named after the sound's key, with "Volume" and "Frequency".
//
// A key that is not a valid XML name ("1up", "door open") cannot be an
// element name: printed as one it would make the whole file unreadable. Such
// a sound is written as <Sound Name="1up" .../> instead, and the reader takes
// a "Sound" element with a "Name" as the sound of that name.

namespace {

constexpr const char* kSoundsPath = "Data/Sounds.xml";
constexpr const char* kNamedSoundElement = "Sound";

}  // namespace

bool Serializer::ReadSoundVolumes(SoundVolumes& volumes) {
    TiXmlDocument document;
    if (xml::LoadDocument(document, FilePath(kSoundsPath)) != xml::LoadResult::kLoaded) return false;
    const TiXmlElement* root = xml::FirstElement(&document);
    volumes.m_sfxVolume = xml::ReadFloat(root, "SFXVolume");
    volumes.m_musicVolume = xml::ReadFloat(root, "MusicVolume");
    for (const TiXmlElement* element : xml::Children(root, nullptr)) {
        std::string key = element->ValueStr();
        const char* name = xml::AttributeText(element, "Name");
        if (key == kNamedSoundElement && name != nullptr) key = name;
        // The first element of a name is the one that counts.
        if (volumes.m_sounds.count(key) != 0) continue;
        SoundVolumes::Sound& sound = volumes.m_sounds[key];
        float value = 0.0f;
        if (xml::QueryFloat(element, "Volume", value)) sound.m_volume = value;
        if (xml::QueryFloat(element, "Frequency", value)) sound.m_frequency = value;
    }
    return true;
}

bool Serializer::WriteSoundVolumes(const SoundVolumes& volumes) {
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "Sounds");
    xml::WriteFloat(*root, "SFXVolume", volumes.m_sfxVolume);
    xml::WriteFloat(*root, "MusicVolume", volumes.m_musicVolume);
    for (const auto& [key, sound] : volumes.m_sounds) {
        TiXmlElement* element = nullptr;
        if (xml::IsXmlName(key) && key != kNamedSoundElement) {
            element = xml::AddElement(*root, key);
        } else {
            element = xml::AddElement(*root, kNamedSoundElement);
            xml::WriteText(*element, "Name", key);
        }
        xml::WriteFloat(*element, "Volume", sound.m_volume.value_or(0.0f));
        xml::WriteFloat(*element, "Frequency", sound.m_frequency.value_or(0.0f));
    }
    return xml::SaveDocument(document, FilePath(kSoundsPath));
}

void Serializer::LoadSounds() {
    SoundVolumes volumes;
    if (!ReadSoundVolumes(volumes)) return;
    auto query = MakeMessage<MsgGetAudio>();
    Broadcast(query);
    if (query.audio == nullptr) return;
    Audio& audio = *query.audio;
    // The master volumes first: they reach every sound before its own values.
    audio.SetSFXVolume(volumes.m_sfxVolume);
    audio.SetMusicVolume(volumes.m_musicVolume);
    for (auto& [key, entry] : audio.GetSounds()) {
        auto found = volumes.m_sounds.find(key);
        if (found == volumes.m_sounds.end()) continue;
        entry.SetVolume(found->second.m_volume.value_or(0.0f));
        // A sound without "Frequency" keeps the rate it plays at; taking the
        // missing value as 0 Hz would silence it.
        if (found->second.m_frequency) entry.SetFrequency(*found->second.m_frequency);
    }
}

bool Serializer::SaveSounds() {
    auto query = MakeMessage<MsgGetAudio>();
    Broadcast(query);
    if (query.audio == nullptr) {
        ConsoleLine("Serializer", "No audio answered; %s is not written", kSoundsPath);
        return false;
    }
    // A sound that is not loaded now (its file gone or broken) keeps the
    // values the file holds for it: a level save must not drop its tuning.
    SoundVolumes volumes;
    ReadSoundVolumes(volumes);
    volumes.m_sfxVolume = query.audio->GetSFXVolume();
    volumes.m_musicVolume = query.audio->GetMusicVolume();
    for (const auto& [key, entry] : query.audio->GetSounds()) {
        volumes.m_sounds[key] = SoundVolumes::Sound{entry.m_volume, entry.m_frequency};
    }
    return WriteSoundVolumes(volumes);
}
