/*
 * Runs DecodeSoundFile over files written on the spot and compares the result with the samples
 * that went in. Good files must come back with their channels, rate and frame count, and damaged
 * ones must fail with a message and no samples. The damaged files are mostly made by writing a
 * whole file, reading it back as bytes and saving a shortened copy. A WAV cut within its samples
 * is the case between the two: it still decodes, to fewer frames.
 */
#include <gtest/gtest.h>

#include "platform/SoundFile.h"
#include "platform/SoundTestFiles.h"

namespace {

TEST(SoundFile, DecodesWavFlacAndOggWithTheirLayout) {
    ScratchFolder folder;
    // Eight samples divide evenly into 8 mono or 4 stereo frames, and the last two are the ends of
    // the 16-bit range, where a wrong conversion would clip or wrap.
    const std::vector<int16_t> ramp = {0, 1000, -2000, 3000, -4000, 5000, 32767, -32768};
    struct Case {
        const char* name;
        int format;
        int channels;
        int rate;
        bool lossless;
    };
    const Case cases[] = {
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, true},
        {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, true},
        {"mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 48000, true},
        {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Vorbis does not give back the exact samples, so that case uses a tone and checks just
        // the layout: 8000 samples in two channels are 4000 frames.
        std::vector<int16_t> samples = c.lossless ? ramp : Tone(8000);
        ASSERT_TRUE(WriteSoundFile(folder.File(c.name), samples, c.channels, c.rate, c.format));
        DecodedSound sound;
        std::string error;
        ASSERT_TRUE(DecodeSoundFile(folder.File(c.name), sound, error)) << error;
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.rate, c.rate);
        EXPECT_EQ(sound.frames, static_cast<int64_t>(samples.size()) / c.channels);
        EXPECT_EQ(sound.samples.size(), static_cast<size_t>(sound.frames * c.channels));
        if (c.lossless) {
            EXPECT_EQ(sound.samples, samples);
        }
    }
}

TEST(SoundFile, RefusesMissingCorruptEmptyAndTruncatedFiles) {
    ScratchFolder folder;
    ASSERT_TRUE(WriteWav(folder.File("whole.wav"), Tone(1000)));
    std::ifstream whole(folder.File("whole.wav"), std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    WriteBytes(folder.File("garbage.wav"), std::string(600, '\x5a'));
    WriteBytes(folder.File("empty.ogg"), "");
    // The header of this plain PCM file takes 44 bytes, so this copy has a full header and no
    // samples. The 20-byte copy stops before the fields of the format chunk.
    WriteBytes(folder.File("header-only.wav"), bytes.substr(0, 44));
    WriteBytes(folder.File("cut-header.wav"), bytes.substr(0, 20));
    WriteBytes(folder.File("text.flac"), "fLaC but not really a flac stream at all");

    for (const char* name : {"missing.wav", "garbage.wav", "empty.ogg", "header-only.wav", "cut-header.wav",
                             "text.flac"}) {
        SCOPED_TRACE(name);
        DecodedSound sound;
        std::string error;
        EXPECT_FALSE(DecodeSoundFile(folder.File(name), sound, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(sound.samples.empty());
    }
}

TEST(SoundFile, KeepsOnlyTheFramesThatWereThere) {
    // A file cut short keeps what it holds, whatever its header promised.
    ScratchFolder folder;
    ASSERT_TRUE(WriteWav(folder.File("whole.wav"), Tone(1000)));
    std::ifstream whole(folder.File("whole.wav"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // Keeps the 44 header bytes and 300 samples of two bytes, 644 bytes in all, while the header
    // still promises 1000 frames.
    WriteBytes(folder.File("cut.wav"), bytes.substr(0, 44 + 2 * 300));
    DecodedSound sound;
    std::string error;
    ASSERT_TRUE(DecodeSoundFile(folder.File("cut.wav"), sound, error)) << error;
    EXPECT_EQ(sound.frames, 300);
    EXPECT_EQ(sound.samples.size(), 300u);
}

// An Ogg stream cut short or with a garbage tail has no length libsndfile
// can tell, and it answers the largest count: that is refused, never
// multiplied into a buffer size.
TEST(SoundFile, RefusesAnUnknownFrameCount) {
    ScratchFolder folder;
    ASSERT_TRUE(
        WriteSoundFile(folder.File("whole.ogg"), Tone(44100 * 20, 0.013), 1, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    std::ifstream whole(folder.File("whole.ogg"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    WriteBytes(folder.File("cut.ogg"), bytes.substr(0, bytes.size() * 3 / 4));
    WriteBytes(folder.File("tail.ogg"), bytes.substr(0, bytes.size() * 3 / 4) + std::string(4000, '\x7f'));
    DecodedSound sound;
    std::string error;
    // The whole file must decode first, which shows that the failures below come from the damage.
    // It also leaves samples in sound, so the empty check in the loop proves that a failed decode
    // clears what an earlier one left.
    ASSERT_TRUE(DecodeSoundFile(folder.File("whole.ogg"), sound, error)) << error;
    for (const char* name : {"cut.ogg", "tail.ogg"}) {
        SCOPED_TRACE(name);
        // Without this, the message from the first file could satisfy the search for the second.
        error.clear();
        EXPECT_FALSE(DecodeSoundFile(folder.File(name), sound, error));
        EXPECT_NE(error.find("unknown or absurd frame count"), std::string::npos) << error;
        EXPECT_TRUE(sound.samples.empty());
    }
}

}  // namespace
