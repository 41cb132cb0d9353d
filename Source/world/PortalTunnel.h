#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// Joins two portals.
class PortalTunnel : public Interactable {
public:
    explicit PortalTunnel(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::PortalTunnel;
        SetFlag(ObjectFlags::Solid | ObjectFlags::Sensor, false);
    }

    ObjectPtr<Object> m_portalA;
    ObjectPtr<Object> m_portalB;
    bool m_inside = false;
};
