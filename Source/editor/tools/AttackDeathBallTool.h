#pragma once

#include "editor/tools/DeathBallTool.h"

// Places and edits death balls that attack the player after a rumble.
class AttackDeathBallTool : public DeathBallTool {
public:
    AttackDeathBallTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : DeathBallTool(engine, cursor, input) {
        m_toolPath = "DeathBall/AttackDeathBall";
        m_withBehavior = true;
        m_behaviorKind = 1;
    }
};
