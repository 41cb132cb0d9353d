/*
 * Compares each request with the value last issued and calls OpenGL only when they differ,
 * counting the calls it lets through. Buffer targets and capabilities are turned into array slots
 * by searching the two lists below, while the other states have a field each. After Forget every
 * field holds kUnknown, which no request equals, so the next request of each kind is issued.
 */
#include "rendering/GLStateCache.h"

namespace {

// The position in the list is the slot, so the length must stay equal to kBufferTargets, and that
// of the list below to kCapabilities.
constexpr GLenum kBufferTargetList[] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_UNIFORM_BUFFER,
                                        GL_PIXEL_UNPACK_BUFFER};
constexpr GLenum kCapabilityList[] = {GL_CULL_FACE, GL_DEPTH_TEST, GL_BLEND, GL_STENCIL_TEST, GL_SCISSOR_TEST,
                                      GL_POLYGON_OFFSET_FILL};

}  // namespace

int GLStateCache::BufferSlot(GLenum target) {
    for (int slot = 0; slot < kBufferTargets; ++slot) {
        if (kBufferTargetList[slot] == target) return slot;
    }
    return -1;
}

int GLStateCache::CapabilitySlot(GLenum capability) {
    for (int slot = 0; slot < kCapabilities; ++slot) {
        if (kCapabilityList[slot] == capability) return slot;
    }
    return -1;
}

void GLStateCache::Forget() {
    m_activeUnit = kUnknown;
    m_buffers.fill(kUnknown);
    m_capabilities.fill(kUnknown);
    m_cullFace = kUnknown;
    m_vertexArray = kUnknown;
}

void GLStateCache::ActiveTexture(GLenum unit) {
    if (m_activeUnit == static_cast<int64_t>(unit)) return;
    glActiveTexture(unit);
    m_activeUnit = unit;
    ++m_issued;
}

void GLStateCache::BindBuffer(GLenum target, GLuint buffer) {
    const int slot = BufferSlot(target);
    if (slot < 0) {
        // A target the cache does not track goes straight through.
        glBindBuffer(target, buffer);
        ++m_issued;
        return;
    }
    if (m_buffers[slot] == static_cast<int64_t>(buffer)) return;
    glBindBuffer(target, buffer);
    m_buffers[slot] = buffer;
    ++m_issued;
}

// The element slot is cleared even when the same vertex array is bound again. It is indexed
// without a check, so GL_ELEMENT_ARRAY_BUFFER has to stay in kBufferTargetList.
void GLStateCache::BindVertexArray(GLuint vertexArray) {
    if (m_vertexArray != static_cast<int64_t>(vertexArray)) {
        glBindVertexArray(vertexArray);
        m_vertexArray = vertexArray;
        ++m_issued;
    }
    // The element buffer is part of the vertex array's state; what it is now
    // is not known here.
    m_buffers[BufferSlot(GL_ELEMENT_ARRAY_BUFFER)] = kUnknown;
}

void GLStateCache::SetCapability(GLenum capability, bool on) {
    const int slot = CapabilitySlot(capability);
    const int wanted = on ? 1 : 0;
    // An untracked capability has slot -1 and is issued on every request.
    if (slot >= 0 && m_capabilities[slot] == wanted) return;
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
    if (slot >= 0) m_capabilities[slot] = wanted;
    ++m_issued;
}

void GLStateCache::CullFace(GLenum face) {
    if (m_cullFace == static_cast<int64_t>(face)) return;
    glCullFace(face);
    m_cullFace = face;
    ++m_issued;
}

void GLStateCache::BindTexture2D(GLenum unit, GLuint texture) {
    ActiveTexture(unit);
    // Texture names are not remembered, so this bind is issued every time and is not added to
    // m_issued.
    glBindTexture(GL_TEXTURE_2D, texture);
}
