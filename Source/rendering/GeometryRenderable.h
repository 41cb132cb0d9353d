#pragma once

#include <string>

#include "rendering/Renderable.h"

// A model drawn as terrain built from its polygon outline: a front face and
// a textured top strip.
class GeometryRenderable : public Renderable {
public:
    GeometryRenderable(GameEngine& engine, Graphics& graphics, Model* owner, float smoothingThreshold)
        : Renderable(engine, graphics, owner, RenderableType::Geometry), m_smoothingThreshold(smoothingThreshold) {}

    void SetTopTexture(const char* name) { m_topTextureName = name != nullptr ? name : ""; }
    void SetFrontTexture(const char* name) { m_frontTextureName = name != nullptr ? name : ""; }
    const std::string& GetTopTextureName() const { return m_topTextureName; }
    const std::string& GetFrontTextureName() const { return m_frontTextureName; }

    float m_topTileX = 0.0f;
    float m_topTileY = 0.0f;
    // Half the x and y extents of the outline's box, set by each build.
    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    float m_smoothingThreshold;
    float m_frontTileX = 0.0f;
    float m_frontTileY = 0.0f;
    std::string m_topTextureName;
    std::string m_frontTextureName;
};
