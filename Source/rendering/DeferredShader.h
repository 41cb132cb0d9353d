#pragma once

#include <GL/glew.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "engine/Matrix4.h"
#include "engine/Vector3.h"
#include "rendering/LightData.h"

class GLStateCache;
struct ShaderProgram;

// The off-screen targets of the frame and the passes that work on them: the
// four-target geometry buffer, one light volume per light added into the
// light-accumulation buffer, the emissive pass, and the bloom, exposure and
// fog of the post-processing that writes the window.
//
// The light-accumulation buffer shares the geometry buffer's depth, so that
// what is drawn into it after the lights (particles, world quads) is hidden
// behind the scene's surfaces. Light volumes and screen passes neither test
// nor write depth: a light only adds light and never hides a later pass.
class DeferredShader {
public:
    static constexpr int kGBufferTargets = 4;
    static constexpr int kShadowMaps = 6;
    static constexpr int kBloomLevels = 4;
    static constexpr int kBloomSize = 512;
    // The levels lie side by side in one row, largest first.
    static constexpr int kBloomAtlasWidth = kBloomSize + kBloomSize / 2 + kBloomSize / 4 + kBloomSize / 8;
    struct BloomRect {
        int x, y, size;
    };
    // Where a bloom level lies in the atlas, in texels.
    static BloomRect BloomLevelRect(int level);

    DeferredShader() = default;
    ~DeferredShader() = default;
    DeferredShader(const DeferredShader&) = delete;
    DeferredShader& operator=(const DeferredShader&) = delete;

    void SetPrograms(const ShaderProgram* light, const ShaderProgram* bright, const ShaderProgram* blur,
                     const ShaderProgram* results, const ShaderProgram* emissive);
    void SetStateCache(GLStateCache* cache) { m_cache = cache; }
    // The plain program that marks the light hulls in the stencil; without
    // it every light covers the screen.
    void SetVolumeProgram(const ShaderProgram* program) { m_volumeProgram = program; }
    // An occlusion query (0: none) that DrawLight runs around its shading
    // draw alone, for the benchmark's fragment counts.
    void SetShadeQuery(GLuint query) { m_shadeQuery = query; }

    // The shape drawn for a light: the screen (directional), a pyramid
    // around a spot's cone, or a sphere hull around its reach.
    enum class Volume { Screen, Pyramid, Sphere };
    static Volume VolumeOf(const LightData& light);
    // The hull's model matrix (world space) for the light.
    static Matrix4 VolumeModel(const LightData& light);
    // How far from the light its hull reaches at most.
    static float HullReach(const LightData& light);
    void SetShadowMapSize(int size) { m_shadowMapSize = size; }

    // (Re)builds every target for the viewport size. Shadow maps and bloom
    // levels keep their fixed sizes.
    void Resize(int width, int height);
    // Deletes every texture, renderbuffer and framebuffer.
    void Release();

    void BindGBuffer();
    // With the geometry buffer bound: draws go to the emissive target alone,
    // or to all four again.
    void DrawToEmissiveOnly();
    void DrawToAllGBufferTargets();
    void BindShadowTarget(int index);
    // The light-accumulation buffer as the target, its colour cleared (the
    // depth is the scene's and stays). A clear starts a frame's lights: the
    // first directional light drawn after it also adds the emissive target,
    // and the emissive pass is then left out.
    void BindLightBuffer(bool clear);

    void DrawLight(const Matrix4& lightProjection, const Matrix4& lightView, const LightData& light,
                   const Matrix4& modelView, const Matrix4& cameraToWorld, const Matrix4& projection,
                   float nearPlane, float farPlane);
    void UploadLight(const LightData& light, const Matrix4& modelView);
    // Counts what a light reaches (benchmark): the reach program over the
    // whole screen with the light's uniforms, colour writes off.
    void DrawLightReach(const ShaderProgram& reach, const Matrix4& lightProjection, const Matrix4& lightView,
                        const LightData& light, const Matrix4& modelView, const Matrix4& cameraToWorld,
                        const Matrix4& projection, float nearPlane, float farPlane);
    void DrawEmissivePass();
    // Bright pass, blur, composition into the window (framebuffer 0).
    void PostProcess(const Vector3& fogColor, float fogFar, float fogCap);
    // The three parts of PostProcess, for timing them apart.
    void BrightPass();
    void BlurPass();
    void Compose(const Vector3& fogColor, float fogFar, float fogCap);

