#pragma once

#include "objects/ShapeCollection.h"

class LineShape;

// Members in a row along a line.
class LineCollection : public ShapeCollection {
public:
    explicit LineCollection(GameEngine& engine);

    void Translate(float dx, float dy, float dz) override;
    // The line turns about its midpoint, where the collection stays.
    void Rotate(float degrees) override;
    void BuildShapes() override;
    // Members centred one member width plus the separation apart from the
    // begin point on; the last one may reach past the end.
    void LayOutMembers(Object* member, float separation) override;

    // Grows the line by delta, half at each end; the midpoint stays.
    void ExtendLine(float delta);
    LineShape* GetLine() const;
};
