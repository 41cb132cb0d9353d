#pragma once

#include <GL/glew.h>

#include <list>
#include <string>
#include <vector>

#include "engine/Vector3.h"
#include "rendering/Renderable.h"
#include "rendering/StencilTexturer.h"
#include "rendering/TerrainBuilder.h"

struct Texture;

// One texture set of a terrain surface; null maps fall back to the defaults.
struct TextureSet {
    std::string name;
    Texture* diffuse = nullptr;
    Texture* specular = nullptr;
    Texture* normal = nullptr;
    Texture* emissive = nullptr;
};

// A stretch of the outline where another texture set shows, fading in and out.
struct TextureBlendZone {
    // Fractions 0 to 1 of the perimeter from the first point; a zone whose end
    // is below its start wraps past the first point.
    float m_startBlendZone = 0.0f;
    float m_endBlendZone = 0.0f;
    // Index of the zone's set among the top sets; 1000 while unresolved.
    int32_t m_textureSlot = 0;
    std::string m_textureName;
    float m_blendAmount = 0.0f;
};

// Terrain built from a polygon outline (land and polygon collections): a
// filled front face and a band running around the outline back into the
// object's depth, with up to four texture sets blended along it by the zones.
// Points are laid out in world coordinates, so the model-view is the view.
class GeometryRenderable : public Renderable {
public:
    // The shader's samplers hold four texture sets.
    static constexpr std::size_t kMaxTextureSets = 4;

    GeometryRenderable(GameEngine& engine, Graphics& graphics, Model* owner, float smoothingThreshold);
    ~GeometryRenderable() override;

    int32_t GetType() const override { return RenderableType::Geometry; }
    void Draw(float dt) override;
    bool IsCulled() override;

    // Looks the art up (null-safe) into the scratch set.
    void LoadArtTextures(const char* name);
    void SetTopTexture(const char* name);
    void SetFrontTexture(const char* name);
    std::string GetTopTextureName() const;
    const std::string& GetFrontTextureName() const { return m_front.m_textureName; }

    // Zones live in a list so the pointers the editor keeps stay valid.
    TextureBlendZone* AddTextureBlendZone();
    TextureBlendZone* SortTextureBlendZone(TextureBlendZone* zone);
    void RemoveTextureBlendZone(TextureBlendZone* zone);

    // Rebuilds the strip, the half extents and the front face from the
    // outline; nothing happens for an empty one.
    void BuildFromPolygon(const std::vector<Vector3>& outline);
    // After the owner splits an edge: the terrain is rebuilt from the owner's
    // new outline, so this only records nothing; kept for the editor's call.
    void InsertVertex(int index);

    bool IsBuilt() const { return m_built; }
    int32_t StripVertexCount() const { return m_stripVertexCount; }
    const TerrainBuilder& Builder() const { return m_builder; }
    const StencilTexturer& Front() const { return m_front; }

    std::vector<Vector3> m_points;
    std::vector<TextureSet> m_topTextureSets;
    std::list<TextureBlendZone> m_blendZones;
    float m_topTileX = 1.0f;
    float m_topTileY = 1.0f;
    bool m_built = false;
    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    float m_smoothingThreshold;
    // Front tiles, handed to the front face when it draws.
    float m_frontTileX = 1.0f;
    float m_frontTileY = 1.0f;

private:
    // The slot of a zone's set, appending the set when needed; -1 when it
    // would be a fifth set (the zone is then left out).
    int32_t ResolveSlot(TextureBlendZone& zone);
    void BindSet(std::size_t set, const TextureSet* textures);
    void PrepareResources();

    StencilTexturer m_front;
    GLuint m_stripVertexArray = 0;
    TextureSet m_scratch;
    Texture* m_defaultDiffuse = nullptr;
    Texture* m_defaultSpecular = nullptr;
    Texture* m_defaultEmissive = nullptr;
    Texture* m_defaultNormal = nullptr;
    GLuint m_stripVertexBuffer = 0;
    int32_t m_stripVertexCount = 0;
    TerrainBuilder m_builder;
};
