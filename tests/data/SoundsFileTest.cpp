/*
 * Checks how volumes and frequencies travel between Audio and Data/Sounds.xml. The fixture writes
 * small WAV files to a scratch folder and loads them, so the sounds exist without a device; Read
 * and Write then go through the bus. A write combines the loaded sounds with entries already in
 * the file, and a read applies the file to the loaded sounds. The last test holds the sounds file
 * in the source tree against the audio files beside it.
 */
#include <gtest/gtest.h>

#include "data/DataTestSupport.h"
#include "data/SoundVolumes.h"
#include "platform/SoundTestFiles.h"

namespace {

// Audio with effects "Jump", "1up" (a key that is no XML name) and "Coin",
// and the music "Theme"; nothing opens a sound device.
struct SoundsFile : SerializerFixture {
    // The WAV files must exist before LoadFolder looks for them. The second argument of LoadFolder
    // is the category, 1 for music and 0 for effects, which decides the master volume a sound
    // follows.
    SoundsFile() {
        const std::string sfx = scratch.Path("Assets/SFX");
        const std::string music = scratch.Path("Assets/Music");
        std::filesystem::create_directories(sfx);
        std::filesystem::create_directories(music);
        EXPECT_TRUE(WriteWav(sfx + "/Jump.wav", Tone(500)));
        EXPECT_TRUE(WriteWav(sfx + "/1up.wav", Tone(500)));
        EXPECT_TRUE(WriteWav(sfx + "/Coin.wav", Tone(500), 1, 22050));
        EXPECT_TRUE(WriteWav(music + "/Theme.wav", Tone(500)));
        audio().LoadFolder(music, 1);
        audio().LoadFolder(sfx, 0);
    }
    Audio& audio() { return engine.GetAudio(); }
    // Dereferences the result unchecked, so the name must be one that the constructor loaded.
    SoundEntry& Sound(const char* name) { return *audio().FindSound(name); }
    void Read() {
        auto m = MakeMessage<MsgReadSounds>();
        engine.Bus().Broadcast(m);
    }
    void Write() {
        auto m = MakeMessage<MsgWriteSounds>();
        engine.Bus().Broadcast(m);
    }
};

TEST_F(SoundsFile, RoundTripKeepsMasterAndPerSoundValuesEvenForOddNames) {
    audio().SetSFXVolume(0.5f);
    audio().SetMusicVolume(0.25f);
    Sound("Jump").SetVolume(0.75f);
    Sound("1up").SetVolume(0.125f);
    Sound("1up").SetFrequency(30000.0f);
    Sound("Coin").SetFrequency(11025.0f);
    Write();
    const std::string text = scratch.Read("Data/Sounds.xml");
    // The name is stored in an attribute because an XML element name may not start with a digit,
    // as "1up" does.
    EXPECT_EQ(text.rfind("<Sounds SFXVolume=\"0.500000\" MusicVolume=\"0.250000\">\n    <Sound Name=\"1up\"", 0), 0u)
        << text;
    TiXmlDocument document;
    ASSERT_EQ(xml::LoadDocument(document, scratch.Path("Data/Sounds.xml")), xml::LoadResult::kLoaded);

    // Overwrites the values so that those checked after Read can come only from the file.
    audio().SetSFXVolume(1.0f);
    audio().SetMusicVolume(1.0f);
    Sound("Jump").SetVolume(1.0f);
    Sound("1up").SetVolume(1.0f);
    Sound("1up").SetFrequency(44100.0f);
    Sound("Coin").SetFrequency(44100.0f);
    Read();
    EXPECT_EQ(audio().GetSFXVolume(), 0.5f);
    EXPECT_EQ(audio().GetMusicVolume(), 0.25f);
    EXPECT_EQ(Sound("Jump").m_volume, 0.75f);
    // Reading a master volume also passes it on to the sounds of its category: 0.5 to the effect,
    // 0.25 to the music.
    EXPECT_EQ(Sound("Jump").m_categoryVolume, 0.5f);
    EXPECT_EQ(Sound("Theme").m_categoryVolume, 0.25f);
    EXPECT_EQ(Sound("1up").m_volume, 0.125f);
    EXPECT_EQ(Sound("1up").m_frequency, 30000.0f);
    EXPECT_EQ(Sound("Coin").m_frequency, 11025.0f);
}

TEST_F(SoundsFile, AMissingFrequencyKeepsTheSoundPlayingAtItsRate) {
    // Here the sounds are elements named after themselves, a form the reader accepts beside the
    // Name attribute. "Nothing" matches no loaded sound and has no effect.
    scratch.Write("Data/Sounds.xml",
                  "<Sounds SFXVolume=\"0.5\"><Coin Volume=\"0.3\"/><Nothing Volume=\"1\"/>"
                  "<Jump Frequency=\"20000\"/><Jump Frequency=\"1\"/></Sounds>");
    const float coinRate = Sound("Coin").m_frequency;
    Sound("Theme").SetVolume(0.9f);
    Read();
    EXPECT_EQ(Sound("Coin").m_volume, 0.3f);
    EXPECT_EQ(Sound("Coin").m_frequency, coinRate);
    // "Volume" missing reads 0; the first element of a name counts.
    EXPECT_EQ(Sound("Jump").m_volume, 0.0f);
    EXPECT_EQ(Sound("Jump").m_frequency, 20000.0f);
    // No element: the sound keeps its values; a missing MusicVolume reads 0.
    EXPECT_EQ(Sound("Theme").m_volume, 0.9f);
    EXPECT_EQ(audio().GetMusicVolume(), 0.0f);
    EXPECT_EQ(audio().GetSFXVolume(), 0.5f);
}

TEST_F(SoundsFile, ABrokenFileChangesNothing) {
    // SFXVolume is complete before the text breaks off, yet the volume stays at 1, so a file that
    // fails to parse is not applied in part.
    scratch.Write("Data/Sounds.xml", "<Sounds SFXVolume=\"0.5\"><Coin");
    testing::internal::CaptureStdout();
    Read();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(audio().GetSFXVolume(), 1.0f);
}

// A sound whose file is gone or did not decode is not loaded; its values in
// the file outlive a write, which takes the loaded sounds' values as they are.
TEST_F(SoundsFile, AWriteKeepsTheValuesOfSoundsThatAreNotLoaded) {
    // Two entries name sounds that are not loaded, one in each form the reader accepts; Jump is
    // loaded, so its values here must give way to those in memory.
    scratch.Write("Data/Sounds.xml",
                  "<Sounds SFXVolume=\"1\" MusicVolume=\"1\">\n"
                  "    <Sound Name=\"2 up\" Volume=\"0.25\" Frequency=\"8000\" />\n"
                  "    <Gone Volume=\"0.3\" Frequency=\"11025\" />\n"
                  "    <Jump Volume=\"0.9\" Frequency=\"22050\" />\n"
                  "</Sounds>\n");
    Sound("Jump").SetVolume(0.5f);
    Write();
    // Reads the file into a plain structure, which shows what was written without changing Audio.
    SoundVolumes written;
    ASSERT_TRUE(serializer().ReadSoundVolumes(written));
    // The count is asserted first because operator[] on a map would insert an absent key and so
    // upset the size checked at the end.
    ASSERT_EQ(written.m_sounds.count("Gone"), 1u) << scratch.Read("Data/Sounds.xml");
    EXPECT_EQ(written.m_sounds["Gone"].m_volume, 0.3f);
    EXPECT_EQ(written.m_sounds["Gone"].m_frequency, 11025.0f);
    ASSERT_EQ(written.m_sounds.count("2 up"), 1u);
    EXPECT_EQ(written.m_sounds["2 up"].m_volume, 0.25f);
    EXPECT_EQ(written.m_sounds["Jump"].m_volume, 0.5f) << "a loaded sound writes what it holds";
    EXPECT_EQ(written.m_sounds["Jump"].m_frequency, Sound("Jump").m_frequency);
    // Jump, 1up, Coin and Theme are loaded; "2 up" and "Gone" come from the old file.
    EXPECT_EQ(written.m_sounds.size(), 6u) << "the four loaded sounds and the two that are not";
}

TEST(ShippedSounds, TheSoundsFileNamesOnlyShippedSoundsAndReads) {
    GameEngine engine;
    engine.GetSerializer().SetRootFolder(ZEPALUNE_SOURCE_DIR);
    SoundVolumes volumes;
    ASSERT_TRUE(engine.GetSerializer().ReadSoundVolumes(volumes));
    EXPECT_GT(volumes.m_sfxVolume, 0.0f);
    EXPECT_GT(volumes.m_musicVolume, 0.0f);
    EXPECT_FALSE(volumes.m_sounds.empty());
    Audio& audio = engine.GetAudio();
    audio.LoadFolder(std::string(ZEPALUNE_SOURCE_DIR) + "/" + Audio::kMusicFolder, 1);
    audio.LoadFolder(std::string(ZEPALUNE_SOURCE_DIR) + "/" + Audio::kEffectFolder, 0);
    // Checked in one direction: each entry needs a sound, but a sound without an entry passes.
    for (const auto& [key, sound] : volumes.m_sounds) {
        EXPECT_NE(audio.FindSound(key), nullptr) << key;
        EXPECT_TRUE(sound.m_volume.has_value()) << key;
        // An absent frequency counts as 0 here and so fails the check.
        EXPECT_GT(sound.m_frequency.value_or(0.0f), 0.0f) << key;
    }
}

}  // namespace
