/*
 * Adds up the time and, on request, the fragment count of each render pass. Begin closes the pass
 * still running, End adds its figures to the totals, and Collect counts the frame that the
 * averages divide by. m_running is -1 between passes, which makes a repeated End harmless.
 * Construction and destruction create and delete GL queries, so both need a current context.
 */
#include "rendering/PassTimer.h"

namespace {

// Indexed by Pass, so the order must match the enum.
constexpr const char* kPassNames[PassTimer::Count] = {"skybox",    "geometry", "lights", "emissive",
                                                      "particles", "quads",    "bright", "blur",
                                                      "compose",   "objects",  "commands", "ui"};
constexpr const char* kLightKindNames[PassTimer::kLightKinds] = {"point", "spot", "directional"};

}  // namespace

PassTimer::PassTimer() {
    glGenQueries(1, &m_fragmentQuery);
    glGenQueries(Count, m_passQueries.data());
    Reset();
}

PassTimer::~PassTimer() {
    End();
    glDeleteQueries(1, &m_fragmentQuery);
    glDeleteQueries(Count, m_passQueries.data());
}

const char* PassTimer::Name(Pass pass) { return kPassNames[pass]; }

const char* PassTimer::LightKindName(int kind) {
    return kind >= 0 && kind < kLightKinds ? kLightKindNames[kind] : "other";
}

void PassTimer::Begin(Pass pass) {
    End();
    // Waits for earlier work, so that it is not charged to this pass.
    glFinish();
    m_running = pass;
    // The light pass's own queries use the same target, and only one query
    // of a target may run at a time.
    m_counting = m_countPasses && m_reachProgram == nullptr;
    if (m_counting) glBeginQuery(GL_SAMPLES_PASSED, m_passQueries[pass]);
    m_start = Clock::now();
}

void PassTimer::End() {
    if (m_running < 0) return;
    glFinish();
    // The clock is read before the query result is fetched, which can block.
    m_totalNs[m_running] += std::chrono::duration<double, std::nano>(Clock::now() - m_start).count();
    if (m_counting) {
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 fragments = 0;
        glGetQueryObjectui64v(m_passQueries[m_running], GL_QUERY_RESULT, &fragments);
        m_passFragments[m_running] += fragments;
        m_counting = false;
    }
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
    m_passFragments.fill(0);
}

void PassTimer::AddFragments(int kind, uint64_t shaded, uint64_t reached) {
    if (kind < 0 || kind >= kLightKinds) return;
    m_shaded[kind] += shaded;
    m_reached[kind] += reached;
}

double PassTimer::AverageMs(Pass pass) const {
    // Averages over frames, not over Begin calls: 30,000,000 ns in 10 frames gives 3 ms.
    return m_frames > 0 ? m_totalNs[pass] / m_frames / 1.0e6 : 0.0;
}
