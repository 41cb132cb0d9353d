#pragma once

#include "editor/InteractableTool.h"

class Vine;

// Draws vines: a line from the top down gives the rope, whose top mass is
// pinned. The rope's stretch and link length are shared by every vine.
class VineTool : public InteractableTool {
public:
    VineTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void OnLineDrawDone(GizmoStatus& status) override;
    void OnLineDrawClosed(GizmoStatus& status) override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    Vine* GetVine() const;

    int m_stretch = 1;
    float m_length = 1.0f;

private:
    void ReadRope();
};
