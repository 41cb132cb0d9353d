#pragma once

#include "editor/InteractableTool.h"

class PortalTunnel;

// Places a portal tunnel, which makes its two portals at its start; the
// portals are then edited with their own tool.
class PortalTunnelTool : public InteractableTool {
public:
    PortalTunnelTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Draw(Graphics& graphics) override;
    void InitNewObject() override;

    PortalTunnel* GetTunnel() const;
};
