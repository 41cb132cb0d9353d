#pragma once

#include <cstdint>

#include "objects/Interactable.h"

// A piece of scenery with a mesh, placed at any depth in front of or behind
// the gameplay plane. It takes part only in drawing and editing; its box
// selection compares the box and the prop as the camera sees them, since a
// prop far behind the plane looks much smaller than its world size.
class ArtProp : public Interactable {
public:
    explicit ArtProp(GameEngine& engine);

    void CopyTo(Object* clone) override;
    bool HitTest(float x, float y, float z, float halfWidth, float halfHeight) override;
    // Nothing calls it; the argument is not used.
    virtual void UpdateOrientation(float value);

    // The value the art register keeps for the prop's art folder kind.
    int32_t ArtValue() const;

    // Stored with the prop in the level file; -1 when the file has none.
    int32_t m_propType = -1;
};
