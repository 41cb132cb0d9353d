/*
 * Runs a deferred rendering path on OpenGL: geometry goes into several colour targets, lights are
 * summed into an accumulation buffer, and bloom and fog are composed onto the default framebuffer.
 * Resize creates the targets and hull buffers, so it comes before any binding or drawing. In a
 * frame the geometry buffer and the shadow maps are filled first, then BindLightBuffer clears the
 * sum, DrawLight adds each light, DrawEmissivePass follows and PostProcess comes last. The
 * geometry and light framebuffers share one depth-stencil buffer, which lets the light hulls test
 * against the scene's depth. Each hull-drawn light expects a zero stencil and leaves it zero, and
 * m_emissiveLit keeps emission from being added twice.
 */
#include "rendering/DeferredShader.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Console.h"
#include "rendering/DrawVariants.h"
#include "rendering/GLCheck.h"
#include "rendering/GLStateCache.h"
#include "rendering/ShaderProgram.h"

namespace {

// The square root of two. DrawLight scales the cube by 0.7071 times the radius, so for a radius of
// 10 a corner lands at 1.4142 x 7.071 = 10 on each axis.
constexpr float kCorner = 1.4142135f;
constexpr float kLightVolumeCorners[8][3] = {
    {-kCorner, -kCorner, kCorner},  {kCorner, -kCorner, kCorner},  {kCorner, kCorner, kCorner},
    {-kCorner, kCorner, kCorner},   {-kCorner, -kCorner, -kCorner}, {kCorner, -kCorner, -kCorner},
    {kCorner, kCorner, -kCorner},   {-kCorner, kCorner, -kCorner}};
// These triangles run clockwise seen from outside, the reverse of the two hulls below. With back
// faces culled, the walls that face inwards are the ones drawn, so the cube still covers the
// screen when the camera is inside it.
constexpr GLubyte kLightVolumeIndices[36] = {3, 2, 1, 3, 1, 0, 4, 5, 6, 7, 4, 6, 1, 2, 6, 1, 6, 5,
                                             0, 4, 7, 0, 7, 3, 3, 7, 6, 3, 6, 2, 0, 1, 5, 0, 5, 4};

// Position (x, y) and texture coordinate (s, t); t runs opposite to y.
constexpr float kFullScreenQuad[16] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f,
                                       1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

constexpr const char* kSource = "DeferredShader";

// The point light's hull: a latitude-longitude sphere whose every face lies
// outside the unit sphere. A face's corners lie on a sphere of radius
// kSphereHullScale, and no point of a face is farther (in angle) from a corner
// than the face's diagonal, so its plane keeps at least cos(diagonal) times
// that radius from the centre: scaled by one over that, the hull holds the
// whole unit sphere.
constexpr int kSphereSlices = 32;
constexpr int kSphereStacks = 16;
constexpr float kPi = 3.14159265358979f;
// With 32 slices and 16 stacks both steps are 0.196 radians, the diagonal is 0.278 and its cosine
// 0.962, so the hull is about 1.04 times the unit sphere. Fewer slices or stacks make it grow.
const float kSphereHullScale =
    1.0f / std::cos(std::sqrt((2.0f * kPi / kSphereSlices) * (2.0f * kPi / kSphereSlices) +
                              (kPi / kSphereStacks) * (kPi / kSphereStacks)));
// The spot light's hull: a pyramid of this many sides, apex at the light,
// whose base polygon holds the cone's circle.
constexpr int kPyramidSides = 16;
// Wider cones than this are drawn with the sphere hull: a pyramid around
// them would outgrow it.
constexpr float kWidestPyramidTangent = 1.5f;

// Vertices (x, y, z) and outward-facing (counter-clockwise seen from
// outside) triangles of the unit sphere hull.
void BuildSphereHull(std::vector<float>& vertices, std::vector<GLushort>& indices) {
    vertices.clear();
    indices.clear();
    // Both loops include their end value. The last column repeats the positions of the first, so
    // the index code can use slice + 1 without wrapping at the seam. That makes 17 x 33 = 561
    // vertices, which GLushort indices can hold.
    for (int stack = 0; stack <= kSphereStacks; ++stack) {
        const float latitude = -0.5f * kPi + kPi * static_cast<float>(stack) / kSphereStacks;
        for (int slice = 0; slice <= kSphereSlices; ++slice) {
            const float longitude = 2.0f * kPi * static_cast<float>(slice) / kSphereSlices;
            vertices.push_back(kSphereHullScale * std::cos(latitude) * std::cos(longitude));
            vertices.push_back(kSphereHullScale * std::cos(latitude) * std::sin(longitude));
            vertices.push_back(kSphereHullScale * std::sin(latitude));
        }
    }
    const int row = kSphereSlices + 1;
    for (int stack = 0; stack < kSphereStacks; ++stack) {
        for (int slice = 0; slice < kSphereSlices; ++slice) {
            const auto a = static_cast<GLushort>(stack * row + slice);
            const auto b = static_cast<GLushort>(a + 1);
            const auto c = static_cast<GLushort>(a + row);
            const auto d = static_cast<GLushort>(c + 1);
            // a and b are the lower edge, c and d the upper one. At the poles one edge shrinks to
            // a point, so one of the two triangles there has no area and draws nothing.
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
}

// The unit pyramid: apex at the origin, base at z = -1 around a circle of
// radius 1, outward-facing triangles.
void BuildPyramidHull(std::vector<float>& vertices, std::vector<GLushort>& indices) {
    vertices.assign({0.0f, 0.0f, 0.0f});
    indices.clear();
    // A regular polygon's sides lie closer to the centre than its corners. Pushing the corners out
    // to 1 / cos(pi / 16) = 1.0196 makes the sides touch the unit circle from outside instead of
    // cutting into it.
    const float corner = 1.0f / std::cos(kPi / kPyramidSides);
    for (int side = 0; side < kPyramidSides; ++side) {
        const float angle = 2.0f * kPi * static_cast<float>(side) / kPyramidSides;
        vertices.insert(vertices.end(), {corner * std::cos(angle), corner * std::sin(angle), -1.0f});
    }
    for (int side = 0; side < kPyramidSides; ++side) {
        const auto here = static_cast<GLushort>(1 + side);
        // Vertex 0 is the apex, so the base starts at 1. The modulo joins the last side to the
        // first: for side 15, here is 16 and next is 1.
        const auto next = static_cast<GLushort>(1 + (side + 1) % kPyramidSides);
        indices.insert(indices.end(), {0, here, next});
    }
    // The base, seen from below (-z): clockwise in x, y.
    for (int side = 1; side + 1 < kPyramidSides; ++side) {
        // A fan around vertex 1 closes the base with 14 triangles. The hull has to be closed,
        // because the stencil counting in DrawLight needs a back face behind each front face.
        indices.insert(indices.end(), {1, static_cast<GLushort>(1 + side + 1), static_cast<GLushort>(1 + side)});
    }
}

// Builds the transform that takes the unit axes to x, y and z and the origin to the given point.
// The bottom row stays that of the identity, so the matrix is affine.
Matrix4 ColumnsMatrix(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& origin) {
    Matrix4 m = Matrix4::Identity();
    const Vector3 columns[4] = {x, y, z, origin};
    for (int column = 0; column < 4; ++column) {
        m(0, column) = columns[column].x;
        m(1, column) = columns[column].y;
        m(2, column) = columns[column].z;
    }
    return m;
}

// Resets the name to zero after deleting, as the two helpers below do, so Release can run
// repeatedly or before anything was created.
void DeleteTexture(GLuint& texture) {
    if (texture != 0) glDeleteTextures(1, &texture);
    texture = 0;
}
void DeleteFramebuffer(GLuint& framebuffer) {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
}
void DeleteRenderbuffer(GLuint& renderbuffer) {
    if (renderbuffer != 0) glDeleteRenderbuffers(1, &renderbuffer);
    renderbuffer = 0;
}

// The upload format that goes with an internal format; no pixels are given,
// so it only has to be a valid pair.
GLenum BaseFormatOf(GLenum internalFormat) {
    switch (internalFormat) {
        case GL_R16F:
        case GL_R32F:
        case GL_R8:
            return GL_RED;
        case GL_RGB16F:
        case GL_RGB32F:
        case GL_RGB8:
        case GL_RGB9_E5:
        case GL_R11F_G11F_B10F:
            return GL_RGB;
        default:
            return GL_RGBA;
    }
}

void ReportIncomplete(const char* name, GLenum status) {
    ConsoleLine("DeferredShader", "Render target %s is not complete (framebuffer status 0x%x)", name,
                static_cast<unsigned>(status));
    // Flushed at once, so the message is not left in the buffer if the program stops soon
    // afterwards.
    std::fflush(stdout);
}

}  // namespace

// Only the pointers are kept, so the programs must outlive their use here. m_volumeProgram is not
// among them; while it is null, DrawLight draws every light with the cube.
void DeferredShader::SetPrograms(const ShaderProgram* light, const ShaderProgram* bright,
                                 const ShaderProgram* blur, const ShaderProgram* results,
                                 const ShaderProgram* emissive) {
    m_lightProgram = light;
    m_brightProgram = bright;
    m_blurProgram = blur;
    m_resultsProgram = results;
    m_emissiveProgram = emissive;
}

void DeferredShader::CheckError(int line) { CheckGLError(line, kSource); }

// Tries the formats in order of preference on the currently bound framebuffer and returns the
// first that makes it complete, or 0 if none does. Completeness covers what is already attached
// too, so depth and earlier colour targets must be in place. The GL error queue must be empty on
// entry, since an older error would count against the first format.
GLenum DeferredShader::AttachColorTarget(GLenum attachment, GLuint& texture, int width, int height,
                                         std::initializer_list<GLenum> formats, GLint filter,
                                         const char* name) {
    GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
    for (GLenum format : formats) {
        DeleteTexture(texture);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, BaseFormatOf(format),
                     GL_FLOAT, nullptr);
        // A format the driver does not take at all is an error here, not a
        // fatal one: the next format is tried.
        const bool accepted = glGetError() == GL_NO_ERROR;
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (accepted && status == GL_FRAMEBUFFER_COMPLETE) return format;
        // Detaches the rejected texture before the next try deletes it. After the last format it
        // stays detached but its name is kept, so Release still frees it.
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
        // glGetError returns one error per call, so the queue is drained here; a leftover would
        // make the next format look rejected.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    ReportIncomplete(name, status);
    return 0;
}

// Rebuilds all targets and hull buffers from nothing, so texture and framebuffer names fetched
// earlier are no longer valid. The shadow maps take their size from m_shadowMapSize, not from the
// arguments, so a new shadow size takes effect with the next call.
void DeferredShader::Resize(int width, int height) {
    m_width = width;
    m_height = height;
    Release();

    // Geometry buffer.
    glGenFramebuffers(1, &m_gbufferFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_gbufferFramebuffer);
    glGenRenderbuffers(1, &m_gbufferDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_gbufferDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_gbufferDepth);
    CheckError(__LINE__);
    for (int k = 0; k < kGBufferTargets; ++k) {
        // Each target picks its format by itself, and m_gbufferFormat ends up holding the last
        // one's result. Nearest filtering keeps values of neighbouring surfaces from being mixed
        // when the light pass reads them.
        m_gbufferFormat = AttachColorTarget(GL_COLOR_ATTACHMENT0 + k, m_gbufferTextures[k], width, height,
                                            {GL_RGBA16F, GL_RGBA32F, GL_RGBA8}, GL_NEAREST, "geometry buffer");
    }
    CheckError(__LINE__);

    // Shadow maps.
    glGenFramebuffers(1, &m_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glGenRenderbuffers(1, &m_shadowDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_shadowDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_shadowMapSize, m_shadowMapSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_shadowDepth);
    for (int k = 0; k < kShadowMaps; ++k) {
        // The shadow maps are separate colour attachments that share one depth buffer, so they are
        // rendered one after another, each with its own clear in BindShadowTarget.
        m_shadowFormat = AttachColorTarget(GL_COLOR_ATTACHMENT0 + k, m_shadowTextures[k], m_shadowMapSize,
                                           m_shadowMapSize, {GL_R16F, GL_RGBA16F, GL_RGBA8}, GL_NEAREST,
                                           "shadow map");
    }
    CheckError(__LINE__);

    // Light accumulation, on the geometry buffer's depth.
    glGenFramebuffers(1, &m_lightFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_lightFramebuffer);
    // The same renderbuffer is attached to both framebuffers, so scene depth needs no copy and the
    // lights can use its stencil bits. Size and sample count have to match the light texture.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_gbufferDepth);
    m_lightFormat = AttachColorTarget(GL_COLOR_ATTACHMENT0, m_lightTexture, width, height,
                                      {GL_RGBA16F, GL_RGBA32F, GL_RGBA8}, GL_LINEAR, "light accumulation");
    CheckError(__LINE__);

    // Bloom levels, side by side in two atlases of one level row each.
    glGenFramebuffers(1, &m_bloomFramebufferA);
    glBindFramebuffer(GL_FRAMEBUFFER, m_bloomFramebufferA);
    m_bloomFormat = AttachColorTarget(GL_COLOR_ATTACHMENT0, m_bloomTextureA, kBloomAtlasWidth, kBloomSize,
                                      {GL_RGB16F, GL_RGBA16F, GL_RGBA8}, GL_LINEAR, "bloom");
    glGenFramebuffers(1, &m_bloomFramebufferB);
    glBindFramebuffer(GL_FRAMEBUFFER, m_bloomFramebufferB);
    // Atlas B takes the format that worked for A, since the blur passes images back and forth
    // between them. If A failed, GL_RGBA8 is tried.
    AttachColorTarget(GL_COLOR_ATTACHMENT0, m_bloomTextureB, kBloomAtlasWidth, kBloomSize,
                      {m_bloomFormat != 0 ? m_bloomFormat : GL_RGBA8}, GL_LINEAR, "bloom");

    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenBuffers(1, &m_lightVolumeBuffer);
    if (m_cache != nullptr) {
        m_cache->BindBuffer(GL_ARRAY_BUFFER, m_lightVolumeBuffer);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, m_lightVolumeBuffer);
    }
    glBufferData(GL_ARRAY_BUFFER, sizeof kLightVolumeCorners, kLightVolumeCorners, GL_STATIC_DRAW);
    std::vector<float> vertices;
    BuildSphereHull(vertices, m_sphereIndices);
    glGenBuffers(1, &m_sphereBuffer);
    // This bind and the pyramid's go past the cache, which was last told of m_lightVolumeBuffer.
    // The bind of zero at the end goes through the cache again, so both agree.
    glBindBuffer(GL_ARRAY_BUFFER, m_sphereBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    BuildPyramidHull(vertices, m_pyramidIndices);
    glGenBuffers(1, &m_pyramidBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_pyramidBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    if (m_cache != nullptr) {
        m_cache->BindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // A resize also resets these three to 1, so other values have to be set again after it.
    m_exposure = 1.0f;
    m_brightMax = 1.0f;
    m_bloomFactor = 1.0f;
    CheckError(__LINE__);
}

// Deletes through helpers that skip zero names, so it works on a partly built or already released
// object. It needs the GL context current. The index vectors stay, as BuildSphereHull and
// BuildPyramidHull clear them when they refill them.
void DeferredShader::Release() {
    for (GLuint& texture : m_gbufferTextures) DeleteTexture(texture);
    DeleteRenderbuffer(m_gbufferDepth);
    DeleteFramebuffer(m_gbufferFramebuffer);
    for (GLuint& texture : m_shadowTextures) DeleteTexture(texture);
    DeleteRenderbuffer(m_shadowDepth);
    DeleteFramebuffer(m_shadowFramebuffer);
    DeleteTexture(m_lightTexture);
    DeleteFramebuffer(m_lightFramebuffer);
    DeleteTexture(m_bloomTextureA);
    DeleteTexture(m_bloomTextureB);
    DeleteFramebuffer(m_bloomFramebufferA);
    DeleteFramebuffer(m_bloomFramebufferB);
    for (GLuint* buffer : {&m_sphereBuffer, &m_pyramidBuffer}) {
        if (*buffer != 0) glDeleteBuffers(1, buffer);
        *buffer = 0;
    }
    if (m_lightVolumeBuffer != 0) {
        glDeleteBuffers(1, &m_lightVolumeBuffer);
        // A deleted buffer unbinds itself; what the cache remembers must follow.
        if (m_cache != nullptr) m_cache->Forget();
    }
    m_lightVolumeBuffer = 0;
}

void DeferredShader::BindGBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_gbufferFramebuffer);
    // The choice of draw buffers belongs to the framebuffer and outlasts DrawToEmissiveOnly. It
    // must be all targets again before the clear, because glClear touches only the selected ones.
    DrawToAllGBufferTargets();
    glViewport(0, 0, m_width, m_height);
    // The stencil is the light pass's, which leaves it zero after each light.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void DeferredShader::DrawToAllGBufferTargets() {
    static constexpr GLenum kDrawBuffers[kGBufferTargets] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1,
                                                              GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3};
    glDrawBuffers(kGBufferTargets, kDrawBuffers);
}

// Leaves the other geometry targets untouched by the following draws. It acts on whatever
// framebuffer is bound, so call it after BindGBuffer and go back with DrawToAllGBufferTargets.
void DeferredShader::DrawToEmissiveOnly() {
    static constexpr GLenum kDrawBuffers[1] = {GL_COLOR_ATTACHMENT0};
    glDrawBuffers(1, kDrawBuffers);
}

// Selects one map as the only draw buffer, so the clear leaves the maps rendered before it alone.
// The shared depth is cleared as well, or casters from the previous map would hide those of this
// one.
void DeferredShader::BindShadowTarget(int index) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0 + index);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, m_shadowMapSize, m_shadowMapSize);
}

