#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Pole.h"

// The frog swings on it, on a tongue no longer than MaxTongueLength.
class SwingerPole : public Pole {
public:
    explicit SwingerPole(GameEngine& engine) : Pole(engine) {
        m_type = ObjectType::SwingerPole;
    }

    void EditorDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    void OnGrabbed() override;

    float m_maxTongueLength = 0.0f;
};
