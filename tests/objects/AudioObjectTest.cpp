#include <gtest/gtest.h>

#include <cstring>

#include "objects/AudioObject.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "objects/SoundControl.h"

namespace {

char g_music, g_effect;

SoundEntry* Entry(const char* name) {
    if (std::strcmp(name, "Theme") == 0) return reinterpret_cast<SoundEntry*>(&g_music);
    if (std::strcmp(name, "Pop") == 0) return reinterpret_cast<SoundEntry*>(&g_effect);
    return nullptr;
}

class AudioObjectTest : public ObjectFixture {
protected:
    void SetUp() override {
        ObjectFixture::SetUp();
        SoundControl control;
        control.listNames = [](Audio&, std::vector<std::string>& names) { names = {"Pop", "Theme"}; };
        SetSoundControl(control);
        Spy().m_handler = [this](Message& message) {
            if (message.id == MsgGetAudio) As<MsgGetAudio>(message).audio = &Engine().GetAudio();
            if (message.id == MsgGetSound) {
                auto& m = As<MsgGetSound>(message);
                m.sound = Entry(m.name);
            }
        };
    }
    void TearDown() override {
        SetSoundControl(SoundControl{});
        ObjectFixture::TearDown();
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
    EXPECT_EQ(audio->FindSound(nullptr), nullptr);
}

}  // namespace