void DeferredShader::BindLightBuffer(bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_lightFramebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, m_width, m_height);
    if (clear) {
        // Colour only: the attached depth is the scene's, and the hulls are still to be tested
        // against it. With the sum empty, emission has to be added anew.
        glClear(GL_COLOR_BUFFER_BIT);
        m_emissiveLit = false;
    }
}

void DeferredShader::BindTexture(int unit, GLuint texture) {
    if (m_cache != nullptr) {
        m_cache->BindTexture2D(GL_TEXTURE0 + unit, texture);
    } else {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

// Inverts a symmetric perspective matrix in closed form, assuming a bottom row of (0, 0, -1, 0)
// and no off-centre terms. With near 1 and far 3, p(2, 2) is -2 and p(2, 3) is -3; a point at z =
// -3 has clip z = 3 and w = 3, and the inverse gives back z = -3 and w = 3 x (-1/3) + 3 x (2/3) =
// 1. A zero element gives zero instead of a division by zero.
Matrix4 DeferredShader::InverseProjection(const Matrix4& p) {
    Matrix4 inverse = Matrix4::Zero();
    inverse(0, 0) = p(0, 0) != 0.0f ? 1.0f / p(0, 0) : 0.0f;
    inverse(1, 1) = p(1, 1) != 0.0f ? 1.0f / p(1, 1) : 0.0f;
    inverse(2, 3) = -1.0f;
    inverse(3, 2) = p(2, 3) != 0.0f ? 1.0f / p(2, 3) : 0.0f;
    inverse(3, 3) = p(2, 3) != 0.0f ? p(2, 2) / p(2, 3) : 0.0f;
    return inverse;
}

void DeferredShader::UploadLight(const LightData& light, const Matrix4& modelView) {
    UploadLight(*m_lightProgram, light, modelView);
}

// Sets the light's uniforms on the given program, which must already be in use because glUniform
// writes to the current one. Direction and position are moved by modelView into camera space; the
// direction is only rotated, so the camera's position has no effect on it.
void DeferredShader::UploadLight(const ShaderProgram& program, const LightData& light, const Matrix4& modelView) {
    auto set3 = [&program](const char* name, const Vector3& v) {
        glUniform3f(program.FindLocation(name), v.x, v.y, v.z);
    };
    auto set1 = [&program](const char* name, float value) { glUniform1f(program.FindLocation(name), value); };
    set3("u_light.m_ambient_color", light.ambient);
    set3("u_light.m_specular_color", light.specular);
    set3("u_light.m_diffuse_color", light.diffuse);
    // A zero direction stays zero instead of turning into NaNs.
    set3("u_light.m_direction", modelView.RotateVector(light.direction.Normalized()));
    set3("u_light.m_position", modelView.TransformPoint(light.position));
    glUniform1i(program.FindLocation("u_light.m_type"), light.type);
    set1("u_light.m_inner_angle", light.innerAngle);
    set1("u_light.m_outer_angle", light.outerAngle);
    set1("u_light.m_constant_att", light.constantAtt);
    set1("u_light.m_linear_att", light.linearAtt);
    set1("u_light.m_quadratic_att", light.quadraticAtt);
    set1("u_light.m_radius", light.radius);
    glUniform1i(program.FindLocation("u_light.m_shadow_caster"), light.shadowCaster == 1 ? 1 : 0);
}

// Makes the program current and gives it everything a light needs: light, matrices, geometry
// targets and shadow maps. cameraToWorld must be the inverse of modelView, or points rebuilt from
// the geometry buffer would not line up with the light. DrawLight and DrawLightReach both go
// through here and afterwards change only what differs.
void DeferredShader::PrepareLightProgram(const ShaderProgram& program, const Matrix4& lightProjection,
                                         const Matrix4& lightView, const LightData& light, const Matrix4& modelView,
                                         const Matrix4& cameraToWorld, const Matrix4& projection, float nearPlane,
                                         float farPlane) {
    const bool directional = light.type == LightData::Directional;
    program.Use();
    UploadLight(program, light, modelView);

    // A directional light gets the bare projection: the cube then sits around the eye in camera
    // space, and each view ray meets one of its walls. Other lights get the hull's full transform
    // from its unit shape to clip space.
    program.SetMatrix4(Uniform::Projection, directional ? projection : projection * modelView * VolumeModel(light));
    // Takes a camera-space point to the world and from there into the light's clip space, where
    // the shadow maps are looked up. Read right to left; the order cannot be changed.
    program.SetMatrix4(Uniform::InverseViewLightProjection, lightProjection * lightView * cameraToWorld);
    program.SetMatrix4(Uniform::InverseViewLight, lightView * cameraToWorld);
    program.SetMatrix4(Uniform::InverseCamera, cameraToWorld);
    program.SetFloat(Uniform::Radius, directional ? 100.0f : light.radius);
    program.SetVector3(Uniform::Position, directional ? Vector3(0.0f, 0.0f, 0.0f) : light.position);
    program.SetMatrix4(Uniform::InverseProjection, InverseProjection(projection));

    for (int k = 0; k < kGBufferTargets; ++k) BindTexture(k, m_gbufferTextures[k]);
    // Shadow maps take the texture units right after the geometry targets. The sampler uniforms
    // below use the same offset, so the two must change together.
    for (int k = 0; k < kShadowMaps; ++k) BindTexture(kGBufferTargets + k, m_shadowTextures[k]);
    program.SetInt(Uniform::Emissive, 0);
    program.SetInt(Uniform::NormalMap, 1);
    program.SetInt(Uniform::Diffuse, 2);
    program.SetInt(Uniform::Specular, 3);
    for (int k = 0; k < kShadowMaps; ++k) {
        program.SetInt(static_cast<Uniform>(static_cast<int>(Uniform::ShadowMaps0) + k), kGBufferTargets + k);
    }
    program.SetFloat(Uniform::Near, nearPlane);
    program.SetFloat(Uniform::Far, farPlane);
    // Uniforms keep their value between uses of a program, so this clears what a directional light
    // may have set. DrawLight therefore sets it to 1 only after this call.
    glUniform1i(program.FindLocation("u_add_emissive"), 0);
}

void DeferredShader::FinishLightProgram() {
    // Unbinds the target textures, so none is still bound for sampling when it is next rendered
    // into.
    for (int k = kGBufferTargets + kShadowMaps - 1; k >= 0; --k) BindTexture(k, 0);
    glUseProgram(0);
    CheckError(__LINE__);
}

// Draws the cube with whatever program and state are current. Unlike BindTexture it has no path
// without a cache, so m_cache must be set; the same holds for DrawHull and DrawFullScreenQuad.
void DeferredShader::DrawCube() {
    m_cache->BindBuffer(GL_ARRAY_BUFFER, m_lightVolumeBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The indices come from client memory.
    m_cache->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    drawvariants::Note();
    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, kLightVolumeIndices);
    glDisableVertexAttribArray(0);
    m_cache->BindBuffer(GL_ARRAY_BUFFER, 0);
}

DeferredShader::Volume DeferredShader::VolumeOf(const LightData& light) {
    if (light.type == LightData::Directional) return Volume::Screen;
    if (light.type == LightData::Spot) {
        const float tangent = std::tan(light.outerAngle);
        // The limit of 1.5 radians stays below a right angle, beyond which the tangent turns
        // negative: at 2 radians it is about -2.19 and would pass the tangent test. Together the
        // tests admit outer angles up to about 0.98 radians. Wider cones, and spots without a
        // usable direction, use the sphere.
        const bool narrow = light.outerAngle > 0.0f && light.outerAngle < 1.5f && tangent <= kWidestPyramidTangent;
        if (narrow && light.direction.Length() > 1e-6f) return Volume::Pyramid;
    }
    return Volume::Sphere;
}

Matrix4 DeferredShader::VolumeModel(const LightData& light) {
    const float radius = light.radius;
    switch (VolumeOf(light)) {
        case Volume::Pyramid: {
            // The unit pyramid's -z along the light, its base at the radius
            // and wide enough for the outer cone there: every point the spot
            // reaches lies within its radius and its cone, so along the axis
            // it is no farther than the radius.
            const Vector3 along = light.direction.Normalized();
            const Vector3 side = along.Perpendicular().Normalized();
            // This order of the cross product keeps the axes right-handed: a light along -z with
            // side +x gives up +y. A mirrored matrix would swap front and back faces and break the
            // stencil marking.
            const Vector3 up = side.Cross(along);
            const float width = radius * std::tan(light.outerAngle);
            return ColumnsMatrix(side * width, up * width, along * -radius, light.position);
        }
        case Volume::Sphere:
            return Matrix4::TranslationOf(light.position) * Matrix4::Scaling(radius, radius, radius);
        case Volume::Screen:
        default:
            return Matrix4::Identity();
    }
}

// Distance from the light to the hull's farthest corner. For a spot with tangent 1 and radius 10
// the corner lies 10 along and 10.196 across, so the reach is about 14.28. DrawLight compares the
// camera's distance with it.
float DeferredShader::HullReach(const LightData& light) {
    switch (VolumeOf(light)) {
        case Volume::Pyramid: {
            const float corner = std::tan(light.outerAngle) / std::cos(kPi / kPyramidSides);
            return light.radius * std::sqrt(1.0f + corner * corner);
        }
        case Volume::Sphere:
            return light.radius * kSphereHullScale;
        case Volume::Screen:
        default:
            return 0.0f;
    }
}

void DeferredShader::DrawHull(GLuint buffer, const std::vector<GLushort>& indices) {
    m_cache->BindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // With no element buffer bound, GL takes the last argument of glDrawElements as a pointer to
    // client memory; otherwise it would be read as an offset into that buffer.
    m_cache->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    drawvariants::Note();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
    glDisableVertexAttribArray(0);
    m_cache->BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Adds one light to the bound light buffer. Directional lights, and all lights without a volume
// program, are drawn with the cube in a single pass. Others take two passes over their hull: the
// first marks in the stencil the pixels whose surface lies inside, the second shades those. Depth
// writes are left as the caller set them and must be off, or the hull would overwrite the scene's
// depth. The first pass also relies on the depth function being GL_LEQUAL, which the end of this
// method restores.
void DeferredShader::DrawLight(const Matrix4& lightProjection, const Matrix4& lightView, const LightData& light,
                               const Matrix4& modelView, const Matrix4& cameraToWorld, const Matrix4& projection,
                               float nearPlane, float farPlane) {
    const Volume volume = m_volumeProgram != nullptr ? VolumeOf(light) : Volume::Screen;
    if (volume == Volume::Screen || light.type == LightData::Directional) {
        PrepareLightProgram(*m_lightProgram, lightProjection, lightView, light, modelView, cameraToWorld,
                            projection, nearPlane, farPlane);
        // Only the first directional light after a clear carries the emission; a second one would
        // add it again. The flag also makes DrawEmissivePass return at once.
        if (light.type == LightData::Directional && !m_emissiveLit) {
            // It shades every pixel of the screen: the emissive pass's sum
            // goes with it.
            glUniform1i(m_lightProgram->FindLocation("u_add_emissive"), 1);
            m_emissiveLit = true;
        }
        if (light.type != LightData::Directional) {
            // The cube's corners at +-sqrt(2) scaled to +-radius: the smallest
            // cube around the light's sphere.
            const float half = light.radius * 0.70710678f;
            // Replaces the matrix from PrepareLightProgram, which fits the unit hulls and not this
            // larger cube.
            m_lightProgram->SetMatrix4(Uniform::Projection, projection * modelView *
                                                                Matrix4::TranslationOf(light.position) *
                                                                Matrix4::Scaling(half, half, half));
        }
        // When a query is set, it counts the samples the light program passes. The marking pass
        // stays outside it.
        if (m_shadeQuery != 0) glBeginQuery(GL_SAMPLES_PASSED, m_shadeQuery);
        DrawCube();
        if (m_shadeQuery != 0) glEndQuery(GL_SAMPLES_PASSED);
        FinishLightProgram();
        return;
    }
    const GLuint buffer = volume == Volume::Pyramid ? m_pyramidBuffer : m_sphereBuffer;
    const std::vector<GLushort>& indices = volume == Volume::Pyramid ? m_pyramidIndices : m_sphereIndices;

    // Seen from outside, a pixel's surface lies inside the convex hull when
    // the hull's front face there is before it and its back face behind it.
    // From inside, or with the near plane cutting the hull, there may be no
    // front face: then back faces behind the surface count up and front
    // faces behind it count down (depth-fail counting). Depth is clamped, not
    // clipped, so no face is lost to the near or far plane.
    const float reach = HullReach(light);
    const float cameraDistance = modelView.TransformPoint(light.position).Length();
    // The reach is treated as a sphere around the light, so a camera beside a narrow pyramid may
    // count as inside; that costs only the more general method. The margin of two near distances
    // keeps the near plane, whose corners are farther from the eye than its centre, from cutting
    // the hull.
    const bool outside = cameraDistance > reach + 2.0f * nearPlane;
    const ShaderProgram& marker = *m_volumeProgram;
    marker.Use();
    marker.SetMatrix4(Uniform::ModelViewProjection, projection * modelView * VolumeModel(light));
    glEnable(GL_DEPTH_CLAMP);
    m_cache->Enable(GL_STENCIL_TEST);
    m_cache->Enable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (outside) {
        // 1. Mark where the front face is before the surface.
        m_cache->Enable(GL_CULL_FACE);
        m_cache->CullFace(GL_BACK);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        // 1. Count the faces behind the surface.
        m_cache->Disable(GL_CULL_FACE);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        glStencilOpSeparate(GL_BACK, GL_KEEP, GL_INCR_WRAP, GL_KEEP);
        // A surface inside the hull has only the back face behind it and ends at 1; one before the
        // hull has both behind it and ends at 0; one beyond it has none. The wrapping operations
        // matter because the front face may come first: 0 goes to 255 and back to 0, where
        // clamping would end at 1.
        glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_DECR_WRAP, GL_KEEP);
    }
    DrawHull(buffer, indices);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // 2. Shade the marked pixels once each through the hull's back faces,
    // setting every mark back to zero for the next light. From outside, the
    // back face must also lie behind the surface.
    m_cache->Enable(GL_CULL_FACE);
    m_cache->CullFace(GL_FRONT);
    if (outside) {
        glDepthFunc(GL_GEQUAL);
        glStencilFunc(GL_EQUAL, 1, 0xFF);
        // The mark is cleared whether the depth test passes or fails. A marked pixel whose surface
        // lies beyond the hull is not shaded, but its mark must not reach the next light.
        glStencilOp(GL_KEEP, GL_ZERO, GL_ZERO);
    } else {
        m_cache->Disable(GL_DEPTH_TEST);
        glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
        // The count alone decides here. With the depth test off it counts as passed, so the last
        // operation applies and zeroes each shaded pixel. A convex hull has one back face per
        // pixel, so none is shaded twice.
        glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    }
    PrepareLightProgram(*m_lightProgram, lightProjection, lightView, light, modelView, cameraToWorld, projection,
                        nearPlane, farPlane);
    if (m_shadeQuery != 0) glBeginQuery(GL_SAMPLES_PASSED, m_shadeQuery);
    DrawHull(buffer, indices);
    if (m_shadeQuery != 0) glEndQuery(GL_SAMPLES_PASSED);
    FinishLightProgram();

    // Returns to the state the next light starts from: GL_LEQUAL, back faces culled, depth and
    // stencil tests off. Culling itself stays enabled.
    glDepthFunc(GL_LEQUAL);
    m_cache->Disable(GL_DEPTH_TEST);
    m_cache->CullFace(GL_BACK);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    m_cache->Disable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_CLAMP);
}

// Runs another program over a light's area with the inputs DrawLight would give it, but with
// colour writes off, so the light sum does not change. It keeps the hull's matrix and draws the
// cube through it; at 1.414 the cube encloses both the unit sphere hull (1.04) and the unit
// pyramid (1.02).
void DeferredShader::DrawLightReach(const ShaderProgram& reach, const Matrix4& lightProjection,
                                    const Matrix4& lightView, const LightData& light, const Matrix4& modelView,
                                    const Matrix4& cameraToWorld, const Matrix4& projection, float nearPlane,
                                    float farPlane) {
    PrepareLightProgram(reach, lightProjection, lightView, light, modelView, cameraToWorld, projection, nearPlane,
                        farPlane);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawCube();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    FinishLightProgram();
}

// Fills the current viewport, so callers choose the area through glViewport. The program must be
// in use. Vertices come from client memory, hence the unbound array buffer: 16 bytes per vertex,
// with the texture coordinates two floats in.
void DeferredShader::DrawFullScreenQuad(const ShaderProgram& program) {
    program.SetMatrix4(Uniform::ModelViewProjection, Matrix4::Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
    m_cache->BindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, kFullScreenQuad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, kFullScreenQuad + 2);
    drawvariants::Note();
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
}

// Covers the case where no directional light has carried the emission. It belongs after the
// lights: a directional light drawn later would add emission again, and depth writes are on when
// this returns.
void DeferredShader::DrawEmissivePass() {
    if (m_emissiveLit) return;
    const ShaderProgram& program = *m_emissiveProgram;
    program.Use();
    m_cache->Disable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Units 0 and 1 here differ from the light program's layout, where target 3 sits on unit 3;
    // the samplers are set to match.
    BindTexture(0, m_gbufferTextures[0]);
    BindTexture(1, m_gbufferTextures[3]);
    program.SetInt(Uniform::Emissive, 0);
    program.SetInt(Uniform::Specular, 1);
    DrawFullScreenQuad(program);
    BindTexture(1, 0);
    BindTexture(0, 0);
    glDepthMask(GL_TRUE);
    m_cache->Enable(GL_DEPTH_TEST);
    glUseProgram(0);
    CheckError(__LINE__);
}

// Binds and counts. BrightPass resets the count, so a complete PostProcess ends at four: one for
// the bright pass, two for the blur and one for the composition.
void DeferredShader::BindPostTarget(GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ++m_postTargetSwitches;
}

// Each level starts where the previous one ends and is half its size, all at y = 0. If kBloomSize
// were 256, level 2 would start at 256 + 128 = 384 and be 64 wide.
DeferredShader::BloomRect DeferredShader::BloomLevelRect(int level) {
    BloomRect rect{0, 0, kBloomSize};
    for (int k = 0; k < level; ++k) {
        rect.x += rect.size;
        rect.size /= 2;
    }
    return rect;
}

void DeferredShader::SetBloomRect(const ShaderProgram& program, int level) {
    const BloomRect rect = BloomLevelRect(level);
    glUniform4f(program.FindLocation("u_level_rect"), static_cast<float>(rect.x), static_cast<float>(rect.y),
                static_cast<float>(rect.size), static_cast<float>(rect.size));
}

// Draws the whole light buffer into each level's rectangle, so smaller levels hold smaller copies
// of the same picture. It leaves its result in atlas A, where BlurPass starts.
void DeferredShader::BrightPass() {
    m_postTargetSwitches = 0;
    const ShaderProgram& program = *m_brightProgram;
    program.Use();
    BindTexture(0, m_lightTexture);
    program.SetInt(Uniform::Texture, 0);
    CheckError(__LINE__);
    // Every level into the one atlas: one target for the whole pass.
    BindPostTarget(m_bloomFramebufferA);
    glViewport(0, 0, kBloomAtlasWidth, kBloomSize);
    // Clears the full atlas, including the space above the smaller levels that no quad covers.
    glClear(GL_COLOR_BUFFER_BIT);
    for (int level = 0; level < kBloomLevels; ++level) {
        const BloomRect rect = BloomLevelRect(level);
        glViewport(rect.x, rect.y, rect.size, rect.size);
        DrawFullScreenQuad(program);
    }
    CheckError(__LINE__);
}

// Blurs in two one-dimensional steps. After the second the result is back in atlas A, which
// Compose reads; an odd number of steps would leave it in B.
void DeferredShader::BlurPass() {
    const ShaderProgram& program = *m_blurProgram;
    program.Use();
    program.SetInt(Uniform::Texture, 0);
    // Across, from atlas A into atlas B; then down, from B back into A. Each
    // level reads only its own rectangle, so the levels never bleed together.
    const struct {
        GLuint target;
        GLuint source;
        float dx;
        float dy;
    } directions[2] = {{m_bloomFramebufferB, m_bloomTextureA, 1.0f, 0.0f},
                       {m_bloomFramebufferA, m_bloomTextureB, 0.0f, 1.0f}};
    for (const auto& direction : directions) {
        BindPostTarget(direction.target);
        glViewport(0, 0, kBloomAtlasWidth, kBloomSize);
        glClear(GL_COLOR_BUFFER_BIT);
        BindTexture(0, direction.source);
        for (int level = 0; level < kBloomLevels; ++level) {
            const BloomRect rect = BloomLevelRect(level);
            glViewport(rect.x, rect.y, rect.size, rect.size);
            SetBloomRect(program, level);
            // One pixel as a fraction of the level, not of the atlas: 1/64 for a level 64 pixels
            // wide. The rectangle from SetBloomRect gives the level's place in the atlas.
            const float texel = 1.0f / static_cast<float>(rect.size);
            program.SetVector2(Uniform::TextureOffset, direction.dx * texel, direction.dy * texel);
            DrawFullScreenQuad(program);
        }
    }
    CheckError(__LINE__);
}

// Combines the light buffer with the blurred levels and the fog settings on the default
// framebuffer. BlurPass must have run, and geometry target 3 must still hold this frame's data.
void DeferredShader::Compose(const Vector3& fogColor, float fogFar, float fogCap) {
    BindPostTarget(0);
    glViewport(0, 0, m_width, m_height);

    const ShaderProgram& program = *m_resultsProgram;
    program.Use();
    BindTexture(0, m_bloomTextureA);
    program.SetInt(Uniform::Bloom, 0);
    float rects[kBloomLevels][4];
    for (int level = 0; level < kBloomLevels; ++level) {
        const BloomRect rect = BloomLevelRect(level);
        rects[level][0] = static_cast<float>(rect.x);
        rects[level][1] = static_cast<float>(rect.y);
        rects[level][2] = static_cast<float>(rect.size);
        rects[level][3] = static_cast<float>(rect.size);
    }
    // The rows lie one after another in memory, so the whole array goes up in one call. The
    // rectangles are in pixels, as in SetBloomRect.
    glUniform4fv(program.FindLocation("u_bloom_rects"), kBloomLevels, &rects[0][0]);
    BindTexture(4, m_lightTexture);
    program.SetInt(Uniform::Scene, 4);
    BindTexture(5, m_gbufferTextures[3]);
    program.SetInt(Uniform::Specular, 5);
    program.SetFloat(Uniform::Exposure, m_exposure);
    program.SetFloat(Uniform::BrightMax, m_brightMax);
    program.SetFloat(Uniform::BloomFactor, m_bloomFactor);
    program.SetVector3(Uniform::FogColor, fogColor);
    program.SetFloat(Uniform::FogFar, fogFar);
    program.SetFloat(Uniform::FogCap, fogCap);
    DrawFullScreenQuad(program);
    for (int unit = 5; unit >= 0; --unit) BindTexture(unit, 0);
    glUseProgram(0);
    CheckError(__LINE__);
}

// Runs the three steps in the order their data needs: bright parts into atlas A, blur through B
// and back, then the final picture. Depth testing and depth writes are on afterwards, whatever
// they were before, and the default framebuffer stays bound.
void DeferredShader::PostProcess(const Vector3& fogColor, float fogFar, float fogCap) {
    // Screen passes cover whole targets: depth plays no part in them.
    m_cache->Disable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    BrightPass();
    BlurPass();
    Compose(fogColor, fogFar, fogCap);
    glDepthMask(GL_TRUE);
    m_cache->Enable(GL_DEPTH_TEST);
}
