#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sound file decoded whole into 16-bit PCM, interleaved by channel. Music and
// effects are decoded once at start-up, so playing never touches the disk.
struct DecodedSound {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;
};

// Decodes a WAV, FLAC, OGG Vorbis (or any other format libsndfile reads) file.
// Answers false with a reason in `error` for a file that is missing, unreadable,
// corrupt, empty or implausible (no channels, no rate, absurd size); it never
// reads past what the decoder actually delivered.
bool DecodeSoundFile(const std::string& path, DecodedSound& sound, std::string& error);
