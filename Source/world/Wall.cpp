/*
 * Switches the wall between solid and sensor each update, depending on whether the player is a
 * bursting pelican; a pelican found first among the sensor contacts then hides and deactivates it
 * until Reset.
 */
#include "world/Wall.h"

#include "characters/Pelican.h"
#include "physics/Shape.h"

Wall::Wall(GameEngine& engine) : Barrage(engine) {
    m_type = ObjectType::Wall;
    m_name = "Wall";
}

void Wall::Init() {
    Interactable::Init();
    m_endTileArt = "Wall";
    m_bodyTileArt = "Wall";
    BuildTiles();
    AddSound("BarrageBreak");
}

void Wall::Update(float) {
    if (!HasFlag(ObjectFlags::Active)) return;
    auto* pelican = dynamic_cast<Pelican*>(GetPlayer());
    const bool bursting = pelican != nullptr && pelican->m_isBursting;
    SetFlag(ObjectFlags::Sensor, bursting);
    SetFlag(ObjectFlags::Solid, !bursting);
    if (!m_inSensorContact || m_sensorContacts.empty() || m_sensorContacts.front() == nullptr) return;
    // Looks at the front contact alone, so another body ahead of the pelican in the list delays
    // the break.
    RigidBody* body = m_sensorContacts.front()->m_owner;
    if (body == nullptr || body->GetType() != ObjectType::Pelican) return;
    SetActive(false);
    SetVisible(false);
    if (!m_menu) PlaySound("BarrageBreak");
}

void Wall::Reset() {
    Interactable::Reset();
    SetActive(true);
    SetVisible(true);
    SetFlag(ObjectFlags::Solid, true);
    SetFlag(ObjectFlags::Sensor, false);
}
