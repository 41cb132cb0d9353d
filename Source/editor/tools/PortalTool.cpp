/*
 * Edits portals, with one scale and one path-effect look held in common. InitNewObject and Select
 * copy the portal's scale into m_portalScale, which the bar shows, and ApplyValues writes it back
 * to the living portals along with the edited portal's path effect. SelectedUpdate takes over from
 * the base while Alt is held, to set the side the portal opens to.
 */
#include "editor/tools/PortalTool.h"

#include "editor/InputFlags.h"
#include "objects/ObjectType.h"
#include "world/Portal.h"

namespace {

constexpr float kPortalHeight = 500.0f;

}  // namespace

PortalTool::PortalTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Portal";
    m_objectType = ObjectType::Portal;
    m_hiddenFromToolsBar = true;
    m_renderKind = 1;
    m_meshName = "Portal";
    m_flags = ToolFlags::Path | ToolFlags::TurnDrag | ToolFlags::PathEffects | ToolFlags::Collision;
}

Portal* PortalTool::GetPortal() const { return dynamic_cast<Portal*>(CurrentObject()); }

void PortalTool::BuildBars() {
    InteractableTool::BuildBars();
    m_bars[1]->AddSeparator("PortalBeg", "");
    m_bars[1]->AddFloat("SCALE", &m_portalScale, "w");
}

void PortalTool::InitNewObject() {
    InteractableTool::InitNewObject();
    Portal* portal = GetPortal();
    if (portal == nullptr) return;
    portal->SetHeight(kPortalHeight);
    ApplyObjectGlobals(portal);
    m_portalScale = portal->m_scale.x;
    // Comes last, since the bounds have to follow both the height set above and the scale the
    // globals may have changed.
    portal->ComputeBounds();
}

void PortalTool::Select(Object* object) {
    InteractableTool::Select(object);
    Portal* portal = GetPortal();
    if (portal == nullptr) return;
    m_portalScale = portal->m_scale.x;
    AddPathEffectOfPath();
}

void PortalTool::ApplyValues() {
    InteractableTool::ApplyValues();
    Portal* edited = GetPortal();
    if (edited == nullptr) return;
    for (Object* object : FetchObjects(ObjectType::Portal)) {
        auto* portal = dynamic_cast<Portal*>(object);
        if (portal == nullptr || portal->IsDead()) continue;
        GiveEvenScale(*portal, m_portalScale);
        SharePathEffect(*edited, *portal);
    }
}

bool PortalTool::SelectedUpdate() {
    Portal* portal = GetPortal();
    // While the collision shapes are being edited, Alt is left to the base.
    if (portal == nullptr || !Held(InputFlags::AltKeyHeld) || m_collisionEditing) {
        return InteractableTool::SelectedUpdate();
    }
    // The side opens toward the cursor.
    const Vector3 d = m_cursor->Xyz() - portal->m_position.Xyz();
    const Vector4& up = portal->m_up;
    // The sign tells on which side of the portal's up vector the cursor lies. With up (0, 1, 0)
    // the sum is just d.x: a cursor 30 to the right gives side 1, one 30 to the left gives -1. A
    // cursor exactly on the line gives 0, which counts as -1.
    portal->SetSide(up.y * d.x - up.x * d.y + up.z * d.z > 0.0f ? 1.0f : -1.0f);
    return false;
}
