#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>

// Remembers the OpenGL state the renderer changes most often (the active
// texture unit, the buffer bound per target, enabled capabilities, the culled
// face and the vertex array) and skips requests that change nothing. Every
// change of these goes through the cache, so what it remembers is what OpenGL
// holds.
//
// The element-array binding belongs to the bound vertex array in OpenGL: a
// vertex array change brings its own element buffer along, so the cache
// forgets the element buffer whenever the vertex array changes.
class GLStateCache {
public:
    GLStateCache() { Forget(); }

    void ActiveTexture(GLenum unit);
    void BindBuffer(GLenum target, GLuint buffer);
    void BindVertexArray(GLuint vertexArray);
    void Enable(GLenum capability) { SetCapability(capability, true); }
    void Disable(GLenum capability) { SetCapability(capability, false); }
    void SetCapability(GLenum capability, bool on);
    void CullFace(GLenum face);
    // Binds a 2D texture on a unit (makes the unit active first).
    void BindTexture2D(GLenum unit, GLuint texture);

    // Drops everything remembered; the next request of each kind is issued.
    // For code that changed the state behind the cache's back.
    void Forget();

    // How many calls reached OpenGL, for tests of the skipping.
    uint64_t IssuedCalls() const { return m_issued; }

private:
    static constexpr int kUnknown = -1;
    static constexpr int kBufferTargets = 4;
    static constexpr int kCapabilities = 6;

    static int BufferSlot(GLenum target);
    static int CapabilitySlot(GLenum capability);

    int64_t m_activeUnit = kUnknown;
    std::array<int64_t, kBufferTargets> m_buffers{};
    std::array<int, kCapabilities> m_capabilities{};
    int64_t m_cullFace = kUnknown;
    int64_t m_vertexArray = kUnknown;
    uint64_t m_issued = 0;
};
