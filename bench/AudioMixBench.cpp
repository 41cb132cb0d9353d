#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/SoundMixer.h"

namespace {

// A looping tone, mono or stereo, recorded at the given rate.
DecodedSound LoopTone(int frames, int channels, int rate, double cycles) {
    DecodedSound sound;
    sound.channels = channels;
    sound.rate = rate;
    sound.frames = frames;
    sound.samples.resize(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            sound.samples[static_cast<size_t>(i * channels + c)] =
                static_cast<int16_t>(200.0 * std::sin(2.0 * M_PI * cycles * i / frames + c));
        }
    }
    return sound;
}

}  // namespace

// One second of output with every one of the 128 channels playing a looped
// sound, mixed in the device's buffer size. The "x_realtime" counter is the
// seconds of sound mixed per second spent: how many times faster than the
// sound card consumes it.
static void BM_Mix128ChannelsOneSecond(benchmark::State& state) {
    const bool bent = state.range(0) != 0;
    SoundMixer mixer;
    const SoundMixer::SoundId sounds[] = {
        mixer.AddSound(LoopTone(44100, 1, 44100, 440)),
        mixer.AddSound(LoopTone(22050, 2, 22050, 220)),
        mixer.AddSound(LoopTone(48000, 1, 48000, 330)),
        mixer.AddSound(LoopTone(30000, 2, 44100, 110)),
    };
    for (int i = 0; i < SoundMixer::kChannelCount; ++i) {
        const int channel = mixer.ClaimChannel();
        mixer.SetLoop(channel, true);
        mixer.SetVolume(channel, 0.5f);
        // Bent channels play off their own rate, as game objects pitch them.
        if (bent) mixer.SetFrequency(channel, 30000.0f + 300.0f * static_cast<float>(i));
        mixer.Play(channel, sounds[i % 4], false);
    }
    std::vector<float> out(static_cast<size_t>(SoundMixer::kDeviceBufferFrames) * SoundMixer::kOutputChannels);
    const int rate = mixer.OutputRate();
    for (auto _ : state) {
        for (int done = 0; done < rate; done += SoundMixer::kDeviceBufferFrames) {
            const int frames = std::min(SoundMixer::kDeviceBufferFrames, rate - done);
            mixer.Mix(out.data(), frames);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * rate * SoundMixer::kChannelCount);
}
BENCHMARK(BM_Mix128ChannelsOneSecond)->ArgName("bent")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
