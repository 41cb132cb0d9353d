/*
 * Checks how sound files become entries and how volume, mute, fades, delay and playback rate reach
 * the mixer. The fixture writes small sound files into a scratch folder, loads them through Audio
 * and then acts either on an entry directly or through messages on the engine's bus. Time stands
 * still unless a test moves it: Audio::Update advances fades by one step, and mixing frames by
 * hand advances playback. The two are independent, so a fade can run to its end without the
 * sound's position changing. The last test alone calls Init and lets the sound device do the
 * mixing.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/GameEngine.h"
#include "platform/SoundTestFiles.h"

namespace {

constexpr float kTolerance = 1e-5f;

// An engine that is built but not started, so nothing opens a sound device
// and the tests drive the mixer by hand.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() : audio(engine.GetAudio()), mixer(audio.GetMixer()) {}

    // A music folder with "Theme" and an effect folder with "Jump" and "Coin".
    void LoadStandardFolders() {
        // Fills theme, jump and coin, which are null until this has run. Coin is written at 22050
        // Hz, half the rate of the others, so that a rate taken from the wrong place shows up. The
        // second argument of LoadFolder ends up in m_music.
        const std::string music = scratch.Folder("Musics");
        const std::string sfx = scratch.Folder("SFX");
        ASSERT_TRUE(WriteWav(music + "/Theme.wav", Tone(4000), 2));
        ASSERT_TRUE(WriteWav(sfx + "/Jump.wav", Tone(2000)));
        ASSERT_TRUE(WriteWav(sfx + "/Coin.wav", Tone(1000), 1, 22050));
        audio.LoadFolder(music, 1);
        audio.LoadFolder(sfx, 0);
        theme = audio.FindSound("Theme");
        jump = audio.FindSound("Jump");
        coin = audio.FindSound("Coin");
        ASSERT_TRUE(theme && jump && coin);
    }

    // Takes the same way as game code, over the bus. Broadcast has run the handlers by the time it
    // returns, so the answer can be read from the message straight away.
    SoundEntry* Ask(const char* name) {
        auto m = MakeMessage<MsgGetSound>();
        m.name = name;
        engine.Bus().Broadcast(m);
        return m.sound;
    }

    // Mixes frames straight from the mixer, as the device would.
    std::vector<float> MixLeft(int frames) {
        // The mixer writes interleaved stereo, two floats a frame, so the left channel sits at the
        // even indices: frame 3 is at index 6. Mixing also moves the playing sounds on by the same
        // number of frames.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<size_t>(2 * i)]);
        return left;
    }

    // Has to stay above audio and mixer: members are initialised in declaration order, and both
    // references are obtained from the engine.
    GameEngine engine;
    Audio& audio;
    SoundMixer& mixer;
    ScratchFolder scratch;
    SoundEntry* theme = nullptr;
    SoundEntry* jump = nullptr;
    SoundEntry* coin = nullptr;
};

// Both Jump files share one key, and the flac wins although the wav was written first; its 200
// frames, against 100, prove which one was loaded. Boom.old.wav is cut at its first dot to Boom.
// The name .gitkeep has nothing before its dot and gives no entry, and neither does the nested
// folder, which leaves two.
TEST_F(AudioTest, FolderFilesBecomeEntriesKeyedUpToTheFirstDotFirstListedWins) {
    const std::string folder = scratch.Folder("SFX");
    ASSERT_TRUE(WriteWav(folder + "/Jump.wav", Tone(100)));
    ASSERT_TRUE(WriteSoundFile(folder + "/Jump.flac", Tone(200), 1, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    ASSERT_TRUE(WriteWav(folder + "/Boom.old.wav", Tone(300)));
    ASSERT_TRUE(WriteWav(folder + "/.gitkeep", Tone(10)));
    scratch.Folder("SFX/Nested");
    audio.LoadFolder(folder, 0);

    auto& sounds = audio.GetSounds();
    ASSERT_EQ(sounds.size(), 2u);
    const SoundEntry& jumpEntry = sounds.at("Jump");
    EXPECT_EQ(jumpEntry.m_path, folder + "/Jump.flac");
    EXPECT_EQ(mixer.SoundFrames(jumpEntry.m_sound), 200);
    EXPECT_EQ(sounds.at("Boom").m_path, folder + "/Boom.old.wav");
    // A second folder cannot replace a key the first one loaded.
    const std::string music = scratch.Folder("Musics");
    ASSERT_TRUE(WriteWav(music + "/Jump.wav", Tone(50)));
    audio.LoadFolder(music, 1);
    EXPECT_EQ(sounds.at("Jump").m_music, 0);
    EXPECT_EQ(sounds.size(), 2u);
    // A folder that does not exist adds nothing and leaves the loaded entries alone.
    audio.LoadFolder(scratch.File("NoSuchFolder"), 0);
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(AudioTest, LoadedEntriesStartStoppedWithTheirOwnChannelAndRate) {
    LoadStandardFolders();
    struct Case {
        SoundEntry* entry;
        int music;
        float frequency;
    };
    const Case cases[] = {{theme, 1, 44100.0f}, {jump, 0, 44100.0f}, {coin, 0, 22050.0f}};
    std::vector<int> channels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry->m_path);
        EXPECT_FALSE(c.entry->IsSilent());
        EXPECT_FLOAT_EQ(c.entry->m_volume, 1.0f);
        EXPECT_FLOAT_EQ(c.entry->m_frequency, c.frequency);
        EXPECT_FALSE(c.entry->m_loop);
        EXPECT_EQ(c.entry->m_owner, &audio);
        EXPECT_EQ(c.entry->m_system, &mixer);
        EXPECT_FLOAT_EQ(c.entry->m_categoryVolume, 1.0f);
        EXPECT_FLOAT_EQ(c.entry->m_gain, 1.0f);
        // m_mute is a factor of the channel volume, not a flag: 1 is audible and 0 is muted.
        EXPECT_FLOAT_EQ(c.entry->m_mute, 1.0f);
        EXPECT_EQ(c.entry->m_delay, 0);
        EXPECT_FALSE(c.entry->m_pauseOnFadeOut);
        EXPECT_TRUE(c.entry->m_stopped);
        EXPECT_EQ(c.entry->m_music, c.music);
        EXPECT_FALSE(c.entry->IsPlaying());
        channels.push_back(c.entry->m_channel);
    }
    // Separate channels are what let the three sounds play together without cutting each other
    // off.
    EXPECT_NE(channels[0], channels[1]);
    EXPECT_NE(channels[1], channels[2]);
    EXPECT_NE(channels[0], channels[2]);
}

TEST_F(AudioTest, MoreSoundsThanChannelsEachKeepAVoice) {
    const std::string folder = scratch.Folder("SFX");
    // Five more than the mixer's channel constant, so loading has to make the mixer grow.
    const int count = SoundMixer::kChannelCount + 5;
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(WriteWav(folder + "/S" + std::to_string(1000 + i) + ".wav", std::vector<int16_t>(64, 100)));
    }
    audio.LoadFolder(folder, 0);
    for (auto& [key, entry] : audio.GetSounds()) entry.Play();
    // Eight frames are far fewer than the 64 in a file, so an entry that is not playing afterwards
    // lost its voice and did not simply end.
    MixLeft(8);
    for (auto& [key, entry] : audio.GetSounds()) EXPECT_TRUE(entry.IsPlaying()) << key;
    EXPECT_GE(mixer.ChannelCount(), count);
}

TEST_F(AudioTest, AnUnreadableFileIsSkippedWithAConsoleLine) {
    const std::string folder = scratch.Folder("SFX");
    WriteBytes(folder + "/Broken.wav", std::string(300, '\x13'));
    ASSERT_TRUE(WriteWav(folder + "/Fine.wav", Tone(100)));
    ::testing::internal::CaptureStdout();
    audio.LoadFolder(folder, 0);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Broken.wav"), std::string::npos) << console;

    // The failed file still answers with a usable entry, so callers need no null check, and Play
    // and Stop on it do nothing harmful.
    SoundEntry* broken = Ask("Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->IsSilent());
    broken->Play();
    broken->Stop();
    EXPECT_FALSE(audio.FindSound("Fine")->IsSilent());
}

TEST_F(AudioTest, AskingForAnUnknownNameAnswersOneSilentEntry) {
    LoadStandardFolders();
    EXPECT_EQ(Ask("Jump"), jump);
    EXPECT_EQ(Ask("Theme"), theme);

    ::testing::internal::CaptureStdout();
    // Asking twice for one unknown name gives the same pointer, while another unknown name gives a
    // different entry. A null name is answered too.
    SoundEntry* missing = Ask("HornetBuzzing");
    SoundEntry* again = Ask("HornetBuzzing");
    const std::string console = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing, again);
    EXPECT_NE(Ask(nullptr), nullptr);
    EXPECT_NE(Ask("DeathOverSound"), missing);
    // The first and last occurrence coincide only if the name is not printed a second time.
    EXPECT_EQ(console.find("HornetBuzzing"), console.rfind("HornetBuzzing")) << "announced once";
    EXPECT_TRUE(missing->IsSilent());
    EXPECT_EQ(audio.GetSounds().count("HornetBuzzing"), 0u);

    // Everything game code does with a sound is harmless on it.
    missing->SetLoop(true);
    missing->Play(true);
    audio.FadeOut(missing);
    missing->SetVolume(0.5f);
    missing->SetFrequency(0.0f);
    // A fade takes 100 steps, so 120 updates carry the one started above past its end.
    for (int i = 0; i < 120; ++i) audio.Update(0.016f);
    missing->Stop();
    EXPECT_TRUE(missing->m_stopped);
    EXPECT_FALSE(missing->IsPlaying());
}

TEST_F(AudioTest, AudioAndMasterVolumesAnswerTheirQueries) {
    auto audioQuery = MakeMessage<MsgGetAudio>();
    engine.Bus().Broadcast(audioQuery);
    EXPECT_EQ(audioQuery.audio, &audio);

    auto setSfx = MakeMessage<MsgSetSfxVolume>();
    // The two values differ so that a mix-up of the effect and music volumes would be noticed.
    setSfx.value = 0.25f;
    engine.Bus().Broadcast(setSfx);
    auto setMusic = MakeMessage<MsgSetMusicVolume>();
    setMusic.value = 0.75f;
    engine.Bus().Broadcast(setMusic);
    auto getSfx = MakeMessage<MsgGetSfxVolume>();
    engine.Bus().Broadcast(getSfx);
    auto getMusic = MakeMessage<MsgGetMusicVolume>();
    engine.Bus().Broadcast(getMusic);
    EXPECT_FLOAT_EQ(getSfx.value, 0.25f);
    EXPECT_FLOAT_EQ(getMusic.value, 0.75f);
}

TEST_F(AudioTest, ChannelVolumeFollowsTheThreeRulesOfItsSetters) {
    LoadStandardFolders();
    // Play: category × volume × mute × gain.
    struct PlayCase {
        float master;
        float volume;
        float gain;
        float expected;
    };
    const PlayCase plays[] = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f, 0.25f},
        {0.8f, 0.5f, 0.5f, 0.2f}, {1.0f, 0.3f, 0.0f, 0.0f},
    };
    // The fields are written directly, so nothing reaches the channel until Play multiplies them.
    // In the fourth row that is 0.8 × 0.5 × 0.5 = 0.2, with the mute factor at 1.
    for (const PlayCase& c : plays) {
        audio.SetSFXVolume(c.master);
        jump->m_volume = c.volume;
        jump->m_gain = c.gain;
        jump->Play();
        EXPECT_NEAR(jump->ChannelVolume(), c.expected, kTolerance) << c.master << " " << c.volume << " " << c.gain;
    }
    // SetVolume and the master setters leave the gain out.
    audio.SetSFXVolume(0.5f);
    jump->m_gain = 0.1f;
    // 0.5 × 0.6 gives 0.3; if the gain of 0.1 were counted, the result would be 0.03.
    jump->SetVolume(0.6f);
    EXPECT_NEAR(jump->ChannelVolume(), 0.3f, kTolerance);
    EXPECT_FLOAT_EQ(jump->m_volume, 0.6f);
    audio.SetSFXVolume(1.0f);
    EXPECT_NEAR(jump->ChannelVolume(), 0.6f, kTolerance);
}

TEST_F(AudioTest, EffectVolumeMessageScalesEffectsAndLeavesMusic) {
    LoadStandardFolders();
    theme->Play();
    jump->Play();
    // coin is never started, yet its channel must follow the message as well: 0.5 × 0.8 = 0.4.
    coin->SetVolume(0.8f);
    auto half = MakeMessage<MsgSetSfxVolume>();
    half.value = 0.5f;
    engine.Bus().Broadcast(half);
    EXPECT_NEAR(jump->ChannelVolume(), 0.5f, kTolerance);
    EXPECT_NEAR(coin->ChannelVolume(), 0.4f, kTolerance);
    EXPECT_NEAR(theme->ChannelVolume(), 1.0f, kTolerance);
    EXPECT_FLOAT_EQ(jump->m_categoryVolume, 0.5f);
    EXPECT_FLOAT_EQ(theme->m_categoryVolume, 1.0f);

    auto music = MakeMessage<MsgSetMusicVolume>();
    music.value = 0.2f;
    engine.Bus().Broadcast(music);
    EXPECT_NEAR(theme->ChannelVolume(), 0.2f, kTolerance);
    EXPECT_NEAR(jump->ChannelVolume(), 0.5f, kTolerance);
}

TEST_F(AudioTest, MuteSilencesEverySoundAndUnmuteRestoresCategoryTimesVolume) {
    LoadStandardFolders();
    audio.SetMusicVolume(0.5f);
    theme->SetVolume(0.8f);
    jump->Play();
    theme->Play();
    auto mute = MakeMessage<MsgSetMuted>();
    // Any value other than 0 has to count as muted, not just 1.
    mute.on = 7;
    engine.Bus().Broadcast(mute);
    EXPECT_TRUE(audio.IsMuted());
    for (SoundEntry* entry : {theme, jump, coin}) {
        EXPECT_FLOAT_EQ(entry->m_mute, 0.0f);
        EXPECT_FLOAT_EQ(entry->ChannelVolume(), 0.0f);
    }
    // A sound started while muted stays silent.
    coin->Play();
    EXPECT_FLOAT_EQ(coin->ChannelVolume(), 0.0f);

    mute.on = 0;
    engine.Bus().Broadcast(mute);
    EXPECT_FALSE(audio.IsMuted());
    // The volumes come back from the stored factors, 0.5 × 0.8 = 0.4 for the theme, so muting must
    // not overwrite m_volume or m_categoryVolume.
    EXPECT_NEAR(theme->ChannelVolume(), 0.4f, kTolerance);
    EXPECT_NEAR(jump->ChannelVolume(), 1.0f, kTolerance);
}

TEST_F(AudioTest, DigitOneKeyTogglesMute) {
    LoadStandardFolders();
    auto key = MakeMessage<MsgKeyDown>();
    // 49 is the character code of the digit 1. The same message is sent twice, and the second one
    // undoes the first.
    key.key = 49;
    engine.Bus().Broadcast(key);
    EXPECT_TRUE(audio.IsMuted());
    EXPECT_FLOAT_EQ(jump->m_mute, 0.0f);
    engine.Bus().Broadcast(key);
    EXPECT_FALSE(audio.IsMuted());
    EXPECT_FLOAT_EQ(jump->m_mute, 1.0f);
}

// A fade moves by a fixed 0.01 for each Update, whatever time is passed in. The full volume here
// is 0.8 × 0.5 = 0.4, so after the play and 49 updates, 50 steps in total, the channel stands at
// 0.2.
TEST_F(AudioTest, MusicFadeInRisesOneHundredthAFrame) {
    LoadStandardFolders();
    audio.SetMusicVolume(0.8f);
    theme->m_volume = 0.5f;
    theme->m_gain = 0.1f;  // fades leave the gain out
    theme->Play(true);
    ASSERT_EQ(audio.GetFadeIns().size(), 1u);
    // Playing runs the first step at once. Rows: frames after the play, level.
    struct Row {
        int updates;
        float level;
    };
    const Row rows[] = {{0, 0.01f}, {1, 0.02f}, {49, 0.50f}, {98, 0.99f}, {99, 1.0f}};
    int done = 0;
    for (const Row& row : rows) {
        // done carries over from row to row, so updates counts from the play and not from the row
        // before. The rows must stay in rising order.
        for (; done < row.updates; ++done) audio.Update(0.016f);
        EXPECT_NEAR(theme->ChannelVolume(), 0.4f * row.level, kTolerance) << row.updates;
    }
    audio.Update(0.016f);
    EXPECT_TRUE(audio.GetFadeIns().empty());
    EXPECT_NEAR(theme->ChannelVolume(), 0.4f, kTolerance);
    EXPECT_TRUE(theme->IsPlaying());
}

TEST_F(AudioTest, OnlyMusicFadesInOnPlay) {
    LoadStandardFolders();
    // The fade is asked for but ignored, since jump was loaded as an effect; it starts at full
    // volume.
    jump->Play(true);
    EXPECT_TRUE(audio.GetFadeIns().empty());
    EXPECT_NEAR(jump->ChannelVolume(), 1.0f, kTolerance);
    theme->Play(false);
    EXPECT_TRUE(audio.GetFadeIns().empty());
    EXPECT_NEAR(theme->ChannelVolume(), 1.0f, kTolerance);
}

TEST_F(AudioTest, FadeOutStopsOrPausesAtLevelZero) {
    LoadStandardFolders();
    struct Case {
        bool pauseOnFadeOut;
        bool stopped;
        bool paused;
        bool playing;
    };
    // A paused sound still counts as playing, which is why the second row expects both. That row
    // has to stay last, because the checks after the loop need the theme paused.
    const Case cases[] = {{false, true, false, false}, {true, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pauseOnFadeOut);
        theme->m_pauseOnFadeOut = c.pauseOnFadeOut;
        theme->Play();
        MixLeft(100);
        audio.FadeOut(theme);
        EXPECT_NEAR(theme->ChannelVolume(), 0.99f, kTolerance);
        for (int i = 0; i < 49; ++i) audio.Update(0.016f);
        EXPECT_NEAR(theme->ChannelVolume(), 0.50f, kTolerance);
        // One step ran inside FadeOut and 49 in the loop above, which leaves 50 down to zero. The
        // limit of 51 allows one more for float rounding.
        for (int i = 0; i < 51 && !audio.GetFadeOuts().empty(); ++i) audio.Update(0.016f);
        EXPECT_TRUE(audio.GetFadeOuts().empty());
        EXPECT_FLOAT_EQ(theme->ChannelVolume(), 0.0f);
        EXPECT_EQ(theme->m_stopped, c.stopped);
        EXPECT_EQ(theme->IsPaused(), c.paused);
        EXPECT_EQ(theme->IsPlaying(), c.playing);
    }
    // Playing the paused sound again starts it over, unpaused and audible.
    EXPECT_GT(mixer.GetPosition(theme->m_channel), 99.0);
    theme->Play();
    MixLeft(10);
    EXPECT_FALSE(theme->IsPaused());
    EXPECT_DOUBLE_EQ(mixer.GetPosition(theme->m_channel), 10.0);
    EXPECT_NEAR(theme->ChannelVolume(), 1.0f, kTolerance);
}

TEST_F(AudioTest, StartingAFadeStepsEveryRunningFade) {
    LoadStandardFolders();
    theme->Play(true);
    for (int i = 0; i < 9; ++i) audio.Update(0.016f);
    EXPECT_NEAR(audio.GetFadeIns()[0].level, 0.10f, kTolerance);
    // The play and nine updates brought the fade-in to 0.10. FadeOut runs a step at once for the
    // whole list, so the theme gains another 0.01 without an Update.
    audio.FadeOut(jump);
    EXPECT_NEAR(audio.GetFadeIns()[0].level, 0.11f, kTolerance);
    EXPECT_NEAR(audio.GetFadeOuts()[0].level, 0.99f, kTolerance);
}

TEST_F(AudioTest, ADelayedSoundWaitsItsMillisecondsThenPlays) {
    LoadStandardFolders();
    jump->m_delay = 10;  // 441 frames at 44100 Hz
    jump->Play();
    EXPECT_EQ(mixer.GetStartDelay(jump->m_channel), 441u);
    const std::vector<float> left = MixLeft(1024);
    // The silence has to be exact up to the last delayed frame. After it the loudest sample is
    // taken, because a tone passes through zero and a single sample proves nothing.
    for (int i = 0; i < 441; ++i) ASSERT_EQ(left[static_cast<size_t>(i)], 0.0f) << i;
    float loudest = 0.0f;
    for (size_t i = 441; i < left.size(); ++i) loudest = std::max(loudest, std::fabs(left[i]));
    EXPECT_GT(loudest, 0.1f);
}

TEST_F(AudioTest, SoundsPlayAtTheirOwnRateAndAZeroFrequencyDoesNotStall) {
    LoadStandardFolders();
    // 1000 frames at 22050 Hz last 2000 frames of 44100 Hz output.
    coin->Play();
    // 1990 frames stop just short of the 2000 the sound lasts, and 20 more go just past it.
    MixLeft(1990);
    EXPECT_TRUE(coin->IsPlaying());
    MixLeft(20);
    EXPECT_FALSE(coin->IsPlaying());

    // A sound-volume file without "Frequency" reads 0.
    coin->SetFrequency(0.0f);
    EXPECT_FLOAT_EQ(coin->m_frequency, 22050.0f);
    coin->SetFrequency(11025.0f);
    EXPECT_FLOAT_EQ(coin->m_frequency, 11025.0f);
    // Even a 0 written straight into the field plays through.
    coin->m_frequency = 0.0f;
    // The direct write went round the check in SetFrequency, so this time Play or the mixer has to
    // cope with the zero. A sound that stood still would keep playing for ever.
    coin->Play();
    MixLeft(2010);
    EXPECT_FALSE(coin->IsPlaying());
}

TEST_F(AudioTest, LoopedMusicKeepsPlayingPastItsEnd) {
    LoadStandardFolders();
    theme->SetLoop(true);
    theme->Play();
    // The theme has 4000 frames, so 10000 take it through two and a half rounds.
    MixLeft(10000);
    EXPECT_TRUE(theme->IsPlaying());
    theme->Stop();
    EXPECT_TRUE(theme->m_stopped);
    EXPECT_FALSE(theme->IsPlaying());
}

// The shipped assets: the music a level names by default is there, and once
// started it is mixed by the sound device.
TEST(AudioStart, LoadsTheShippedSoundsAndPlaysTheDefaultMusic) {
    GameEngine engine;
    Audio& audio = engine.GetAudio();
    audio.Init();
    SoundEntry* music = audio.FindSound("Default");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->m_music, 1);
    EXPECT_FALSE(music->IsSilent());
    for (const char* effect : {"Jump", "Pop", "Coin"}) {
        SoundEntry* entry = audio.FindSound(effect);
        ASSERT_NE(entry, nullptr) << effect;
        EXPECT_EQ(entry->m_music, 0);
        EXPECT_FALSE(entry->IsSilent()) << effect;
    }
    EXPECT_FLOAT_EQ(audio.FindSound("Coin")->m_frequency, 22050.0f);

    music->SetLoop(true);
    music->Play(true);
    EXPECT_TRUE(music->IsPlaying());
    // Loading and starting are checked by now, so a machine without a sound device skips only the
    // check on real playback.
    if (!audio.GetMixer().HasDevice()) GTEST_SKIP() << "no sound device";
    // The device mixes on its own schedule, so the position is polled for up to 100 × 10 ms, about
    // a second.
    for (int i = 0; i < 100 && audio.GetMixer().GetPosition(music->m_channel) == 0.0; ++i) SDL_Delay(10);
    EXPECT_GT(audio.GetMixer().GetPosition(music->m_channel), 0.0);
}

}  // namespace
