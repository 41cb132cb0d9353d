#pragma once

#include "rendering/Renderable.h"

// A model drawn as one textured quad.
class QuadRenderable : public Renderable {
public:
    QuadRenderable(GameEngine& engine, Graphics& graphics, Model* owner)
        : Renderable(engine, graphics, owner, RenderableType::Quad) {}
};
