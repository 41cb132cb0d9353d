#pragma once

#include "editor/tools/PoleTool.h"

class SwingerPole;

// Places swinger poles, which the frog swings from on its tongue; one click
// places one (there is no aim), and an Alt-drag below it sets the longest
// tongue.
class PoleSwingerTool : public PoleTool {
public:
    PoleSwingerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void TweakAltKeyMouseMotion() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    // A swinger is fixed as soon as it is placed.
    void AimAtCursor() override;

    SwingerPole* EditedPole() const;

    float m_length = 0.0f;
};
