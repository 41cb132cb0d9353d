#pragma once

#include "editor/tools/ScreenTool.h"

// The level splash's tool: while it places, the splash shows a sample
// title every frame, so that the title's place and scale show as they are
// edited; a started tool gives the splash a fade of one second.
class LevelSplashTool : public ScreenTool {
public:
    LevelSplashTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    bool PlacingUpdate() override;
    void InitNewObject() override;
};
