#include "platform/SoundFile.h"

#include <sndfile.h>
#include <unistd.h>

#include "platform/RegularFile.h"

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;
// An hour of stereo at 48 kHz; anything larger is taken for a damaged header.
constexpr int64_t kMaxSamples = int64_t{48000} * 2 * 3600;
constexpr sf_count_t kChunkFrames = 4096;

}  // namespace

bool DecodeSoundFile(const std::string& path, DecodedSound& sound, std::string& error) {
    sound = DecodedSound{};
    SF_INFO info{};
    // The file is opened by the checked opener: a folder or pipe named as a
    // sound would otherwise hang or feed the decoder for ever.
    std::string reason;
    const int fd = regular_file::OpenDescriptor(path, regular_file::kSoundCap, reason);
    if (fd < 0) {
        error = "the file " + reason;
        return false;
    }
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (file == nullptr) {
        error = sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.channels > kMaxChannels || info.samplerate <= 0 || info.samplerate > kMaxRate) {
        error = "unsupported layout (" + std::to_string(info.channels) + " channels at " +
                std::to_string(info.samplerate) + " Hz)";
        sf_close(file);
        return false;
    }
    // libsndfile answers the largest count when it cannot tell the length (a
    // garbage or cut tail); such a count, or one past the cap, is refused
    // before it is multiplied by anything.
    if (info.frames < 0 || info.frames > kMaxSamples / info.channels) {
        error = "unknown or absurd frame count (" + std::to_string(static_cast<long long>(info.frames)) + ")";
        sf_close(file);
        return false;
    }
    // Float files are scaled to the full 16-bit range rather than clipped.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    // Read in chunks until the decoder stops: the frame count in a header can
    // lie, and only what was decoded is kept.
    const int channels = info.channels;
    std::vector<int16_t> samples;
    if (info.frames > 0) {
        samples.reserve(static_cast<size_t>(info.frames * channels));
    }
    int64_t frames = 0;
    for (;;) {
        samples.resize(static_cast<size_t>((frames + kChunkFrames) * channels));
        const sf_count_t read = sf_readf_short(file, samples.data() + frames * channels, kChunkFrames);
        if (read <= 0) break;
        frames += read;
        if (frames * channels > kMaxSamples) {
            error = "too long to decode";
            sf_close(file);
            return false;
        }
    }
    const int decodeError = sf_error(file);
    std::string decodeMessage = decodeError != SF_ERR_NO_ERROR ? sf_strerror(file) : "";
    sf_close(file);
    if (decodeError != SF_ERR_NO_ERROR && frames == 0) {
        error = decodeMessage;
        return false;
    }
    if (frames == 0) {
        error = "no audio frames";
        return false;
    }
    samples.resize(static_cast<size_t>(frames * channels));
    samples.shrink_to_fit();
    sound.samples = std::move(samples);
    sound.channels = channels;
    sound.rate = info.samplerate;
    sound.frames = frames;
    return true;
}
