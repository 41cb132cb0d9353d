#include "rendering/DeferredShader.h"

#include <cmath>
#include <cstdio>

#include "rendering/GLCheck.h"
#include "rendering/GLStateCache.h"
#include "rendering/ShaderProgram.h"

namespace {

constexpr float kCorner = 1.4142135f;
constexpr float kLightVolumeCorners[8][3] = {
    {-kCorner, -kCorner, kCorner},  {kCorner, -kCorner, kCorner},  {kCorner, kCorner, kCorner},
    {-kCorner, kCorner, kCorner},   {-kCorner, -kCorner, -kCorner}, {kCorner, -kCorner, -kCorner},
    {kCorner, kCorner, -kCorner},   {-kCorner, kCorner, -kCorner}};
constexpr GLubyte kLightVolumeIndices[36] = {3, 2, 1, 3, 1, 0, 4, 5, 6, 7, 4, 6, 1, 2, 6, 1, 6, 5,
                                             0, 4, 7, 0, 7, 3, 3, 7, 6, 3, 6, 2, 0, 1, 5, 0, 5, 4};

// Position (x, y) and texture coordinate (s, t); t runs opposite to y.
constexpr float kFullScreenQuad[16] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f,
                                       1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

constexpr const char* kSource = "DeferredShader";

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
    std::printf("Render target %s is not complete (framebuffer status 0x%x)\n", name,
                static_cast<unsigned>(status));
    std::fflush(stdout);
}

}  // namespace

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
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    ReportIncomplete(name, status);
    return 0;
}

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
        m_shadowFormat = AttachColorTarget(GL_COLOR_ATTACHMENT0 + k, m_shadowTextures[k], m_shadowMapSize,
                                           m_shadowMapSize, {GL_R16F, GL_RGBA16F, GL_RGBA8}, GL_NEAREST,
                                           "shadow map");
    }
    CheckError(__LINE__);

    // Light accumulation, on the geometry buffer's depth.
    glGenFramebuffers(1, &m_lightFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_lightFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_gbufferDepth);
    m_lightFormat = AttachColorTarget(GL_COLOR_ATTACHMENT0, m_lightTexture, width, height,
                                      {GL_RGBA16F, GL_RGBA32F, GL_RGBA8}, GL_LINEAR, "light accumulation");
    CheckError(__LINE__);

    // Bloom levels.
    for (int level = 0; level < kBloomLevels; ++level) {
        const int size = kBloomSize >> level;
        glGenFramebuffers(1, &m_bloomFramebuffersA[level]);
        glBindFramebuffer(GL_FRAMEBUFFER, m_bloomFramebuffersA[level]);
        m_bloomFormat = AttachColorTarget(GL_COLOR_ATTACHMENT0, m_bloomTexturesA[level], size, size,
                                          {GL_RGB16F, GL_RGBA16F, GL_RGBA8}, GL_LINEAR, "bloom");
        glGenFramebuffers(1, &m_bloomFramebuffersB[level]);
        glBindFramebuffer(GL_FRAMEBUFFER, m_bloomFramebuffersB[level]);
        AttachColorTarget(GL_COLOR_ATTACHMENT0, m_bloomTexturesB[level], size, size,
                          {m_bloomFormat != 0 ? m_bloomFormat : GL_RGBA8}, GL_LINEAR, "bloom");
    }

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
    if (m_cache != nullptr) {
        m_cache->BindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    m_exposure = 1.0f;
    m_brightMax = 1.0f;
    m_bloomFactor = 1.0f;
    CheckError(__LINE__);
}

