/*
 * Edits vulture spawners through plain member fields that the bar shows. InitNewObject and Select
 * load those fields from the spawner, and ApplyValues writes them back: spawn time and speed to
 * the edited spawner alone, shoot offset, shoot time and the shoot effect to the other live
 * spawners as well. The fields must therefore be loaded before ApplyValues runs, or old values
 * would spread over the level. AimWhileDrawing places and turns the spawner while its path is
 * drawn.
 */
#include "editor/tools/VultureTool.h"

#include <algorithm>

#include "editor/Aiming.h"
#include "editor/InputFlags.h"
#include "logic/ShootEffect.h"
#include "world/VultureSpawner.h"

namespace {

constexpr float kNewVultureSpeed = 20.0f;
constexpr float kMaxSpawnTime = 2.0f;
constexpr float kSpawnTimeStep = 0.1f;

}  // namespace

VultureTool::VultureTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : EnemyTool(engine, cursor, input) {
    m_objectType = ObjectType::VultureSpawner;
    m_flags |= ToolFlags::Sound | ToolFlags::Collision | ToolFlags::TurnDrag;
    m_extraItemKinds.push_back(LogicItemType::ShootEffect);
}

// Null both when there is no current object and when it is of another type, so callers test the
// result.
VultureSpawner* VultureTool::EditedSpawner() const { return dynamic_cast<VultureSpawner*>(CurrentObject()); }

bool VultureTool::IsToolFor(Object* object) {
    if (!EnemyTool::IsToolFor(object)) return false;
    const auto* spawner = dynamic_cast<const VultureSpawner*>(object);
    return spawner != nullptr && spawner->m_vultureType == m_vultureType;
}

void VultureTool::BuildBars() {
    EnemyTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("VultureStart", nullptr);
    parameters->AddFloat("SpawnTime", &m_spawnTime, "w");
    parameters->SetMin("SpawnTime", 0);
    // Has to agree with kMaxSpawnTime, which limits the mouse wheel.
    parameters->SetMax("SpawnTime", 2);
    parameters->SetStep("SpawnTime", kSpawnTimeStep);
    parameters->AddSeparator("", nullptr);
    parameters->AddFloat("SHOOT_OFFSET", &m_shootOffset, "w");
    parameters->SetMin("SHOOT_OFFSET", 0);
    parameters->AddFloat("SHOOT_TIME", &m_shootTime, "w");
    parameters->SetMin("SHOOT_TIME", 0);
    parameters->SetStep("SHOOT_TIME", 0.01f);
}

void VultureTool::InitNewObject() {
    EnemyTool::InitNewObject();
    VultureSpawner* spawner = EditedSpawner();
    if (spawner == nullptr) return;
    m_spawnTime = 0.0f;
    spawner->m_spawnTime = 0.0f;
    m_vultureSpeed = kNewVultureSpeed;
    // The spawner holds twice the tool's figure: 20 here is stored as 40, and Select halves it
    // again.
    spawner->m_vultureSpeed = m_vultureSpeed * 2.0f;
    ApplyObjectGlobals(spawner);
    // Read back after ApplyObjectGlobals, so that the tool takes over what the spawner now holds;
    // otherwise the next ApplyValues would give stale values to all spawners.
    m_shootOffset = spawner->m_vultureOffset;
    m_shootTime = spawner->m_shootTime;
    // Without this mark IsToolFor could refuse the spawner this tool has just made.
    spawner->m_vultureType = m_vultureType;
}

void VultureTool::Select(Object* object) {
    EnemyTool::Select(object);
    VultureSpawner* spawner = EditedSpawner();
    if (spawner == nullptr) return;
    m_spawnTime = spawner->m_spawnTime;
    m_vultureSpeed = spawner->m_vultureSpeed / 2.0f;
    m_shootOffset = spawner->m_vultureOffset;
    m_shootTime = spawner->m_shootTime;
}

void VultureTool::ApplyValues() {
    EnemyTool::ApplyValues();
    VultureSpawner* edited = EditedSpawner();
    if (edited == nullptr) return;
    edited->m_spawnTime = m_spawnTime;
    edited->m_vultureSpeed = m_vultureSpeed * 2.0f;
    // May be null; the separation is then left alone in the loop below.
    auto* shoot = dynamic_cast<ShootEffect*>(edited->FindItem(LogicItemType::ShootEffect));
    for (Object* object : FetchObjects(m_objectType)) {
        auto* spawner = dynamic_cast<VultureSpawner*>(object);
        if (spawner == nullptr || spawner->IsDead()) continue;
        spawner->m_vultureOffset = m_shootOffset;
        spawner->m_shootTime = m_shootTime;
        // The shared values above reach the edited spawner too, but it is the source of the effect
        // copy and must not be copied onto itself.
        if (spawner == edited) continue;
        auto* own = dynamic_cast<ShootEffect*>(spawner->GetOrAddItem(LogicItemType::ShootEffect));
        Interactable::CopyEffectItem(LogicItemType::ShootEffect, spawner, edited);
        if (own != nullptr && shoot != nullptr) own->m_separation = shoot->m_separation;
    }
}

void VultureTool::TweakCtrlKeyMouseWheelUp() {
    // Wheel up shortens the time and stops at 0, so 0.05 becomes 0 and not -0.05. The spawner is
    // written at once.
    m_spawnTime = std::max(0.0f, m_spawnTime - kSpawnTimeStep);
    if (VultureSpawner* spawner = EditedSpawner()) spawner->m_spawnTime = m_spawnTime;
}

void VultureTool::TweakCtrlKeyMouseWheelDown() {
    m_spawnTime = std::min(kMaxSpawnTime, m_spawnTime + kSpawnTimeStep);
    if (VultureSpawner* spawner = EditedSpawner()) spawner->m_spawnTime = m_spawnTime;
}

Vector3 VultureTool::Muzzle() const {
    VultureSpawner* spawner = EditedSpawner();
    if (spawner == nullptr) return Vector3();
    // The up vector turned a quarter counterclockwise: up (0, 1) gives side (-1, 0), so a spawner
    // 80 wide has its muzzle 40 to the left of its position. The vector is not normalized, so the
    // length of up scales the distance.
    const Vector3 side(-spawner->m_up.y, spawner->m_up.x, 0.0f);
    return spawner->m_position.Xyz() + side * (spawner->GetWidth() * 0.5f);
}

void VultureTool::AimWhileDrawing(int pointsDrawn, const Vector3& toward) {
    VultureSpawner* spawner = EditedSpawner();
    if (spawner == nullptr) return;
    if (pointsDrawn == 0) {
        spawner->SetPosition(m_cursor->x, m_cursor->y, m_cursor->z, m_cursor->w);
        if (Held(InputFlags::RightMouseReleased)) {
            spawner->m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
            spawner->UpdateAngleFromUp();
        }
        return;
    }
    // Points after the first shape only the path; the spawner keeps its turn.
    if (pointsDrawn != 1) return;
    // The cursor on the spawner gives no way to turn.
    Vector3 n;
    if (!AimToward(spawner->m_position.Xyz(), toward, AimTurn::None, n)) return;
    // The turn is 0 when up stands at right angles to the direction; an angle of 120 degrees
    // between them gives a turn of 30.
    spawner->Rotate(AngleBetweenDegrees(spawner->m_up.Xyz(), n) - 90.0f);
    spawner->UpdateAngleFromUp();
}
