#pragma once

#include "editor/tools/ScreenTool.h"

class Hud;

// The heads-up display's tool: "TestHud" plays the ball counter's fade in,
// hold and fade out in the editor, where the game does not update the HUD.
class HudTool : public ScreenTool {
public:
    HudTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    bool PlacingUpdate() override;
    void BuildBars() override;
    void TestHud();

    Hud* GetHud() const;
    bool m_testing = false;
};
