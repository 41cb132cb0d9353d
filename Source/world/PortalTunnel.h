#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Joins two portals.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class PortalTunnel : public BodyBase {
public:
    explicit PortalTunnel(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::PortalTunnel;
        m_flags = ObjectFlags::kInteractableDefault;
    }

    Object* m_portalA = nullptr;
    Object* m_portalB = nullptr;
    bool m_inside = false;
};
