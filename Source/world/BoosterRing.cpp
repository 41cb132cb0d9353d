/*
 * Gives the pelican one boost when it touches the line across the ring. BuildShapes lays the line
 * through the ring's centre, Update looks for the pelican among the sensor contacts and passes it
 * the line's normal, and the used mark then blocks another boost until it is cleared, as Reset
 * does.
 */
#include "world/BoosterRing.h"

#include "characters/Pelican.h"
#include "engine/GameEngine.h"
#include "physics/LineShape.h"

BoosterRing::BoosterRing(GameEngine& engine) : Interactable(engine) {
    m_type = ObjectType::BoosterRing;
    m_name = "BoosterRing";
    SetFlag(ObjectFlags::Sensor, true);
    m_scale = Vector3(m_scale.x * 2.0f, m_scale.y * 2.0f, m_scale.z * 2.0f);
}

void BoosterRing::BuildShapes() {
    ComputeBoundingRadius();
    QueryPlayer();
    SetStatic(true);
    RemoveGravity();
    m_line = dynamic_cast<LineShape*>(AddShape(ShapeKind::Line));
    if (m_line == nullptr) return;
    const Vector3 at = m_position.Xyz();
    const Vector3 up = m_up.Xyz();
    const float h = GetHeight();
    m_line->SetPosition(m_position);
    // The line is centred on the ring: at a height of 200 its ends lie 100 from the centre, up and
    // down the up axis.
    m_line->SetEndPoints(at + up * (h / 2.0f), at - up * (h / 2.0f));
    m_line->Recompute();
    ComputeBoundingRadius();
}

void BoosterRing::Update(float dt) {
    Interactable::Update(dt);
    if (!m_inSensorContact || m_used || m_line == nullptr) return;
    // The boost belongs to the pelican alone, and only its own shapes
    // passing the line count.
    auto* pelican = dynamic_cast<Pelican*>(GetPlayer());
    if (pelican == nullptr) return;
    bool touched = false;
    for (Shape* shape : m_sensorContacts) touched = touched || Character::IsPlayerContact(pelican, shape);
    if (!touched) return;
    pelican->BoostThroughRing(m_line->m_normal.x, m_line->m_normal.y, m_line->m_normal.z, this);
    m_used = 1;
}

void BoosterRing::Reset() {
    Interactable::Reset();
    m_used = 0;
}
