/*
 * Turns a terrain outline into an indexed triangle mesh on the GPU and draws it with one set of
 * four textures. Build computes indices and vertices on the CPU, replaces both buffers and records
 * the attribute layout in the vertex array; Draw then needs only that array and the index count.
 * Outline order ties the two together, since index k refers to the vertex made from outline point
 * k. Most bindings go through the Graphics state cache, which must therefore outlive this object.
 */
#include "rendering/StencilTexturer.h"

#include <numeric>

#include "engine/Console.h"
#include "rendering/DrawVariants.h"
#include "rendering/GLCheck.h"
#include "rendering/Graphics.h"
#include "rendering/ShaderProgram.h"
#include "rendering/Texture.h"
#include "rendering/Triangulation.h"

namespace {

constexpr const char* kSource = "StencilTexturer";

}  // namespace

StencilTexturer::StencilTexturer(Graphics& graphics)
    : m_graphics(&graphics) {}

StencilTexturer::~StencilTexturer() {
    // Build creates the vertex array before either buffer, so zero here means that no GL object
    // exists and no context is needed.
    if (m_vertexArray == 0) return;
    GLStateCache& cache = m_graphics->StateCache();
    // Unbinding through the cache before the deletes keeps it from holding names that GL has
    // released and may hand out again.
    cache.BindVertexArray(0);
    cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteVertexArrays(1, &m_vertexArray);
    if (m_vertexBuffer != 0) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer != 0) glDeleteBuffers(1, &m_indexBuffer);
}

TerrainVertex StencilTexturer::FrontVertex(const Vector3& point) {
    // Texture coordinates depend on position alone: a point whose x equals kTerrainTextureUnits
    // gets u = 1, so the texture keeps its scale whatever the outline's size.
    return TerrainVertex{{point.x, point.y, point.z},
                         {0.0f, 0.0f, 1.0f},
                         {point.x / kTerrainTextureUnits, point.y / kTerrainTextureUnits},
                         {1.0f, 0.0f, 0.0f},
                         {0.0f, 1.0f, 0.0f},
                         {1.0f, 0.0f, 0.0f, 0.0f}};
}

std::vector<uint16_t> StencilTexturer::TriangleIndices(const std::vector<Vector3>& outline) {
    const std::size_t n = outline.size();
    std::vector<uint16_t> indices;
    // Exactly kMaxPoints is still accepted, because the highest index is then 65535, the largest a
    // uint16_t holds.
    if (n > kMaxPoints) return indices;
    // A clockwise outline is triangulated reversed; its indices then count
    // from the end and are turned back into the outline's own order.
    const bool reversed = SignedAreaSum(outline) < 0.0f;
    std::vector<Vector3> points = MakeCounterClockwise(outline);
    std::vector<uint32_t> remaining(n);
    std::iota(remaining.begin(), remaining.end(), 0u);
    std::vector<uint32_t> triangles;
    Triangulate(remaining, triangles, points);
    indices.reserve(triangles.size());
    for (uint32_t k : triangles) {
        // With 5 points in a reversed outline, index 0 becomes 4 and index 1 becomes 3. Each index
        // still names the same position in space, so the triangles keep the winding that
        // Triangulate gave them.
        indices.push_back(static_cast<uint16_t>(reversed ? n - 1 - k : k));
    }
    return indices;
}