    // The inverse of a perspective projection's eye-to-clip mapping, as the
    // light program reads it.
    static Matrix4 InverseProjection(const Matrix4& projection);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    GLuint GBufferTexture(int index) const { return m_gbufferTextures[index]; }
    GLuint LightTexture() const { return m_lightTexture; }
    // The bloom atlas the composition reads.
    GLuint BloomAtlas() const { return m_bloomTextureA; }
    GLuint ShadowTexture(int index) const { return m_shadowTextures[index]; }
    // The internal format each kind of target ended up with.
    GLenum GBufferFormat() const { return m_gbufferFormat; }
    GLenum LightFormat() const { return m_lightFormat; }
    GLenum BloomFormat() const { return m_bloomFormat; }
    GLenum ShadowFormat() const { return m_shadowFormat; }
    float Exposure() const { return m_exposure; }
    // Framebuffer binds of the last bloom and composition chain.
    int PostTargetSwitches() const { return m_postTargetSwitches; }

    // Attaches a new colour texture to the bound framebuffer, trying the
    // formats in order until the framebuffer is complete; answers the format
    // used, or 0 when none made it complete (reported on the console).
    static GLenum AttachColorTarget(GLenum attachment, GLuint& texture, int width, int height,
                                    std::initializer_list<GLenum> formats, GLint filter, const char* name);

private:
    void UploadLight(const ShaderProgram& program, const LightData& light, const Matrix4& modelView);
    void PrepareLightProgram(const ShaderProgram& program, const Matrix4& lightProjection, const Matrix4& lightView,
                             const LightData& light, const Matrix4& modelView, const Matrix4& cameraToWorld,
                             const Matrix4& projection, float nearPlane, float farPlane);
    void FinishLightProgram();
    void DrawCube();
    void DrawHull(GLuint buffer, const std::vector<GLushort>& indices);
    void BindPostTarget(GLuint framebuffer);
    void SetBloomRect(const ShaderProgram& program, int level);
    void DrawFullScreenQuad(const ShaderProgram& program);
    void BindTexture(int unit, GLuint texture);
    void CheckError(int line);

    const ShaderProgram* m_brightProgram = nullptr;
    const ShaderProgram* m_blurProgram = nullptr;
    const ShaderProgram* m_resultsProgram = nullptr;
    const ShaderProgram* m_emissiveProgram = nullptr;
    float m_exposure = 1.0f;
    float m_brightMax = 1.0f;
    float m_bloomFactor = 1.0f;
    int m_width = 0;
    int m_height = 0;
    const ShaderProgram* m_lightProgram = nullptr;
    GLStateCache* m_cache = nullptr;

    std::array<GLuint, kGBufferTargets> m_gbufferTextures{};
    GLuint m_gbufferFramebuffer = 0;
    GLuint m_gbufferDepth = 0;

    std::array<GLuint, kShadowMaps> m_shadowTextures{};
    GLuint m_shadowDepth = 0;
    GLuint m_shadowFramebuffer = 0;
    int m_shadowMapSize = 2048;

    GLuint m_lightFramebuffer = 0;
    GLuint m_lightTexture = 0;

    // Two atlases of every bloom level: the bright pass and the second blur
    // direction write A, the first blur direction writes B.
    GLuint m_bloomFramebufferA = 0;
    GLuint m_bloomFramebufferB = 0;
    GLuint m_bloomTextureA = 0;
    GLuint m_bloomTextureB = 0;

    GLuint m_lightVolumeBuffer = 0;
    const ShaderProgram* m_volumeProgram = nullptr;
    GLuint m_shadeQuery = 0;
    // Whether a light of this frame added the emissive target.
    bool m_emissiveLit = false;
    GLuint m_sphereBuffer = 0;
    GLuint m_pyramidBuffer = 0;
    std::vector<GLushort> m_sphereIndices;
    std::vector<GLushort> m_pyramidIndices;
    int m_postTargetSwitches = 0;

    GLenum m_gbufferFormat = 0;
    GLenum m_lightFormat = 0;
    GLenum m_bloomFormat = 0;
    GLenum m_shadowFormat = 0;
};
