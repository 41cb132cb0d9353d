/*
 * Checks that an audio object collects the loaded sounds at Init and finds them again by name. The
 * spy handler plays the audio side: it hands out the engine's audio, whose sound table supplies
 * the names, and answers each request for a name with one of two fixed entries.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "objects/AudioObject.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "engine/Audio.h"

namespace {

SoundEntry g_music, g_effect;

SoundEntry* Entry(const char* name) {
    if (std::strcmp(name, "Theme") == 0) return &g_music;
    if (std::strcmp(name, "Pop") == 0) return &g_effect;
    return nullptr;
}

class AudioObjectTest : public ObjectFixture {
protected:
    void SetUp() override {
        ObjectFixture::SetUp();
        // Silent entries stand for two loaded files.
        Engine().GetAudio().GetSounds()["Pop"];
        // Indexing with a new name is enough to create its entry.
        Engine().GetAudio().GetSounds()["Theme"];
        // Must be in place before Init runs, because Init gets its answers through these messages.
        Spy().m_handler = [this](Message& message) {
            if (message.id == MsgGetAudio) As<MsgGetAudio>(message).audio = &Engine().GetAudio();
            if (message.id == MsgGetSound) {
                auto& m = As<MsgGetSound>(message);
                m.sound = Entry(m.name);
            }
        };
    }
};

TEST_F(AudioObjectTest, InitGathersEveryLoadedSoundUnderItsName) {
    auto* audio = CreateAs<AudioObject>(ObjectType::AudioObject);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->m_type, ObjectType::AudioObject);
    audio->Init();
    ASSERT_EQ(audio->m_sounds.size(), 2u);
    EXPECT_EQ(audio->FindSound("Theme"), Entry("Theme"));
    EXPECT_EQ(audio->FindSound("Pop"), Entry("Pop"));
    EXPECT_EQ(audio->FindSound("Missing"), nullptr);
    // A null name must be turned away before it is compared.
    EXPECT_EQ(audio->FindSound(nullptr), nullptr);
}

}  // namespace
