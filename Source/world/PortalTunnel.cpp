#include "world/PortalTunnel.h"

#include <utility>

#include "characters/Character.h"
#include "rendering/Graphics.h"
#include "world/Portal.h"

namespace {
// The tunnel's half size: its box for the editor's picks and its square.
constexpr float kTunnelHalfSize = 150.0f;
}  // namespace

Portal* PortalTunnel::PortalA() const { return dynamic_cast<Portal*>(m_portalA.Get()); }
Portal* PortalTunnel::PortalB() const { return dynamic_cast<Portal*>(m_portalB.Get()); }

void PortalTunnel::Init() {
    Interactable::Init();
    m_scale.x = kTunnelHalfSize;
    m_scale.y = kTunnelHalfSize;
}

void PortalTunnel::EditorDraw(Graphics& graphics) {
    graphics.DrawCrossedSquare(kTunnelHalfSize, m_position.Xyz(), 2.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void PortalTunnel::LockPortals(bool locked) {
    for (Portal* portal : {PortalA(), PortalB()}) {
        if (portal == nullptr) continue;
        portal->m_locked = locked ? 1 : 0;
        portal->SetFlag(ObjectFlags::Sensor, true);
        portal->SetFlag(ObjectFlags::Solid, false);
    }
}

void PortalTunnel::Update(float dt) {
    Interactable::Update(dt);
    Portal* a = PortalA();
    Portal* b = PortalB();
    // A tunnel needs both its ends.
    if (a == nullptr || b == nullptr) return;
    if (m_teleporting && m_waitFrames < kLockFrames) {
        ++m_waitFrames;
        return;
    }
    Character* player = GetPlayer();
    if (!m_teleporting && player != nullptr && (a->m_triggered || b->m_triggered)) {
        const bool inAtA = a->m_triggered != 0;
        player->TeleportThroughPortal(inAtA ? b : a);
        m_teleporting = true;
        m_lastWay = inAtA ? 0 : 1;
        m_waitFrames = 0;
        LockPortals(true);
        return;
    }
    if (m_teleporting) {
        Portal* exit = m_lastWay == 0 ? b : a;
        if (exit->PlayerInside()) return;
        // A locked portal kept the flag it had; both start afresh, so the
        // portal the player went in at does not send it back.
        a->m_triggered = 0;
        b->m_triggered = 0;
    }
    m_teleporting = false;
    LockPortals(false);
}

void PortalTunnel::Translate(float dx, float dy, float dz) {
    Interactable::Translate(dx, dy, dz);
    if (!m_editor) return;
    for (Portal* portal : {PortalA(), PortalB()}) {
        if (portal != nullptr) portal->Translate(dx, dy, dz);
    }
}

void PortalTunnel::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* tunnel = dynamic_cast<PortalTunnel*>(clone);
    if (tunnel == nullptr) return;
    // The portals are objects of their own, not children: a tunnel copied
    // without them would join nothing, and be saved with no ends.
    const std::pair<Portal*, ObjectPtr<Object>*> ends[] = {{PortalA(), &tunnel->m_portalA},
                                                          {PortalB(), &tunnel->m_portalB}};
    for (const auto& [portal, slot] : ends) {
        if (portal == nullptr) continue;
        auto* copy = dynamic_cast<Portal*>(portal->Clone());
        if (copy == nullptr) continue;
        copy->SetSide(portal->m_portalDirection);
        *slot = copy;
    }
}

void PortalTunnel::OnDestroy() {
    Interactable::OnDestroy();
    if (m_disabled) return;
    for (Portal* portal : {PortalA(), PortalB()}) {
        if (portal != nullptr) portal->Kill();
    }
}
