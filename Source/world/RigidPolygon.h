#pragma once

#include "objects/PolygonCollection.h"

// The layer of a polygon collection that keeps its terrain in step with its
// outline: after every change of the outline or of the transform the
// geometry renderable is rebuilt from the outline points, which it lays out
// in world coordinates. It has no fields and no instances of its own; Land
// stands on it.
class RigidPolygon : public PolygonCollection {
public:
    explicit RigidPolygon(GameEngine& engine) : PolygonCollection(engine) {}

    void Translate(float dx, float dy, float dz) override;
    // The turn lives in the outline points: the angle stays 0.
    void Rotate(float degrees) override;
    void Grow(float dx, float dy, float dz) override;
    void ClosePolygon(bool fix) override;
    int SplitEdge(const LineShape& edge) override;

    // Rebuilds the terrain from the outline and recentres the object on it
    // (after the editor moved outline points).
    void RefreshGeometry();

protected:
    // Nothing for an outline without points or a renderable of another kind.
    void RebuildGeometry();
};
