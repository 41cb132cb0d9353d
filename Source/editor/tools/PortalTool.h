#pragma once

#include "editor/InteractableTool.h"

class Portal;

// Edits the portals a tunnel made (it has no button of its own): their
// shared size and path-effect look, their paths, and with Alt the side
// they open to, which follows the cursor.
class PortalTool : public InteractableTool {
public:
    PortalTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void Select(Object* object) override;
    bool SelectedUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;

    Portal* GetPortal() const;

    float m_portalScale = 1.0f;
};
