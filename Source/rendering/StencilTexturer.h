#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Matrix4.h"
#include "engine/Vector3.h"
#include "rendering/TerrainVertex.h"

class Graphics;
struct ShaderProgram;
struct Texture;

// The filled, textured front face of a terrain polygon: the outline is
// triangulated by ear clipping, one vertex is uploaded per outline point with
// 16-bit indices, and the face is drawn with one texture set.
class StencilTexturer {
public:
    // 16-bit indices name at most this many points; a longer outline is
    // refused with a console line and the face draws nothing.
    static constexpr std::size_t kMaxPoints = 65536;

    explicit StencilTexturer(Graphics& graphics);
    ~StencilTexturer();
    StencilTexturer(const StencilTexturer&) = delete;
    StencilTexturer& operator=(const StencilTexturer&) = delete;

    // Rebuilds both buffers and the vertex array from the outline.
    void Build(const std::vector<Vector3>& outline);
    void Draw(const ShaderProgram& program, const Matrix4& modelView, const Matrix4& projection, float nearPlane,
              float farPlane);

    // The triangle indices of an outline in its own point order, whichever
    // way it winds; empty for an outline too long for 16-bit indices.
    static std::vector<uint16_t> TriangleIndices(const std::vector<Vector3>& outline);
    // The vertex of an outline point: constant normal (0, 0, 1), tangent
    // (1, 0, 0), bitangent (0, 1, 0), weights (1, 0, 0, 0), texture
    // coordinates from world units.
    static TerrainVertex FrontVertex(const Vector3& point);

    int32_t IndexCount() const { return m_indexCount; }
    int32_t VertexCount() const { return m_vertexCount; }

    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_vertexArray = 0;
    std::string m_textureName;
    Texture* m_diffuse = nullptr;
    Texture* m_specular = nullptr;
    Texture* m_normal = nullptr;
    Texture* m_emissive = nullptr;
    int32_t m_vertexCount = 0;
    int32_t m_indexCount = 0;
    float m_tileX = 1.0f;
    float m_tileY = 1.0f;

private:
    Graphics* m_graphics;
    Texture* m_defaultDiffuse = nullptr;
    Texture* m_defaultSpecular = nullptr;
    Texture* m_defaultEmissive = nullptr;
    Texture* m_defaultNormal = nullptr;
};
