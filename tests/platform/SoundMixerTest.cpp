/*
 * Plays small hand-made sounds through SoundMixer and compares the mixed output frame by frame
 * with worked-out values. A typical test adds a sound, claims a channel, sets its options, plays
 * it and then mixes a few frames. Mixing is what moves a channel forward, so successive mixes in
 * one test continue from each other and the order of calls matters. Ramps serve as sounds where
 * the place reached is in question, because each value names its source frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/SoundMixer.h"

namespace {

// The fixture's mixer and the sounds from Pcm share this rate by default, so one output frame
// takes one source frame and the expected values need no blending.
constexpr int kRate = 8000;
// Turns a 16-bit sample into the mixer's float range: 16384 becomes 0.5 and -32768 becomes -1.
constexpr float kScale = 1.0f / 32768.0f;
constexpr float kTolerance = 1e-6f;

// The frame count is taken before the samples are moved away, since the vector's size can't be
// relied on afterwards. Four samples in two channels make 2 frames. The channel count must not be
// zero.
DecodedSound Pcm(std::vector<int16_t> samples, int channels = 1, int rate = kRate) {
    DecodedSound sound;
    sound.frames = static_cast<int64_t>(samples.size()) / channels;
    sound.samples = std::move(samples);
    sound.channels = channels;
    sound.rate = rate;
    return sound;
}

// A ramp 100, 200, 300, ... so that every output frame tells which source
// frame it came from.
std::vector<int16_t> Ramp(int frames) {
    std::vector<int16_t> samples;
    // The values fit 16 bits up to 327 frames (32700); a longer ramp would wrap.
    for (int i = 1; i <= frames; ++i) samples.push_back(static_cast<int16_t>(100 * i));
    return samples;
}

// The mixer's left output, frame by frame, in sample units.
class SoundMixerTest : public ::testing::Test {
protected:
    // Mixes the next frames and returns the left side divided by kScale, so expectations read as
    // sample values. The buffer starts at 123, far outside the output range, so a frame the mixer
    // failed to write would stand out. It also demands equal sides, which holds for mono sounds; a
    // stereo test must call Mix itself.
    std::vector<float> MixLeft(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);
        mixer.Mix(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) {
            left.push_back(out[static_cast<size_t>(2 * i)] / kScale);
            EXPECT_FLOAT_EQ(out[static_cast<size_t>(2 * i)], out[static_cast<size_t>(2 * i + 1)]) << "frame " << i;
        }
        return left;
    }
    // A failed size check returns from this helper alone, which keeps the loop from reading past
    // the shorter list, and the calling test goes on.
    static void ExpectFrames(const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << "frame " << i;
    }

    // Each test gets a fresh mixer, so channel numbers and sounds don't carry over between tests.
    SoundMixer mixer{SoundMixer::kChannelCount, kRate};
};

TEST_F(SoundMixerTest, NothingPlayingMixesSilence) {
    ExpectFrames(MixLeft(4), {0, 0, 0, 0});
}

TEST_F(SoundMixerTest, VolumeScalesTheSamplesAndIsClampedToOne) {
    struct Case {
        float volume;
        float factor;
    };
    // Values outside 0 to 1 go to the nearer end, and a volume that is not a number counts as
    // silence.
    const Case cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.25f, 0.25f}, {0.0f, 0.0f},
                          {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm({1000, -2000, 4000}));
    const int channel = mixer.ClaimChannel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        // The volume is set before the play, so this also proves that starting a sound does not
        // reset it.
        mixer.SetVolume(channel, c.volume);
        mixer.Play(channel, sound, false);
        ExpectFrames(MixLeft(3), {1000 * c.factor, -2000 * c.factor, 4000 * c.factor});
    }
}

TEST_F(SoundMixerTest, StereoSoundsKeepTheirSidesAndMonoFeedsBoth) {
    // The samples are interleaved left then right: frame 0 is 1000 and -1000, frame 1 is 2000 and
    // -2000.
    const SoundMixer::SoundId stereo = mixer.AddSound(Pcm({1000, -1000, 2000, -2000}, 2));
    mixer.Play(mixer.ClaimChannel(), stereo, false);
    std::vector<float> out(4);
    mixer.Mix(out.data(), 2);
    EXPECT_NEAR(out[0] / kScale, 1000, 0.01);
    EXPECT_NEAR(out[1] / kScale, -1000, 0.01);
    EXPECT_NEAR(out[2] / kScale, 2000, 0.01);
    EXPECT_NEAR(out[3] / kScale, -2000, 0.01);
}

TEST_F(SoundMixerTest, PauseHoldsThePlaceAndResumeGoesOnFromIt) {
    const int channel = mixer.ClaimChannel();
    mixer.Play(channel, mixer.AddSound(Pcm(Ramp(8))), false);
    ExpectFrames(MixLeft(3), {100, 200, 300});
    mixer.SetPaused(channel, true);
    ExpectFrames(MixLeft(3), {0, 0, 0});
    EXPECT_TRUE(mixer.IsPaused(channel));
    // A paused channel still counts as playing; the two answers are independent.
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.SetPaused(channel, false);
    ExpectFrames(MixLeft(3), {400, 500, 600});
}

TEST_F(SoundMixerTest, PlayingAgainRestartsFromTheFirstFrame) {
    const int channel = mixer.ClaimChannel();
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm(Ramp(8)));
    mixer.Play(channel, sound, false);
    ExpectFrames(MixLeft(3), {100, 200, 300});
    mixer.Play(channel, sound, false);
    ExpectFrames(MixLeft(3), {100, 200, 300});
    // A play asked paused starts over, but stays silent until resumed.
    mixer.Play(channel, sound, true);
    ExpectFrames(MixLeft(2), {0, 0});
    mixer.SetPaused(channel, false);
    ExpectFrames(MixLeft(2), {100, 200});
}

TEST_F(SoundMixerTest, OneShotEndsAndLoopWrapsToTheStart) {
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm(Ramp(3)));
    const int once = mixer.ClaimChannel();
    mixer.Play(once, sound, false);
    // Two frames more than the sound holds: the rest must be silence, and running past the end is
    // what makes IsPlaying false.
    ExpectFrames(MixLeft(5), {100, 200, 300, 0, 0});
    EXPECT_FALSE(mixer.IsPlaying(once));

    mixer.Stop(once);
    const int looped = mixer.ClaimChannel();
    mixer.SetLoop(looped, true);
    mixer.Play(looped, sound, false);
    // Seven frames are two passes of three and the first frame of a third. The channel therefore
    // stands at the second frame, which is why the next mix begins with 200.
    ExpectFrames(MixLeft(7), {100, 200, 300, 100, 200, 300, 100});
    EXPECT_TRUE(mixer.IsPlaying(looped));
    // Switching the loop off lets the current pass run out.
    mixer.SetLoop(looped, false);
    ExpectFrames(MixLeft(3), {200, 300, 0});
    EXPECT_FALSE(mixer.IsPlaying(looped));
}

TEST_F(SoundMixerTest, StopSilencesAtOnce) {
    const int channel = mixer.ClaimChannel();
    mixer.Play(channel, mixer.AddSound(Pcm(Ramp(8))), false);
    ExpectFrames(MixLeft(2), {100, 200});
    mixer.Stop(channel);
    EXPECT_FALSE(mixer.IsPlaying(channel));
    ExpectFrames(MixLeft(2), {0, 0});
}

// The step is the frequency divided by the output rate. At 16000 over 8000 it is 2, so the source
// places are 0, 2, 4 and 6, and place 8 lies past the eight-frame ramp and gives silence. At 4000
// it is 0.5, so place 0.5 blends 100 and 200 into 150.
TEST_F(SoundMixerTest, FrequencySetsTheStepThroughTheSound) {
    struct Case {
        float frequency;
        std::vector<float> frames;
    };
    const Case cases[] = {
        {kRate * 2.0f, {100, 300, 500, 700, 0}},     // twice as fast: every second frame
        {kRate / 2.0f, {100, 150, 200, 250, 300}},   // half as fast: blended halfway frames
        {kRate, {100, 200, 300, 400, 500}},
        // No usable frequency falls back to the sound's own rate.
        {0.0f, {100, 200, 300, 400, 500}},
        {-5.0f, {100, 200, 300, 400, 500}},
        {std::numeric_limits<float>::quiet_NaN(), {100, 200, 300, 400, 500}},
    };
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm(Ramp(8)));
    const int channel = mixer.ClaimChannel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        mixer.SetFrequency(channel, c.frequency);
        mixer.Play(channel, sound, false);
        ExpectFrames(MixLeft(5), c.frames);
    }
}

TEST_F(SoundMixerTest, ChangingFrequencyMidPlayBendsFromThePlaceReached) {
    const int channel = mixer.ClaimChannel();
    mixer.Play(channel, mixer.AddSound(Pcm(Ramp(16))), false);
    ExpectFrames(MixLeft(2), {100, 200});
    mixer.SetFrequency(channel, kRate * 3.0f);
    ExpectFrames(MixLeft(3), {300, 600, 900});
    // Two frames at step 1 reach place 2. Three frames at step 3 then read places 2, 5 and 8 (300,
    // 600, 900) and leave the channel at 11.
    EXPECT_DOUBLE_EQ(mixer.GetPosition(channel), 11.0);
}

TEST(SoundMixer, ASoundRecordedAtAnotherRatePlaysForItsOwnLength) {
    // 22050 frames recorded at 22050 Hz last one second of 44100 Hz output.
    SoundMixer mixer(SoundMixer::kChannelCount, 44100);
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm(std::vector<int16_t>(22050, 1000), 1, 22050));
    const int channel = mixer.ClaimChannel();
    // A channel has no frequency of its own until a play gives it the rate of its sound.
    EXPECT_FLOAT_EQ(mixer.GetFrequency(channel), 0.0f);
    mixer.Play(channel, sound, false);
    EXPECT_FLOAT_EQ(mixer.GetFrequency(channel), 22050.0f);
    // The step is 22050 / 44100 = 0.5, so 44099 output frames reach place 22049.5, still inside
    // the 22050 frames. Two more frames pass the end.
    std::vector<float> out(2 * 44099);
    mixer.Mix(out.data(), 44099);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.Mix(out.data(), 2);
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST_F(SoundMixerTest, DelayedStartWaitsThenPlaysEveryFrame) {
    const int channel = mixer.ClaimChannel();
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm(Ramp(3)));
    // Four frames of delay: the first mix uses up two, the pause uses none, and the mix after it
    // has two silent frames left before the ramp.
    mixer.SetStartDelay(channel, 4);
    mixer.Play(channel, sound, false);
    // The wait runs across mixes, and not while paused.
    ExpectFrames(MixLeft(2), {0, 0});
    mixer.SetPaused(channel, true);
    ExpectFrames(MixLeft(5), {0, 0, 0, 0, 0});
    mixer.SetPaused(channel, false);
    ExpectFrames(MixLeft(6), {0, 0, 100, 200, 300, 0});
    // The delay stays with the channel for the next play.
    mixer.Play(channel, sound, false);
    ExpectFrames(MixLeft(8), {0, 0, 0, 0, 100, 200, 300, 0});
    // 250 ms at 8000 frames a second are 2000 frames; a negative time gives zero and does not wrap
    // to a huge unsigned count.
    EXPECT_EQ(mixer.MillisecondsToFrames(250), 2000u);
    EXPECT_EQ(mixer.MillisecondsToFrames(-3), 0u);
}

TEST_F(SoundMixerTest, HundredTwentyEightChannelsPlayAtOnce) {
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm(std::vector<int16_t>(16, 10)));
    std::vector<int> channels;
    for (int i = 0; i < SoundMixer::kChannelCount; ++i) channels.push_back(mixer.ClaimChannel());
    EXPECT_EQ(mixer.ChannelCount(), SoundMixer::kChannelCount);
    float expected = 0.0f;
    for (int i = 0; i < SoundMixer::kChannelCount; ++i) {
        // Claims hand out indexes in rising order from zero, so the loop can use i as the channel.
        EXPECT_EQ(channels[static_cast<size_t>(i)], i);
        // The volumes run from 1/128 to 1, so the sum is 10 * 64.5 = 645 in sample units, far
        // below the level at which the output clips.
        const float volume = static_cast<float>(i + 1) / SoundMixer::kChannelCount;
        mixer.SetVolume(i, volume);
        mixer.Play(i, sound, false);
        expected += 10.0f * volume;
    }
    ExpectFrames(MixLeft(4), {expected, expected, expected, expected});
    for (int i = 0; i < SoundMixer::kChannelCount; ++i) EXPECT_TRUE(mixer.IsPlaying(i));
    // The last channel plays at full volume, so stopping it takes exactly 10 off the sum.
    mixer.Stop(127);
    expected -= 10.0f;
    ExpectFrames(MixLeft(1), {expected});
}

TEST_F(SoundMixerTest, ClaimingPastTheLastChannelGrowsTheTable) {
    for (int i = 0; i < SoundMixer::kChannelCount; ++i) mixer.ClaimChannel();
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm(Ramp(4)));
    // Started before the table grows, with no mix in between, so both channels begin at the first
    // ramp frame and the sums are 100 + 100 and 200 + 200.
    mixer.Play(5, sound, false);
    const int extra = mixer.ClaimChannel();
    EXPECT_EQ(extra, SoundMixer::kChannelCount);
    EXPECT_GT(mixer.ChannelCount(), SoundMixer::kChannelCount);
    mixer.Play(extra, sound, false);
    // The channel playing before the growth goes on where it was.
    ExpectFrames(MixLeft(2), {200, 200 + 200});
}

TEST_F(SoundMixerTest, LoudSumsClipToFullScale) {
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm({30000, -30000}));
    mixer.Play(mixer.ClaimChannel(), sound, false);
    mixer.Play(mixer.ClaimChannel(), sound, false);
    std::vector<float> out(4);
    // Each sum is 60000 / 32768, about 1.83 in size, and must come out as exactly 1 or -1. Indexes
    // 0 and 2 are the left side of the two frames.
    mixer.Mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[2], -1.0f);
}

TEST_F(SoundMixerTest, NoChannelAndNoSoundAreHarmless) {
    const SoundMixer::SoundId sound = mixer.AddSound(Pcm(Ramp(4)));
    // One index that stands for no channel and one far beyond the table; the calls must neither
    // fail nor grow anything audible.
    for (int channel : {SoundMixer::kNoChannel, 100000}) {
        mixer.Play(channel, sound, false);
        mixer.SetVolume(channel, 1.0f);
        mixer.SetFrequency(channel, 1.0f);
        mixer.SetPaused(channel, true);
        mixer.Stop(channel);
        EXPECT_FALSE(mixer.IsPlaying(channel));
        EXPECT_FALSE(mixer.IsPaused(channel));
    }
    const int channel = mixer.ClaimChannel();
    mixer.Play(channel, SoundMixer::kNoSound, false);
    EXPECT_FALSE(mixer.IsPlaying(channel));
    EXPECT_EQ(mixer.AddSound(DecodedSound{}), SoundMixer::kNoSound);
    // Claims 5 stereo frames, which need 10 samples, but holds 2. Mixing by such a frame count
    // would read past the samples, so the sound has to be refused when it is added.
    DecodedSound short_{};
    short_.samples = {1, 2};
    short_.channels = 2;
    short_.rate = kRate;
    short_.frames = 5;
    EXPECT_EQ(mixer.AddSound(short_), SoundMixer::kNoSound);
    ExpectFrames(MixLeft(2), {0, 0});
}

}  // namespace
