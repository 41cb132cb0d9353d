#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "rendering/TerrainVertex.h"

// A texture blend zone reduced to what the geometry needs: where it starts and
// ends along the perimeter (fractions 0 to 1 from the first point), its share
// of fading and the texture set it shows.
struct TerrainZone {
    float start;
    float end;
    float blendAmount;
    int32_t slot;
};

// A position along the perimeter with the weights of the four texture sets.
struct TerrainBlendKey {
    float position;
    Vector4 weights;
};

// The geometry of a terrain object's top strip: a band of quads along every
// edge of the outline, from the front plane back into the object's depth,
// with texture-set weights blended along the outline by the zones. Pure
// arithmetic, so the numbers can be checked without a context.
class TerrainBuilder {
public:
    // Zones whose slot is outside the four texture sets are left out.
    static constexpr int32_t kTextureSets = 4;

    // The outline is in world coordinates. Each zone's blend amount is kept
    // between 0.001 and 0.999 and written back.
    void Build(const std::vector<Vector3>& outline, std::vector<TerrainZone>& zones, float depth,
               float smoothingThreshold);

    std::vector<TerrainBlendKey> m_keys;
    // The outline with the points inserted where keys fall inside an edge.
    std::vector<Vector3> m_points;
    std::vector<Vector4> m_weights;
    // The outline's own points from last to first, for the front face.
    std::vector<Vector3> m_reversed;
    std::vector<TerrainVertex> m_strip;
    float m_perimeter = 0.0f;
    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;

private:
    void BuildKeys(std::vector<TerrainZone>& zones);
    void WeighPoints();
    void BuildStrip(float depth);
    void SmoothJoints(float threshold);
};
