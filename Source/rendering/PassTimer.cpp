#include "rendering/PassTimer.h"

namespace {

constexpr const char* kPassNames[PassTimer::Count] = {"skybox",    "geometry", "lights", "emissive",
                                                      "particles", "quads",    "bright", "blur",
                                                      "compose",   "objects",  "commands", "ui"};

}  // namespace

PassTimer::PassTimer() {
    glGenQueries(Count, m_queries.data());
    Reset();
}

PassTimer::~PassTimer() {
    End();
    glDeleteQueries(Count, m_queries.data());
}

const char* PassTimer::Name(Pass pass) { return kPassNames[pass]; }

void PassTimer::Begin(Pass pass) {
    End();
    glBeginQuery(GL_TIME_ELAPSED, m_queries[pass]);
    m_running = pass;
    m_used[pass] = true;
}

void PassTimer::End() {
    if (m_running < 0) return;
    glEndQuery(GL_TIME_ELAPSED);
    m_running = -1;
}

void PassTimer::Collect() {
    End();
    for (int pass = 0; pass < Count; ++pass) {
        if (!m_used[pass]) continue;
        GLuint64 elapsed = 0;
        glGetQueryObjectui64v(m_queries[pass], GL_QUERY_RESULT, &elapsed);
        m_totalNs[pass] += static_cast<double>(elapsed);
        m_used[pass] = false;
    }
    ++m_frames;
}

void PassTimer::Reset() {
    m_used.fill(false);
    m_totalNs.fill(0.0);
    m_frames = 0;
}

double PassTimer::AverageMs(Pass pass) const {
    return m_frames > 0 ? m_totalNs[pass] / m_frames / 1.0e6 : 0.0;
}
