/*
 * Draws a model as one flat textured rectangle, sized and placed by its owner's scale and
 * position. SetTexture asks for the texture over the message bus, and Draw does nothing while
 * there is no texture, owner or program. The corners come from client memory, so Draw first
 * unbinds the vertex array and buffer, and it resets the texture and program afterwards.
 */
#include "rendering/QuadRenderable.h"

#include <GL/glew.h>

#include "engine/MessageBus.h"
#include "objects/Model.h"
#include "rendering/DrawVariants.h"
#include "rendering/Graphics.h"
#include "rendering/ShaderProgram.h"
#include "rendering/Texture.h"

namespace {

// Listed around the edge, as the triangle fan needs: it draws corners 0, 1, 2 and then 0, 2, 3.
// Both arrays must keep the same order.
const float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
const float kTexCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

}  // namespace

void QuadRenderable::SetTexture(const char* path) {
    auto query = MakeMessage<MsgGetTexture>();
    query.path = path;
    m_texturePath = path != nullptr ? path : "";
    EngineBus(*m_engine).Broadcast(query);
    m_texture = query.texture;
}

void QuadRenderable::Draw(float) {
    if (m_texture == nullptr || m_owner == nullptr) return;
    Graphics& graphics = *m_graphics;
    const ShaderProgram* program = graphics.FindProgram("background");
    if (program == nullptr) return;
    GLStateCache& cache = graphics.StateCache();
    cache.BindVertexArray(0);
    program->Use();
    const Vector4& p = m_owner->m_position;
    const Vector3& s = m_owner->m_scale;
    const Matrix4 modelView =
        graphics.ModelView().Top() * Matrix4::Translation(p.x, p.y, p.z) * Matrix4::Scaling(s.x, s.y, s.z);
    program->SetMatrix4(Uniform::ModelViewProjection, graphics.Projection() * modelView);
    program->SetMatrix4(Uniform::ModelView, modelView);
    program->SetFloat(Uniform::Near, graphics.Near());
    program->SetFloat(Uniform::Far, graphics.Far());
    program->SetInt(Uniform::Texture, 0);
    cache.BindTexture2D(GL_TEXTURE0, m_texture->m_texture);
    // With a buffer bound, the pointers below would be taken as offsets into it.
    cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
    drawvariants::Note();
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    cache.BindTexture2D(GL_TEXTURE0, 0);
    glUseProgram(0);
}
