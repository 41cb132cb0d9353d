#pragma once

#include "objects/ShapeCollection.h"

class CircleShape;

// Members in a ring around a circle.
class CircleCollection : public ShapeCollection {
public:
    explicit CircleCollection(GameEngine& engine);

    void Translate(float dx, float dy, float dz) override;
    // Widens the ring with the circle; pushes of 5 units or less are ignored.
    void Grow(float dx, float dy, float dz) override;
    void BuildShapes() override;
    // A member every separation x 0.3 degrees, counter-clockwise from +x.
    void LayOutMembers(Object* member, float separation) override;

    CircleShape* GetCircle() const;

    static constexpr float kDegreesPerSeparation = 0.3f;
    static constexpr float kSmallestGrow = 5.0f;
};