void DeferredShader::Release() {
    for (GLuint& texture : m_gbufferTextures) DeleteTexture(texture);
    DeleteRenderbuffer(m_gbufferDepth);
    DeleteFramebuffer(m_gbufferFramebuffer);
    for (GLuint& texture : m_shadowTextures) DeleteTexture(texture);
    DeleteRenderbuffer(m_shadowDepth);
    DeleteFramebuffer(m_shadowFramebuffer);
    DeleteTexture(m_lightTexture);
    DeleteFramebuffer(m_lightFramebuffer);
    for (int level = 0; level < kBloomLevels; ++level) {
        DeleteTexture(m_bloomTexturesA[level]);
        DeleteTexture(m_bloomTexturesB[level]);
        DeleteFramebuffer(m_bloomFramebuffersA[level]);
        DeleteFramebuffer(m_bloomFramebuffersB[level]);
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
    static constexpr GLenum kDrawBuffers[kGBufferTargets] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1,
                                                              GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3};
    glDrawBuffers(kGBufferTargets, kDrawBuffers);
    glViewport(0, 0, m_width, m_height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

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
    if (clear) glClear(GL_COLOR_BUFFER_BIT);
}

void DeferredShader::BindTexture(int unit, GLuint texture) {
    if (m_cache != nullptr) {
        m_cache->BindTexture2D(GL_TEXTURE0 + unit, texture);
    } else {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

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
    const ShaderProgram& program = *m_lightProgram;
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

void DeferredShader::DrawLight(const Matrix4& lightProjection, const Matrix4& lightView, const LightData& light,
                               const Matrix4& modelView, const Matrix4& cameraToWorld, const Matrix4& projection,
                               float nearPlane, float farPlane) {
    const ShaderProgram& program = *m_lightProgram;
    const bool directional = light.type == LightData::Directional;
    program.Use();
    UploadLight(light, modelView);

    const Matrix4 model = directional ? Matrix4::Identity() : modelView;
    program.SetMatrix4(Uniform::Projection, projection * model);
    program.SetMatrix4(Uniform::InverseViewLightProjection, lightProjection * lightView * cameraToWorld);
    program.SetMatrix4(Uniform::InverseViewLight, lightView * cameraToWorld);
    program.SetMatrix4(Uniform::InverseCamera, cameraToWorld);
    program.SetFloat(Uniform::Radius, directional ? 100.0f : light.radius);
    program.SetVector3(Uniform::Position, directional ? Vector3(0.0f, 0.0f, 0.0f) : light.position);
    program.SetMatrix4(Uniform::InverseProjection, InverseProjection(projection));

    m_cache->BindBuffer(GL_ARRAY_BUFFER, m_lightVolumeBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    for (int k = 0; k < kGBufferTargets; ++k) BindTexture(k, m_gbufferTextures[k]);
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

    // The indices come from client memory.
    m_cache->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, kLightVolumeIndices);

    for (int k = kGBufferTargets + kShadowMaps - 1; k >= 0; --k) BindTexture(k, 0);
    glDisableVertexAttribArray(0);
    m_cache->BindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    CheckError(__LINE__);
}

void DeferredShader::DrawFullScreenQuad(const ShaderProgram& program) {
    program.SetMatrix4(Uniform::ModelViewProjection, Matrix4::Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
    m_cache->BindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, kFullScreenQuad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, kFullScreenQuad + 2);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
}

void DeferredShader::DrawEmissivePass() {
    const ShaderProgram& program = *m_emissiveProgram;
    program.Use();
    m_cache->Disable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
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

void DeferredShader::BrightPass() {
    const ShaderProgram& program = *m_brightProgram;
    program.Use();
    BindTexture(0, m_lightTexture);
    program.SetInt(Uniform::Texture, 0);
    CheckError(__LINE__);
    for (int level = 0; level < kBloomLevels; ++level) {
        const int size = kBloomSize >> level;
        glBindFramebuffer(GL_FRAMEBUFFER, m_bloomFramebuffersA[level]);
        glViewport(0, 0, size, size);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawFullScreenQuad(program);
    }
    CheckError(__LINE__);
}

void DeferredShader::BlurPass() {
    const ShaderProgram& program = *m_blurProgram;
    program.Use();
    program.SetInt(Uniform::Texture, 0);
    for (int level = 0; level < kBloomLevels; ++level) {
        const int size = kBloomSize >> level;
        glBindFramebuffer(GL_FRAMEBUFFER, m_bloomFramebuffersB[level]);
        glViewport(0, 0, size, size);
        glClear(GL_COLOR_BUFFER_BIT);
        BindTexture(0, m_bloomTexturesA[level]);
        program.SetVector2(Uniform::TextureOffset, 1.0f / static_cast<float>(size), 0.0f);
        DrawFullScreenQuad(program);
    }
    for (int level = 0; level < kBloomLevels; ++level) {
        const int size = kBloomSize >> level;
        glBindFramebuffer(GL_FRAMEBUFFER, m_bloomFramebuffersA[level]);
        glViewport(0, 0, size, size);
        glClear(GL_COLOR_BUFFER_BIT);
        BindTexture(0, m_bloomTexturesB[level]);
        program.SetVector2(Uniform::TextureOffset, 0.0f, 1.0f / static_cast<float>(size));
        DrawFullScreenQuad(program);
    }
    CheckError(__LINE__);
}

void DeferredShader::Compose(const Vector3& fogColor, float fogFar, float fogCap) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);

    const ShaderProgram& program = *m_resultsProgram;
    program.Use();
    for (int level = 0; level < kBloomLevels; ++level) {
        BindTexture(level, m_bloomTexturesA[level]);
        program.SetInt(static_cast<Uniform>(static_cast<int>(Uniform::Bloom0) + level), level);
    }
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
