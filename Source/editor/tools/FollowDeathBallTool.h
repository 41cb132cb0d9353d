#pragma once

#include "editor/tools/DeathBallTool.h"

// Places and edits death balls that follow the player near their home.
class FollowDeathBallTool : public DeathBallTool {
public:
    FollowDeathBallTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : DeathBallTool(engine, cursor, input) {
        m_toolPath = "DeathBall/FollowDeathBall";
        m_withBehavior = true;
        m_behaviorKind = 2;
    }
};
