#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// Joins two portals.
class PortalTunnel : public Interactable {
public:
    explicit PortalTunnel(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::PortalTunnel;
        SetFlag(ObjectFlags::Solid | ObjectFlags::Sensor, false);
    }

    Object* m_portalA = nullptr;
    Object* m_portalB = nullptr;
    bool m_inside = false;
};
