#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "editor/EditorTestSupport.h"
#include "editor/tools/AudioTool.h"
#include "engine/Audio.h"
#include "engine/SoundEntry.h"
#include "platform/BarLayer.h"

// The Registry bar lists every loaded sound; with none chosen "Play" and
// "Pause" do nothing; a chosen sound is tuned through its own entry, and
// leaving it (another choice, or the tool's stop) gives it back the loop
// it had when it was chosen.
TEST(AudioToolSession, AChosenSoundIsTunedLiveAndGetsItsLoopBackWhenLeft) {
    EditorSession session;
    session.OpenEditor();
    auto audio = MakeMessage<MsgGetAudio>();
    session.engine.Bus().Broadcast(audio);
    ASSERT_NE(audio.audio, nullptr);
    auto& sounds = audio.audio->GetSounds();
    ASSERT_GE(sounds.size(), 2u);
    const std::string firstName = sounds.begin()->first;
    const std::string secondName = std::next(sounds.begin())->first;
    SoundEntry& first = sounds.begin()->second;
    SoundEntry& second = std::next(sounds.begin())->second;
    first.SetLoop(true);

    ASSERT_TRUE(session.PressToolButton("Audio"));
    auto* tool = dynamic_cast<AudioTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    TweakBar* registry = tool->RegistryBar();
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(registry->IsVisible());
    for (const auto& [name, entry] : sounds) {
        bars::EntryInfo info;
        EXPECT_TRUE(bars::GetEntry(registry->GetBar(), name.c_str(), info)) << name;
    }

    Bar* buttons = tool->Bars()[2]->GetBar();
    ASSERT_TRUE(bars::PressButton(buttons, "Play"));
    ASSERT_TRUE(bars::PressButton(buttons, "Pause"));
    session.Frames(1);
    EXPECT_EQ(tool->Sound(), nullptr);
    EXPECT_TRUE(first.m_loop);
    EXPECT_TRUE(second.m_stopped);

    ASSERT_TRUE(bars::PressButton(registry->GetBar(), firstName.c_str()));
    ASSERT_EQ(tool->Sound(), &first);
    EXPECT_STREQ(tool->m_soundName, firstName.c_str());
    EXPECT_TRUE(tool->m_loop);
    tool->m_loop = false;
    tool->m_volume = 0.25f;
    tool->m_delay = 40;
    session.Frames(1);
    EXPECT_FALSE(first.m_loop);
    EXPECT_FLOAT_EQ(first.m_volume, 0.25f);
    ASSERT_TRUE(bars::PressButton(buttons, "Play"));
    EXPECT_EQ(first.m_delay, 40);
    EXPECT_FALSE(first.m_stopped);
    ASSERT_TRUE(bars::PressButton(buttons, "Pause"));
    EXPECT_TRUE(first.m_stopped);

    ASSERT_TRUE(bars::PressButton(registry->GetBar(), secondName.c_str()));
    EXPECT_EQ(tool->Sound(), &second);
    EXPECT_TRUE(first.m_loop);

    // The second one, set looping and left by the stop, loops no more.
    tool->m_loop = true;
    session.Frames(1);
    EXPECT_TRUE(second.m_loop);
    session.Click(3);
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_EQ(tool->Sound(), nullptr);
    EXPECT_FALSE(second.m_loop);
    EXPECT_FALSE(registry->IsVisible());
}
