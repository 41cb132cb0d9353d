#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>

// Measures the passes of the frame on the GPU with timer queries, for the
// renderer's benchmark. Graphics times a pass when a timer is attached; the
// queries of a frame are read back (waiting for them) by Collect.
class PassTimer {
public:
    enum Pass : int {
        Skybox, Geometry, Lights, Emissive, Particles, Quads, Bright, Blur, Compose, Objects, Commands, Ui,
        Count
    };

    PassTimer();
    ~PassTimer();
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

    static const char* Name(Pass pass);
    // Only one pass is timed at a time; Begin ends the one still running.
    void Begin(Pass pass);
    void End();
    // Reads the frame's queries and adds them to the totals.
    void Collect();
    void Reset();

    double AverageMs(Pass pass) const;
    int Frames() const { return m_frames; }

private:
    std::array<GLuint, Count> m_queries{};
    std::array<bool, Count> m_used{};
    std::array<double, Count> m_totalNs{};
    int m_running = -1;
    int m_frames = 0;
};