void StencilTexturer::Build(const std::vector<Vector3>& outline) {
    GLStateCache& cache = m_graphics->StateCache();
    // There is no early return: the build goes on with empty data, so a face built earlier is
    // replaced and Draw finds an index count of 0.
    if (outline.size() > kMaxPoints) {
        ConsoleLine("StencilTexturer",
                    "A terrain outline of %zu points is longer than %zu; its front face is not drawn.", outline.size(),
                    kMaxPoints);
    }
    std::vector<uint16_t> indices = TriangleIndices(outline);
    std::vector<TerrainVertex> vertices;
    if (outline.size() <= kMaxPoints) {
        vertices.reserve(outline.size());
        for (const Vector3& point : outline) vertices.push_back(FrontVertex(point));
    }

    // Made on the first build, so a face that is never built needs no context.
    if (m_vertexArray == 0) glGenVertexArrays(1, &m_vertexArray);
    // The diffuse pointer stands for all four defaults, which are fetched together; Draw tests the
    // same pointer.
    if (m_defaultDiffuse == nullptr) {
        m_defaultDiffuse = m_graphics->GetTexture(Graphics::kWhiteTexture);
        m_defaultSpecular = m_graphics->GetTexture(Graphics::kWhiteTexture);
        m_defaultEmissive = m_graphics->GetTexture(Graphics::kBlackTexture);
        m_defaultNormal = m_graphics->GetTexture(Graphics::kNormalTexture);
    }
    cache.BindVertexArray(0);
    if (m_vertexBuffer != 0) {
        cache.BindBuffer(GL_ARRAY_BUFFER, 0);
        glDeleteBuffers(1, &m_vertexBuffer);
    }
    glGenBuffers(1, &m_vertexBuffer);
    m_vertexCount = static_cast<int32_t>(vertices.size());
    CheckGLError(__LINE__, kSource);

    cache.BindVertexArray(m_vertexArray);
    cache.BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TerrainVertex)),
                 vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
    // Deleted while its own vertex array is bound, so GL also drops it from that array before the
    // new buffer is attached.
    if (m_indexBuffer != 0) glDeleteBuffers(1, &m_indexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    // The element binding belongs to the vertex array bound above.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
    m_indexCount = static_cast<int32_t>(indices.size());
    CheckGLError(__LINE__, kSource);

    const GLsizei stride = sizeof(TerrainVertex);
    // Component counts in the field order of TerrainVertex: position, normal, texture coordinates,
    // tangent, bitangent, weights. Offsets are running sums, so with 4-byte floats the texture
    // coordinates start at (3 + 3) * 4 = 24 and the weights at 56. A change to the struct must be
    // repeated here.
    const int sizes[6] = {3, 3, 2, 3, 3, 4};
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < 6; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += sizeof(float) * static_cast<std::size_t>(sizes[attribute]);
    }
    // The vertex array is released first so that later element buffer bindings do not land in it.
    cache.BindVertexArray(0);
    cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    CheckGLError(__LINE__, kSource);
}

void StencilTexturer::Draw(const ShaderProgram& program, const Matrix4& modelView, const Matrix4& projection,
                           float nearPlane, float farPlane) {
    // Covers a face that was never built as well as one whose outline gave no triangles.
    if (m_indexCount == 0 || m_defaultDiffuse == nullptr) return;
    GLStateCache& cache = m_graphics->StateCache();
    program.Use();
    program.SetMatrix4(Uniform::ModelViewProjection, projection * modelView);
    program.SetMatrix4(Uniform::ModelView, modelView);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling: where
    // x is stretched by 2, a normal's x is halved.
    program.SetMatrix3(Uniform::NormalMatrix, modelView.UpperLeft().Inverse().Transposed());
    program.SetFloat(Uniform::Near, nearPlane);
    program.SetFloat(Uniform::Far, farPlane);
    // These unit numbers must match the texture bindings below: 0 diffuse, 1 specular, 2 normal, 3
    // emissive.
    program.SetInt(Uniform::Texture, 0);
    program.SetInt(Uniform::Specular, 1);
    program.SetInt(Uniform::NormalMap, 2);
    program.SetInt(Uniform::Emissive, 3);
    program.SetFloat(Uniform::XTile, m_tileX);
    program.SetFloat(Uniform::YTile, m_tileY);
    // The front face shows one set; the other sets' samplers get the defaults
    // so no stale texture of an earlier draw is sampled.
    const Uniform others[12] = {Uniform::Texture1, Uniform::Specular1, Uniform::NormalMap1, Uniform::Emissive1,
                                Uniform::Texture2, Uniform::Specular2, Uniform::NormalMap2, Uniform::Emissive2,
                                Uniform::Texture3, Uniform::Specular3, Uniform::NormalMap3, Uniform::Emissive3};
    // The list repeats the order of units 0 to 3, so k % 4 picks the matching kind: Specular2 is
    // at k = 5 and gets unit 1. The other sets thus read whatever the first set binds there.
    for (int k = 0; k < 12; ++k) program.SetInt(others[k], k % 4);
    // Each slot falls back on its own, so a face may have a diffuse texture and still use the
    // default normal map.
    cache.BindTexture2D(GL_TEXTURE0, (m_diffuse != nullptr ? m_diffuse : m_defaultDiffuse)->m_texture);
    cache.BindTexture2D(GL_TEXTURE1, (m_specular != nullptr ? m_specular : m_defaultSpecular)->m_texture);
    cache.BindTexture2D(GL_TEXTURE2, (m_normal != nullptr ? m_normal : m_defaultNormal)->m_texture);
    cache.BindTexture2D(GL_TEXTURE3, (m_emissive != nullptr ? m_emissive : m_defaultEmissive)->m_texture);
    cache.BindVertexArray(m_vertexArray);
    drawvariants::Note();
    // The null pointer is an offset of 0 into the index buffer held by the vertex array, and
    // GL_UNSIGNED_SHORT has to match its uint16_t elements.
    glDrawElements(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_SHORT, nullptr);
    cache.BindVertexArray(0);
    // The last texture went to unit 3, so unit 0 is made active again for the code that follows.
    cache.ActiveTexture(GL_TEXTURE0);
}
