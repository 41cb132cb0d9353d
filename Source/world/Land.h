#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "objects/PolygonCollection.h"

// A blend zone of a land outline in world positions.
struct LandBlendZone {
    Vector3 begin;
    Vector3 end;
    bool clockWise = false;
};

// Terrain: a polygon outline drawn as textured geometry.
class Land : public PolygonCollection {
public:
    explicit Land(GameEngine& engine) : PolygonCollection(engine) {
        m_type = ObjectType::Land;
        m_name = "Land";
        SetFlag(ObjectFlags::Visible | ObjectFlags::Solid | ObjectFlags::Frozen, true);
    }

    // Static, solid ground: collidable, without gravity, and frozen unless a
    // mover carries it.
    void Init() override;

    // Closes the outline, builds the terrain the land is drawn with from it,
    // and grows the current level's bounds to take the land in.
    void ClosePolygon(bool fix) override;
    // The first land of a level sets the bounds; later ones only grow them.
    void ExtendLevelBounds();

    std::vector<LandBlendZone> m_blendZones{};
};
