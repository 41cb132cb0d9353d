#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"

class Portal;

// Joins two portals: the player going in at one comes out of the other.
class PortalTunnel : public Interactable {
public:
    explicit PortalTunnel(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::PortalTunnel;
        SetFlag(ObjectFlags::Solid | ObjectFlags::Sensor, false);
    }

    void Init() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void Translate(float dx, float dy, float dz) override;
    // A copy of a tunnel gets copies of both its portals, on their sides.
    void CopyTo(Object* clone) override;
    // The tunnel's green square, where the editor picks it.
    void EditorDraw(Graphics& graphics) override;

    // Both portals locked (or unlocked), and both sensors.
    void LockPortals(bool locked);
    Portal* PortalA() const;
    Portal* PortalB() const;

    // The frames a teleport locks the portals for at least.
    static constexpr int kLockFrames = 6;

    ObjectPtr<Object> m_portalA;
    ObjectPtr<Object> m_portalB;
    bool m_inside = false;
    int32_t m_waitFrames = 0;
    int32_t m_lastWay = 0;
    bool m_teleporting = false;
};
