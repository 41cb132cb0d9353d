#pragma once

#include "editor/tools/PoleTool.h"

class RotatorPole;

// Places rotator poles, the gears the frog rides around: the aim (and an
// Alt-drag) picks the turning direction by the cursor's side, and the
// Alt-drag sets the radius.
class PoleRotatorTool : public PoleTool {
public:
    PoleRotatorTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void TweakAltKeyMouseMotion() override;
    void Select(Object* object) override;
    bool SelectedUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;
    void AimAtCursor() override;

    RotatorPole* EditedPole() const;

    float m_radius = 0.0f;
};
