#pragma once

#include "editor/tools/DeathBallTool.h"

// Places and edits death balls that stalk the player once engaged.
class StalkDeathBallTool : public DeathBallTool {
public:
    StalkDeathBallTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : DeathBallTool(engine, cursor, input) {
        m_toolPath = "DeathBall/StalkDeathBall";
        m_withBehavior = true;
        m_behaviorKind = 3;
    }
};
