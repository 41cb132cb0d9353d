#pragma once

#include <cstdint>
#include <string>

#include "engine/Matrix4.h"

struct Texture;
struct ShaderProgram;
class GLStateCache;

// One textured quad of the UI layer, borrowed from Graphics by the screens
// and placed in UI units (600 units tall, origin at the window's centre, y
// up). Drawn last in every frame, in ascending depth.
struct UIQuad {
    Texture* m_texture = nullptr;
    float m_unused[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_depth = 0.0f;
    float m_width = 1.0f;
    float m_height = 1.0f;
    float m_alpha = 1.0f;
    // Degrees, counter-clockwise about the centre.
    float m_rotation = 0.0f;
    bool m_visible = true;
    bool m_flag = false;
    UIQuad* m_previous = nullptr;
    UIQuad* m_next = nullptr;
    const ShaderProgram* m_program = nullptr;
    const int* m_viewportWidth = nullptr;
    const int* m_viewportHeight = nullptr;
    // The path a file named for this quad's image when that image did not
    // load and the white stand-in draws in its place; empty otherwise.
    std::string m_missingTexture;

    // The path of the image the quad stands for (empty without one), and the
    // name it gives: what a file holds, even while the stand-in draws.
    std::string TexturePath() const;
    std::string TextureName() const;

    // Nothing happens for a hidden quad or one without texture or program.
    void Draw(const Matrix4& uiProjection, GLStateCache& cache) const;
};
