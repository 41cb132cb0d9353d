/*
 * Gives the tests a private folder and the means to fill it with sound files or raw bytes. A test
 * creates a ScratchFolder, asks it for full paths and hands those to the writers; the folder and
 * its contents go when the object does. The writers don't create folders, so the ScratchFolder
 * must outlive the use of its paths.
 */
#pragma once

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Sound files made on the spot for the sound tests, in a folder of the test's
// own that is removed afterwards.
class ScratchFolder {
public:
    // Must run inside a test, since there is no current test info elsewhere. Test name and process
    // id keep parallel test processes apart, and the removal clears leftovers under the same name.
    // Two of these in one test would share a path, and the second would wipe the first.
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string("zepalune-") + info->test_suite_name() + "-" + info->name() + "-" +
                                 std::to_string(::getpid());
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test run.
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the folder while the original still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path() const { return m_path.string(); }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::string Folder(const std::string& name) const {
        std::filesystem::create_directories(m_path / name);
        return (m_path / name).string();
    }

private:
    std::filesystem::path m_path;
};

// Writes 16-bit samples (interleaved) in the given libsndfile format.
inline bool WriteSoundFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                           int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    // The division drops samples that don't fill a last frame, and channels must not be zero.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    // The close comes first in the condition so that the file is closed even after a short write.
    return sf_close(file) == 0 && written == frames;
}

inline bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int channels = 1,
                     int rate = 44100) {
    return WriteSoundFile(path, samples, channels, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    // Binary mode and the string's own length keep zero bytes and line ends as given.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A sine tone, for files that must hold something audible.
inline std::vector<int16_t> Tone(int frames, double cyclesPerFrame = 0.01, int16_t peak = 12000) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // With the default 0.01 cycles a frame, one wave takes 100 frames and frame 25 reaches the
        // peak.
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(peak * std::sin(2.0 * M_PI * cyclesPerFrame * i));
    }
    return samples;
}
