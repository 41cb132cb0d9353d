/*
 * Asks over the message bus for Audio and registers its loaded sounds by name, so that they can be
 * looked up here.
 */
#include "objects/AudioObject.h"

#include <string>
#include <vector>

#include "objects/ObjectType.h"
#include "engine/Audio.h"

AudioObject::AudioObject(GameEngine& engine) : Object(engine) { m_type = ObjectType::AudioObject; }

void AudioObject::Init() {
    auto query = MakeMessage<MsgGetAudio>();
    Broadcast(query);
    // Without an answer no sounds are added.
    if (query.audio == nullptr) return;
    for (const auto& [name, entry] : query.audio->GetSounds()) AddSound(name.c_str());
}

SoundEntry* AudioObject::FindSound(const char* name) const {
    if (name == nullptr) return nullptr;
    auto found = m_sounds.find(name);
    return found != m_sounds.end() ? found->second : nullptr;
}
