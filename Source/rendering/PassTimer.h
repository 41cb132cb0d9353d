#pragma once

#include <GL/glew.h>

#include <array>
#include <chrono>
#include <cstdint>

struct ShaderProgram;

// Measures the passes of the frame for the renderer's benchmark. Graphics
// times a pass when a timer is attached. Each pass is timed on the CPU
// between two glFinish calls: timer queries on a software renderer report
// the time of the commands' recording, not of their drawing, and so nearly
// nothing for a pass whose work is all rasterising.
//
// With a reach program set, the light pass also counts fragments by light
// kind with occlusion queries: the fragments each light's volume shades, and
// the fragments its light reaches (the reach program, drawn over the whole
// screen with colour writes off, keeps only those).
//
// With pass counting on (and no reach program), each pass counts the
// fragments it shades with an occlusion query of its own: every fragment
// that passes the depth test, so that fragments a pass draws only where
// nothing nearer stands count once.
class PassTimer {
public:
    enum Pass : int {
        Skybox, Geometry, Lights, Emissive, Particles, Quads, Bright, Blur, Compose, Objects, Commands, Ui,
        Count
    };
    // The light kinds in the order of LightData::Type.
    static constexpr int kLightKinds = 3;

    PassTimer();
    ~PassTimer();
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

    static const char* Name(Pass pass);
    static const char* LightKindName(int kind);
    // Only one pass is timed at a time; Begin ends the one still running.
    void Begin(Pass pass);
    void End();
    // Ends the frame's last pass and counts the frame.
    void Collect();
    void Reset();

    double AverageMs(Pass pass) const;
    int Frames() const { return m_frames; }

    // Fragment counting (null: none).
    void SetReachProgram(const ShaderProgram* program) { m_reachProgram = program; }
    const ShaderProgram* ReachProgram() const { return m_reachProgram; }
    GLuint FragmentQuery() const { return m_fragmentQuery; }
    void AddFragments(int kind, uint64_t shaded, uint64_t reached);
    // Totals over the frames counted since the last Reset.
    uint64_t Shaded(int kind) const { return m_shaded[kind]; }
    uint64_t Reached(int kind) const { return m_reached[kind]; }

    // Fragment counting by pass.
    void SetCountPasses(bool on) { m_countPasses = on; }
    // The fragments a pass shaded over the frames since the last Reset.
    uint64_t PassFragments(Pass pass) const { return m_passFragments[pass]; }

private:
    using Clock = std::chrono::steady_clock;
    std::array<double, Count> m_totalNs{};
    int m_running = -1;
    Clock::time_point m_start;
    int m_frames = 0;
    const ShaderProgram* m_reachProgram = nullptr;
    GLuint m_fragmentQuery = 0;
    std::array<uint64_t, kLightKinds> m_shaded{};
    std::array<uint64_t, kLightKinds> m_reached{};
    bool m_countPasses = false;
    bool m_counting = false;
    std::array<GLuint, Count> m_passQueries{};
    std::array<uint64_t, Count> m_passFragments{};
};
