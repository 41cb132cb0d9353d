#include "world/Hornet.h"

#include "logic/LogicItem.h"
#include "objects/ObjectType.h"
#include "rendering/MeshRenderable.h"

void Hornet::Init() {
    Enemy::Init();
    if (MeshRenderable* mesh = GetMeshRenderable()) mesh->PlayAnimationIndex(0, 0.0f);
    // Every hornet bobs, with the globals' values when they gave some.
    m_levitation = GetOrAddItem(LogicItemType::Levitation);
    AddSound("HornetBuzzing");
    LoopSound("HornetBuzzing");
}
