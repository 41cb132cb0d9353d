#pragma once

// One vertex of terrain geometry: the filled front face and the top strip
// share this layout in their vertex buffers.
struct TerrainVertex {
    float position[3];
    float normal[3];
    float texCoord[2];
    float tangent[3];
    float bitangent[3];
    // Weights of texture sets 0 to 3.
    float weights[4];
};
static_assert(sizeof(TerrainVertex) == 72, "a terrain vertex is 72 bytes");

// One texture repeat per this many world units.
constexpr float kTerrainTextureUnits = 3000.0f;
