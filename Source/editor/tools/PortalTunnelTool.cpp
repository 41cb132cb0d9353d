/*
 * Creates a portal tunnel together with its two end portals and marks the corners of those portals
 * while drawing. InitNewObject has the portals made by the portal tool, so they get that tool's
 * height and globals, then stores them in the tunnel's two slots. Draw reads them back from the
 * tunnel and passes over an end that is missing.
 */
#include "editor/tools/PortalTunnelTool.h"

#include "objects/ObjectType.h"
#include "rendering/Graphics.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"

namespace {

// How far each portal stands from the tunnel's centre along x.
constexpr float kPortalOffset = 250.0f;

}  // namespace

PortalTunnelTool::PortalTunnelTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Toys/Portals";
    m_objectType = ObjectType::PortalTunnel;
}

PortalTunnel* PortalTunnelTool::GetTunnel() const { return dynamic_cast<PortalTunnel*>(CurrentObject()); }

void PortalTunnelTool::InitNewObject() {
    InteractableTool::InitNewObject();
    PortalTunnel* tunnel = GetTunnel();
    if (tunnel == nullptr) return;
    const Vector4 p = tunnel->m_position;
    const struct {
        float offset;
        float side;
        // A reference, so that the assignment in the loop lands in the tunnel's own member and not
        // in a copy.
        ObjectPtr<Object>& slot;
    } ends[] = {{kPortalOffset, -1.0f, tunnel->m_portalA}, {-kPortalOffset, 1.0f, tunnel->m_portalB}};
    for (const auto& end : ends) {
        auto* portal = dynamic_cast<Portal*>(CreateThroughItsTool(ObjectType::Portal));
        // A portal that could not be made leaves its slot as it was; the other end is still tried.
        if (portal == nullptr) continue;
        portal->SetPosition(p.x + end.offset, p.y, p.z, p.w);
        portal->SetSide(end.side);
        end.slot = portal;
    }
}

void PortalTunnelTool::Draw(Graphics& graphics) {
    InteractableTool::Draw(graphics);
    PortalTunnel* tunnel = GetTunnel();
    if (tunnel == nullptr) return;
    for (Portal* portal : {tunnel->PortalA(), tunnel->PortalB()}) {
        if (portal == nullptr) continue;
        // The marks are given half extents, measured from the portal's centre.
        graphics.DrawCornerMarks(portal->GetWidth() / 2.0f, portal->GetHeight() / 2.0f, portal->m_angle, 2.0f,
                                 portal->m_position, 1.0f, 1.0f, 1.0f, 1.0f);
    }
}
