#pragma once

#include <string>

#include "engine/Vector3.h"
#include "rendering/Renderable.h"

// A model drawn as a mesh from one art entry. The size queries are what Model
// scales by: the extents of the mesh's vertex box, zero while no mesh is set.
class MeshRenderable : public Renderable {
public:
    MeshRenderable(GameEngine& engine, Graphics& graphics, Model* owner)
        : Renderable(engine, graphics, owner, RenderableType::Mesh) {}

    void SetArt(const char* name) { m_artName = name != nullptr ? name : ""; }
    const std::string& GetArtName() const { return m_artName; }

    bool HasMesh() const { return m_meshExtents.x != 0.0f || m_meshExtents.y != 0.0f || m_meshExtents.z != 0.0f; }
    float GetMeshWidth() const { return m_meshExtents.x; }
    float GetMeshHeight() const { return m_meshExtents.y; }
    float GetMeshDepth() const { return m_meshExtents.z; }

    std::string m_artName;
    // Width, height and depth of the mesh's vertex box.
    Vector3 m_meshExtents{0.0f, 0.0f, 0.0f};
};
