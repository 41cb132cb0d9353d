#pragma once

#include "editor/InteractableTool.h"

// The base of the pole tools: two-click placing (the first click fixes the
// position, the second the aim), a size shared by every pole of a kind, and
// the path effect kept in step with the pole's path. Only its subclasses
// are built.
class PoleTool : public InteractableTool {
public:
    PoleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // While aiming, a right release goes back to following the cursor.
    void Stop() override;
    void Void() override;
    void FixObject() override;
    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    // Turns the pole's setting toward the cursor, by kind.
    virtual void AimAtCursor() = 0;

    float m_poleScale = 1.0f;
    bool m_aiming = false;
};
