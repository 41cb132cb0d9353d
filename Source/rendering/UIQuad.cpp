/*
 * Draws one textured rectangle straight from memory, and answers which image the rectangle stands
 * for. Draw turns and places the corners on the CPU in each call, so a change of position, size or
 * rotation shows in the next one. The path and name lookups prefer m_missingTexture to the loaded
 * texture.
 */
#include "rendering/UIQuad.h"

#include <GL/glew.h>

#include <cmath>

#include "rendering/DrawVariants.h"
#include "rendering/GLStateCache.h"
#include "rendering/ShaderProgram.h"
#include "rendering/Texture.h"

void UIQuad::Draw(const Matrix4& uiProjection, GLStateCache& cache) const {
    if (!m_visible || m_texture == nullptr || m_program == nullptr) return;
    const ShaderProgram& program = *m_program;
    program.Use();
    program.SetMatrix4(Uniform::ModelViewProjection, uiProjection);
    program.SetInt(Uniform::Texture, 0);
    program.SetFloat(Uniform::Alpha, m_alpha);
    cache.BindTexture2D(GL_TEXTURE0, m_texture->m_texture);

    const float halfWidth = m_width * 0.5f;
    const float halfHeight = m_height * 0.5f;
    const float angle = m_rotation * 3.14159265f / 180.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float corners[4][2] = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight},
                                 {-halfWidth, halfHeight}};
    const float texcoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    float vertices[16];
    // Each corner is turned about the centre, then moved by m_x and m_y. At 90 degrees, the corner
    // (-15, -25) of a 30 by 50 quad goes to (25, -15).
    for (int k = 0; k < 4; ++k) {
        vertices[4 * k + 0] = corners[k][0] * c - corners[k][1] * s + m_x;
        vertices[4 * k + 1] = corners[k][0] * s + corners[k][1] * c + m_y;
        vertices[4 * k + 2] = texcoords[k][0];
        vertices[4 * k + 3] = texcoords[k][1];
    }
    // With buffer 0 bound, the attribute pointers below are addresses in the local array, not
    // buffer offsets, so both bindings must come first.
    cache.BindVertexArray(0);
    cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, vertices);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, vertices + 2);
    drawvariants::Note();
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    // The pointers lead into this call's stack, so the attributes are switched off before it
    // returns.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glUseProgram(0);
}

std::string UIQuad::TexturePath() const {
    if (!m_missingTexture.empty()) return m_missingTexture;
    return m_texture != nullptr ? m_texture->m_path : std::string();
}

std::string UIQuad::TextureName() const {
    if (!m_missingTexture.empty()) return Texture::NameOf(m_missingTexture);
    return m_texture != nullptr ? m_texture->m_name : std::string();
}
