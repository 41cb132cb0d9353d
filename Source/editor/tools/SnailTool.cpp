/*
 * Sets up the snail's placing on land and turns the snail while its range is picked, by comparing
 * the direction of the range with the sign of the snail's z direction.
 */
#include "editor/tools/SnailTool.h"

#include "editor/Gizmo.h"
#include "editor/tools/ToolMeshes.h"
#include "objects/ObjectType.h"
#include "world/Enemy.h"

SnailTool::SnailTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : EnemyTool(engine, cursor, input) {
    m_toolPath = "Enemy/Snail";
    m_objectType = ObjectType::Snail;
    // Derived from m_toolPath, which therefore has to be set first.
    m_meshName = ToolMeshName(m_toolPath);
    m_flags |= ToolFlags::Collision;
    PatrolLand();
}

void SnailTool::OnPolygonRangeFrame(GizmoStatus& status) {
    Enemy* snail = EditedEnemy();
    if (snail == nullptr || !status.rangeStartPicked) return;
    const bool clockwise = static_cast<PolygonGizmoStatus&>(status).rangeDirection;
    const float facing = snail->m_direction.z;
    if (!clockwise && facing < 0.0f) {
        snail->m_direction.z = 1.0f;
    } else if (clockwise && facing > 0.0f) {
        snail->m_direction.z = -1.0f;
    } else {
        // Already facing the right way, or z is 0: the basis is chosen again only after a turn.
        return;
    }
    snail->SelectSnailBasis();
}
