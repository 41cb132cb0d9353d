#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

class CircleShape;

// A point mass: a body with one circle shape. Registered by Physics as a solid body when announced.
// Its base moves up to RigidBody when the body class lands; the kind keeps its place.
class Mass : public BodyBase {
public:
    explicit Mass(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Mass;
        m_flags = ObjectFlags::kModelDefault | ObjectFlags::Solid;
    }

    CircleShape* m_circle = nullptr;
};
