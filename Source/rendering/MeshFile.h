#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Matrix4.h"

// One vertex of a mesh file, also the layout of the vertex buffer.
struct MeshVertex {
    float position[3];
    float normal[3];
    float texCoord[2];
    // Six floats the renderer keeps in its vertex copy but never binds.
    float extra[6];
    // Up to four bone numbers, stored as floats, and their weights.
    float boneIndices[4];
    float boneWeights[4];
};
static_assert(sizeof(MeshVertex) == 88, "a mesh file vertex is 88 bytes");

// One bone of a mesh file.
struct MeshBone {
    float bindPosition[3];
    float bindRotation[4];
    // Column-major; the animated bone matrix is multiplied by it on the right.
    float offset[16];
    int32_t unused;
    // Negative for a root; a parent always comes before its children.
    int32_t parent;
};
static_assert(sizeof(MeshBone) == 100, "a mesh file bone is 100 bytes");

// The contents of one mesh file, checked against the bytes that are there.
// The layout has no header: vertex count, index count, the vertices, the
// indices, the bone count and the bones, all little-endian.
class MeshFile {
public:
    // The pose arrays of a mesh renderable hold this many bones.
    static constexpr int32_t kMaxBones = 90;

    // Fills the file from the bytes. A short, long or inconsistent file is
    // refused: false, with the reason in error and the file left empty.
    bool Parse(const uint8_t* data, std::size_t size, std::string& error);

    // The bytes of a file holding these records, for tools and tests.
    std::vector<uint8_t> Serialize() const;

    void Clear();

    std::vector<MeshVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<MeshBone> m_bones;
};
