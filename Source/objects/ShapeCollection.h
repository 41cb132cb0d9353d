#pragma once

#include <cstdint>

#include "objects/BodyBase.h"

class Shape;

// A group of members laid out along a path shape.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class ShapeCollection : public BodyBase {
public:
    explicit ShapeCollection(GameEngine& engine) : BodyBase(engine) {
        m_flags = ObjectFlags::kInteractableDefault;
        m_color = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    }

    bool m_lockMembers = true;
    int32_t m_moverKind = 0;
    int32_t m_travelType = 0;
    float m_speed = 0.0f;
    float m_separation = 0.0f;
    Shape* m_path = nullptr;
};
