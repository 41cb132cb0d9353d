#include "editor/tools/DeathBallTool.h"

#include "objects/ObjectType.h"
#include "world/DeathBall.h"

DeathBallTool::DeathBallTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "DeathBall/StaticDeathBall";
    m_objectType = ObjectType::DeathBall;
    m_meshName = "DeathBall";
    m_renderKind = 1;
    m_flags = ToolFlags::Collision;
}

bool DeathBallTool::IsToolFor(Object* object) {
    if (!InteractableTool::IsToolFor(object)) return false;
    const auto* ball = dynamic_cast<const DeathBall*>(object);
    if (ball == nullptr) return false;
    if (!m_withBehavior) return ball->m_behavior == nullptr;
    return ball->m_behavior != nullptr && ball->m_behavior->GetType() == m_behaviorKind;
}
