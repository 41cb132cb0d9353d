/*
 * Keeps every sound in a map of entries and writes one product to the mixer for each: category
 * volume times own volume times mute factor times fade level. Init fills the sound map from the
 * two folders, then lookups hand out pointers to entries, and messages lead to the same setters
 * and lookups as direct calls. Volume and mute changes walk both the loaded and the silent
 * entries. Fades hold entry pointers and are advanced by Update, which also pauses or stops a
 * sound once it has faded out.
 */
#include "engine/Audio.h"

#include "engine/Console.h"
#include "platform/FolderScan.h"
#include "platform/Paths.h"

Audio::Audio(GameEngine& engine) : System(engine) {
    // Room for a few fades of every kind without growing during play.
    m_fadeIns.reserve(16);
    m_fadeOuts.reserve(16);
}

void Audio::Init() {
    m_mixer.OpenDevice();
    LoadFolder(kMusicFolder, 1);
    LoadFolder(kEffectFolder, 0);
    auto read = MakeMessage<MsgReadSounds>();
    Broadcast(read);
}

// Copies the current category volume and mute state, so an entry created later, such as one for an
// unknown name, starts on the same footing as the rest.
SoundEntry Audio::MakeEntry(int music, std::string path) {
    SoundEntry entry;
    entry.m_owner = this;
    entry.m_system = &m_mixer;
    entry.m_categoryVolume = CategoryVolume(music);
    entry.m_mute = m_muted ? 0.0f : 1.0f;
    entry.m_music = music;
    entry.m_path = std::move(path);
    return entry;
}

void Audio::LoadFolder(const std::string& folder, int music) {
    std::vector<SoundEntry*> added;
    for (const FolderEntry& file : ScanFolder(folder)) {
        if (file.isFolder) continue;
        const std::string key = FileKey(file.name);
        // A name that starts with a dot (".gitkeep") has no key to be asked by.
        if (key.empty()) continue;
        // try_emplace leaves a present key alone: "hit.wav" and "hit.ogg" both give "hit", and the
        // one scanned first stays. As Init loads music first, a music file also wins over an
        // effect with the same key.
        auto [it, inserted] = m_sounds.try_emplace(key, MakeEntry(music, JoinPath(folder, file.name)));
        if (inserted) added.push_back(&it->second);
    }
    // The pointers stay valid while the map grows, because std::map never moves its nodes.
    for (SoundEntry* entry : added) entry->Load();
}

SoundEntry* Audio::FindSound(std::string_view name) {
    auto it = m_sounds.find(name);
    return it != m_sounds.end() ? &it->second : nullptr;
}

SoundEntry* Audio::GetSound(std::string_view name) {
    if (SoundEntry* entry = FindSound(name)) return entry;
    auto it = m_missing.find(name);
    if (it == m_missing.end()) {
        // A string_view need not end in a null character, so the length is passed along with the
        // data.
        ConsoleLine("Audio", "No sound named \"%.*s\" is loaded; it stays silent", static_cast<int>(name.size()),
                    name.data());
        it = m_missing.try_emplace(std::string(name), MakeEntry(0, std::string())).first;
    }
    return &it->second;
}

void Audio::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgGetSound: {
            auto& m = As<MsgGetSound>(message);
            m.sound = GetSound(m.name != nullptr ? m.name : "");
            break;
        }
        case MsgGetAudio:
            As<MsgGetAudio>(message).audio = this;
            break;
        case MsgSetMuted:
            SetMuted(As<MsgSetMuted>(message).on != 0);
            break;
        case MsgGetSfxVolume:
            As<MsgGetSfxVolume>(message).value = m_sfxVolume;
            break;
        case MsgGetMusicVolume:
            As<MsgGetMusicVolume>(message).value = m_musicVolume;
            break;
        case MsgSetSfxVolume:
            SetSFXVolume(As<MsgSetSfxVolume>(message).value);
            break;
        case MsgSetMusicVolume:
            SetMusicVolume(As<MsgSetMusicVolume>(message).value);
            break;
        default:
            break;
    }
}

// The fade level is not stored in the entry; callers pass it, with 1 for no fade. Category 0.5,
// own volume 0.8, unmuted and level 0.25 give 0.1.
void Audio::ApplyVolume(SoundEntry& entry, float level) {
    if (!entry.IsSilent()) {
        m_mixer.SetVolume(entry.m_channel, entry.m_categoryVolume * entry.m_volume * entry.m_mute * level);
    }
}

void Audio::ApplyCategoryVolume(int music, float volume) {
    for (auto* map : {&m_sounds, &m_missing}) {
        for (auto& [key, entry] : *map) {
            // Compares as yes or no, so any nonzero value counts as music. Silent entries are made
            // with 0 and follow the effects volume.
            if ((entry.m_music != 0) != (music != 0)) continue;
            entry.m_categoryVolume = volume;
            ApplyVolume(entry, 1.0f);
        }
    }
}

void Audio::SetSFXVolume(float volume) {
    m_sfxVolume = volume;
    ApplyCategoryVolume(0, volume);
}

void Audio::SetMusicVolume(float volume) {
    m_musicVolume = volume;
    ApplyCategoryVolume(1, volume);
}

// Muting only zeroes a factor. The category and own volumes are kept, so unmuting brings the old
// loudness back.
void Audio::SetMuted(bool muted) {
    m_muted = muted;
    for (auto* map : {&m_sounds, &m_missing}) {
        for (auto& [key, entry] : *map) {
            entry.m_mute = muted ? 0.0f : 1.0f;
            ApplyVolume(entry, 1.0f);
        }
    }
}

void Audio::FadeIn(SoundEntry* entry) {
    if (entry == nullptr) return;
    m_fadeIns.push_back(Fade{0.0f, entry});
    // The extra step advances every running fade, not only the new one.
    Update(0.0f);
}

void Audio::FadeOut(SoundEntry* entry) {
    if (entry == nullptr) return;
    m_fadeOuts.push_back(Fade{1.0f, entry});
    Update(0.0f);
}

// Both lists are compacted in place: a running fade is copied down to the slot at kept, which
// never passes i, so no unread fade is overwritten and their order holds.
void Audio::Update(float) {
    size_t kept = 0;
    for (size_t i = 0; i < m_fadeIns.size(); ++i) {
        Fade fade = m_fadeIns[i];
        fade.level += kFadeStep;
        const bool done = fade.level > 1.0f;
        // Held to exactly 1, so that summed rounding errors cannot leave the last volume above
        // full.
        if (done) fade.level = 1.0f;
        ApplyVolume(*fade.entry, fade.level);
        if (!done) m_fadeIns[kept++] = fade;
    }
    m_fadeIns.resize(kept);

    kept = 0;
    for (size_t i = 0; i < m_fadeOuts.size(); ++i) {
        Fade fade = m_fadeOuts[i];
        fade.level -= kFadeStep;
        const bool done = fade.level < 0.0f;
        if (done) fade.level = 0.0f;
        SoundEntry& entry = *fade.entry;
        ApplyVolume(entry, fade.level);
        if (!done) {
            m_fadeOuts[kept++] = fade;
            continue;
        }
        // Reached only after level 0 has been applied. The entry's flag chooses between pausing
        // its channel and stopping it.
        if (entry.m_pauseOnFadeOut) {
            if (!entry.IsSilent()) m_mixer.SetPaused(entry.m_channel, true);
        } else {
            entry.Stop();
        }
    }
    m_fadeOuts.resize(kept);
}
