/*
 * Sizes the plane from the current level in Init and clears its Culled flag on each update. The
 * update does not follow the level's size, so a change there needs another Init.
 */
#include "world/FogPlane.h"

#include "logic/LevelState.h"
#include "objects/ObjectType.h"

FogPlane::FogPlane(GameEngine& engine) : Model(engine) {
    m_type = ObjectType::FogPlane;
    m_flags = ObjectFlags::Visible | ObjectFlags::Active | ObjectFlags::ShadowCaster;
    m_color = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
}

void FogPlane::Init() {
    SetMesh("FogPlane");
    auto level = MakeMessage<MsgGetCurrentLevel>();
    Broadcast(level);
    // Without a current level the plane keeps its size.
    if (level.level == nullptr) return;
    const float width = level.level->m_width, height = level.level->m_height;
    // A level 300 wide gives 300 + 100 = 400.
    SetWidth(width + width / 3.0f);
    SetHeight(height + height / 3.0f);
}

void FogPlane::Update(float) { SetFlag(ObjectFlags::Culled, false); }
