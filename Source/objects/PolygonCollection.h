#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Vector3.h"
#include "objects/ShapeCollection.h"

class LineShape;
class PolygonShape;

// A request to tile a stretch of the outline with pieces picked at random
// from templates. The templates pass to the collection, which kills them.
struct PolygonLayoutRequest {
    std::vector<Object*> templates;
    Vector3 start;
    Vector3 end;
    uint8_t forward = 1;
};

// Members around a polygon outline; Land stands on it.
class PolygonCollection : public ShapeCollection {
public:
    explicit PolygonCollection(GameEngine& engine);

    // Turns the outline but not the mover paths; the angle stays 0.
    void Rotate(float degrees) override;
    void SetDirection(float x, float y, float z, float w) override;
    void BuildShapes() override;
    // Polygon members are laid out by range only.
    void LayOutMembers(Object* member, float separation) override;

    // Walks the outline from the start to the end point, forward or back,
    // placing a clone of a random template per step of its width and offset.
    virtual void LayOutMembersInRange(PolygonLayoutRequest& request);
    void AddVertex(float x, float y, float z);
    // The new point's index, -1 when the edge is not the outline's.
    virtual int SplitEdge(const LineShape& edge);
    virtual void ClosePolygon(bool fix);
    void ClearPolygon();
    // Stands the object on the edge at (x, y, z), half its height out along
    // the normal, its angle following its up vector.
    virtual void PlaceOnOutline(const LineShape& edge, float x, float y, float z, Object* object);

    PolygonShape* GetPolygon() const;
    // The random layouts draw from this seed when one is set, from the tick
    // count otherwise.
    void SetLayoutSeed(uint32_t seed) { m_layoutSeed = seed; }

    std::optional<uint32_t> m_layoutSeed;
};
