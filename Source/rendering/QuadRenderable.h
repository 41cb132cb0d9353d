#pragma once

#include <string>

#include "rendering/Renderable.h"

struct Texture;

// A model shown as one textured square in the world (level files call this
// kind Texture): a unit quad on the owner's position, scaled by its scale and
// facing +z. The owner's rotation does not turn it.
class QuadRenderable : public Renderable {
public:
    QuadRenderable(GameEngine& engine, Graphics& graphics, Model* owner)
        : Renderable(engine, graphics, owner, RenderableType::Quad) {}

    int32_t GetType() const override { return RenderableType::Quad; }
    // The texture of that path from the texture cache; null for a null path.
    void SetTexture(const char* path);
    // Nothing happens without a texture.
    void Draw(float dt) override;

    Texture* m_texture = nullptr;
    // The path the texture was asked by, kept for the level files.
    std::string m_texturePath;
};
