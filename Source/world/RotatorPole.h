#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Pole.h"

// A gear the frog rides around at Radius, in RotationDirection.
class RotatorPole : public Pole {
public:
    explicit RotatorPole(GameEngine& engine) : Pole(engine) {
        m_type = ObjectType::RotatorPole;
    }

    void EditorDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    void OnGrabbed() override;

    float m_radius = 0.0f;
    bool m_rotationDirection = false;
};
