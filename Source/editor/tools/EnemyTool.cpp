/*
 * Holds what the enemy tools share: the bar values, their spread to all enemies of the type, and
 * the patrol range of ground enemies. Creating or selecting an enemy fills the members from it,
 * and ApplyValues writes them back to every live enemy of m_objectType. PatrolLand switches a tool
 * to ground behaviour, after which a new enemy is tiled on the ground and OnPolygonRangeDone turns
 * the picked range into its patrol path.
 */
#include "editor/tools/EnemyTool.h"

#include "editor/Gizmo.h"
#include "editor/LandOutline.h"
#include "objects/ObjectType.h"
#include "world/Enemy.h"
#include "world/GroundPatroller.h"

EnemyTool::EnemyTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_shapeCommand = "Void";
    m_renderKind = 1;
    m_flags = ToolFlags::Priority;
    m_extraItemKinds.push_back(LogicItemType::SplashEffect);
}

void EnemyTool::PatrolLand() {
    // InitNewObject, OnPolygonRangeDone and Draw all branch on this flag, so it has to be set
    // before the tool handles an enemy.
    m_patrolsLand = true;
    m_flags |= ToolFlags::GroundSnapping;
    m_attachType = ObjectType::Land;
    m_attachMode = GizmoMode::Range;
    m_shapeCommand = "Polygon";
    m_dragShape = "Polygon";
    m_offerTileOnGround = false;
    m_offerScotchOnGround = false;
}

Enemy* EnemyTool::EditedEnemy() const { return dynamic_cast<Enemy*>(CurrentObject()); }

void EnemyTool::BuildBars() {
    InteractableTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("", nullptr);
    if (m_offersEnemySpeed) {
        parameters->AddFloat("EnemySpeed", &m_enemySpeed, "w");
        parameters->SetMin("EnemySpeed", 0);
    }
    parameters->AddFloat("EnemyRotationSpeed", &m_enemyRotationSpeed, "w");
    parameters->SetMin("EnemyRotationSpeed", 0);
    parameters->AddFloat("EnemyScale", &m_enemyScale, "w");
    parameters->SetMin("EnemyScale", 0);
    parameters->SetStep("EnemyScale", 0.1f);
    parameters->AddInt("ZepaballCount", &m_zepaballCount, "w");
    parameters->SetMin("ZepaballCount", 0);
}

void EnemyTool::ReadEnemyValues() {
    Enemy* enemy = EditedEnemy();
    if (enemy == nullptr) return;
    m_enemySpeed = enemy->m_speed;
    m_enemyRotationSpeed = enemy->m_rotationSpeed;
    // One number stands for all three axes, read from x; ApplyValues later makes y and z equal to
    // it.
    m_enemyScale = enemy->m_scale.x;
    m_zepaballCount = enemy->m_ballCount;
}

void EnemyTool::InitNewObject() {
    InteractableTool::InitNewObject();
    Enemy* enemy = EditedEnemy();
    if (enemy == nullptr) return;
    ApplyObjectGlobals(enemy);
    // Read after the globals are applied, so the bar starts from the values the enemy really
    // carries.
    ReadEnemyValues();
    // A ground enemy follows the cursor until it is dropped on a land.
    if (m_patrolsLand) TileOnGround(this);
}

void EnemyTool::Select(Object* object) {
    InteractableTool::Select(object);
    ReadEnemyValues();
}

void EnemyTool::ApplyValues() {
    InteractableTool::ApplyValues();
    Enemy* edited = EditedEnemy();
    if (edited == nullptr) return;
    for (Object* object : FetchObjects(m_objectType)) {
        auto* enemy = dynamic_cast<Enemy*>(object);
        if (enemy == nullptr || enemy->IsDead()) continue;
        // Hornets take the tool's m_speed, since m_enemySpeed is the value of the bar entry that a
        // tool can leave out through m_offersEnemySpeed.
        enemy->m_speed = enemy->GetType() == ObjectType::Hornet ? m_speed : m_enemySpeed;
        enemy->m_rotationSpeed = m_enemyRotationSpeed;
        // All three axes are compared, so an enemy scaled 1, 2, 1 is resized even when the bar
        // says 1, while one that already matches is left alone.
        if (enemy->m_scale.x != m_enemyScale || enemy->m_scale.y != m_enemyScale || enemy->m_scale.z != m_enemyScale) {
            enemy->SetSize(m_enemyScale, m_enemyScale, m_enemyScale);
        }
        enemy->m_ballCount = m_zepaballCount;
        if (enemy == edited) continue;
        // The item is made sure of before the copy, so an enemy that had no splash yet receives
        // the edited one's too. The edited enemy is the source and was skipped above.
        enemy->GetOrAddItem(LogicItemType::SplashEffect);
        Interactable::CopyEffectItem(LogicItemType::SplashEffect, enemy, edited);
    }
}

void EnemyTool::UseParentOutline(Gizmo* gizmo) {
    Enemy* enemy = EditedEnemy();
    if (gizmo == nullptr || enemy == nullptr) return;
    // An enemy whose parent yields no outline leaves the gizmo with the shape it had.
    if (PolygonShape* outline = OutlineOf(enemy->m_parent)) gizmo->SetShape(outline);
}

void EnemyTool::OnPolygonRangeDone(GizmoStatus& status) {
    auto* patroller = dynamic_cast<GroundPatroller*>(CurrentObject());
    if (!m_patrolsLand || patroller == nullptr) return;
    // The cast is unchecked: the caller must pass the status of a polygon gizmo.
    auto& range = static_cast<PolygonGizmoStatus&>(status);
    const Vector3& offset = range.objectOffset;
    // Both ends share one depth and ignore the z of the outline points. An outline point at 100,
    // 50 with an offset of 5, -10, 20 gives a start of 105, 40, -180.
    const float z = -200.0f + offset.z;
    const Vector3 start(range.outlinePoint.x + offset.x, range.outlinePoint.y + offset.y, z);
    const Vector3 end(range.rangeEndPoint.x + offset.x, range.rangeEndPoint.y + offset.y, z);
    // The enemy stands where its patrol starts, as the level will start it;
    // it moves first, since a move in the editor carries the points along.
    patroller->SetPosition(start.x, start.y, start.z, patroller->m_position.w);
    patroller->m_pathStart = start;
    patroller->m_pathEnd = end;
    patroller->m_clockWisePath = range.rangeDirection;
    // Facing is worked out from the path, so both ends and the direction have to be stored before
    // this call.
    patroller->FaceByPath();
    patroller->SelectSnailBasis();
    m_tileMode = false;
    m_shapeCommand = "Polygon";
    // Only an enemy still being placed is released; a placed one that was dragged just gets its
    // new path.
    if (m_placing) ReleaseObject();
}

void EnemyTool::Draw(Graphics& graphics) {
    if (m_collisionEditing || !m_patrolsLand) InteractableTool::Draw(graphics);
    if (!m_patrolsLand) return;
    Gizmo* polygon = FindGizmo(GizmoType::Polygon);
    // While the polygon gizmo is active the stored path is not drawn, as the range is being picked
    // anew.
    if (polygon != nullptr && polygon->IsActive()) return;
    if (auto* patroller = dynamic_cast<GroundPatroller*>(CurrentObject())) patroller->DrawPatrolPath(graphics);
}
