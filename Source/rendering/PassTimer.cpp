#include "rendering/PassTimer.h"

namespace {

constexpr const char* kPassNames[PassTimer::Count] = {"skybox",    "geometry", "lights", "emissive",
                                                      "particles", "quads",    "bright", "blur",
                                                      "compose",   "objects",  "commands", "ui"};
constexpr const char* kLightKindNames[PassTimer::kLightKinds] = {"point", "spot", "directional"};

}  // namespace

PassTimer::PassTimer() {
    glGenQueries(1, &m_fragmentQuery);
    Reset();
}

PassTimer::~PassTimer() {
    End();
    glDeleteQueries(1, &m_fragmentQuery);
}

const char* PassTimer::Name(Pass pass) { return kPassNames[pass]; }

const char* PassTimer::LightKindName(int kind) {
    return kind >= 0 && kind < kLightKinds ? kLightKindNames[kind] : "other";
}

void PassTimer::Begin(Pass pass) {
    End();
    glFinish();
    m_running = pass;
    m_start = Clock::now();
}

void PassTimer::End() {
    if (m_running < 0) return;
    glFinish();
    m_totalNs[m_running] += std::chrono::duration<double, std::nano>(Clock::now() - m_start).count();
    m_running = -1;
}

void PassTimer::Collect() {
    End();
    ++m_frames;
}

void PassTimer::Reset() {
    m_totalNs.fill(0.0);
    m_frames = 0;
    m_shaded.fill(0);
    m_reached.fill(0);
}

void PassTimer::AddFragments(int kind, uint64_t shaded, uint64_t reached) {
    if (kind < 0 || kind >= kLightKinds) return;
    m_shaded[kind] += shaded;
    m_reached[kind] += reached;
}

double PassTimer::AverageMs(Pass pass) const {
    return m_frames > 0 ? m_totalNs[pass] / m_frames / 1.0e6 : 0.0;
}
