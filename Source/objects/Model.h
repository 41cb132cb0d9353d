#pragma once

#include <string>

#include "objects/Object.h"

class Renderable;
class MeshRenderable;
class GeometryRenderable;

// The object that is drawn: it owns at most one renderable (a mesh, a quad or
// a terrain geometry), asked from Graphics by message, and makes its size,
// visibility and alpha follow it. With a mesh, the scale is a factor of the
// mesh's extents; otherwise it is the half extent, as for any object.
class Model : public Object {
public:
    explicit Model(GameEngine& engine);

    void CopyTo(Object* clone) override;
    void OnDestroy() override;
    void SetVisible(bool visible) override;
    void SetDisabled(bool disabled) override;
    float GetHeight() override;
    float GetWidth() override;
    float GetDepth() override;
    void ComputeBounds() override;
    void SetHeight(float height) override;
    void SetWidth(float width) override;
    void SetDepth(float depth) override;

    // The operations Model adds, in their fixed order.
    virtual float GetModelHeight();
    virtual float GetModelWidth();
    virtual float GetModelDepth();
    virtual void SetAlpha(float alpha);
    virtual float GetAlpha();
    virtual void SetMesh(const char* artName);

    // Kind 0 gives the renderable back; any other kind replaces a renderable
    // of another kind by a new one (none when Graphics builds no such kind).
    void SetRenderableType(int32_t kind);
    // The render kind, 0 without a renderable.
    int32_t GetRenderableType() const;
    Renderable* GetRenderable() const { return m_renderable; }
    MeshRenderable* GetMeshRenderable() const;
    GeometryRenderable* GetGeometryRenderable() const;
    // True when the model shows a loaded mesh.
    bool ShowsMesh() const { return SizedMesh() != nullptr; }
    // The art folder of the model's mesh renderable; null without one.
    const std::string* MeshArtName() const;

    Renderable* m_renderable = nullptr;
    // From the tile-offset file of the mesh's folder; used when land pieces
    // are laid along an outline.
    float m_leftOffset = 0.0f;
    float m_rightOffset = 0.0f;

private:
    void DestroyRenderable();
    // The mesh renderable when it has a mesh to scale by; null otherwise.
    MeshRenderable* SizedMesh() const;
};
