/*
 * Edits vacuum tubes, with two sorts of values on one bar. Initial speed and acceleration belong
 * to the tube remembered in m_tube; entrance radius, entrance angle and top speed are written to
 * the live tubes that FetchObjects returns. InitNewObject and Select set m_tube first and then
 * read from it through GetTube.
 */
#include "editor/tools/VacuumTubeTool.h"

#include "physics/CircleShape.h"
#include "world/VacuumTube.h"

VacuumTube* VacuumTubeTool::GetTube() const { return dynamic_cast<VacuumTube*>(m_tube.Get()); }

void VacuumTubeTool::BuildBars() {
    CollectionCurveTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("TubeBeg", "");
    parameters->AddFloat("InitialSpeed", &m_initialSpeed, "w");
    parameters->SetMin("InitialSpeed", 1100);
    parameters->SetMax("InitialSpeed", 2000);
    parameters->AddFloat("Acceleration", &m_acceleration, "w");
    parameters->SetMin("Acceleration", 2);
    parameters->SetMax("Acceleration", 15);
    parameters->SetStep("Acceleration", 0.5f);
    parameters->AddFloat("ENTRANCE_RADIUS", &m_entranceRadius, "w");
    parameters->SetMin("ENTRANCE_RADIUS", 0);
    parameters->AddFloat("ENTRANCE_ANGLE", &m_entranceAngle, "w");
    parameters->SetMin("ENTRANCE_ANGLE", 10);
    parameters->SetMax("ENTRANCE_ANGLE", 85);
    parameters->AddFloat("MAX_SPEED", &m_maxSpeed, "w");
    parameters->SetMin("MAX_SPEED", 2000);
}

// The radius is not a field of the tube but that of its entrance circle; a tube without one reads
// as 0.
void VacuumTubeTool::ReadSharedValues(VacuumTube& tube) {
    const CircleShape* entrance = tube.GetEntrance();
    m_entranceRadius = entrance != nullptr ? entrance->m_radius : 0.0f;
    m_entranceAngle = tube.m_entranceAngle;
    m_maxSpeed = tube.m_maxSpeed;
}

void VacuumTubeTool::InitNewObject() {
    CollectionCurveTool::InitNewObject();
    m_separation = 0.0f;
    m_initialSpeed = 1100.0f;
    m_acceleration = 2.0f;
    m_tube = CurrentObject();
    if (VacuumTube* tube = GetTube()) {
        ApplyObjectGlobals(tube);
        ReadSharedValues(*tube);
    }
}

void VacuumTubeTool::Select(Object* object) {
    CollectionCurveTool::Select(object);
    m_tube = object;
    VacuumTube* tube = GetTube();
    if (tube == nullptr) return;
    m_initialSpeed = tube->m_initialSpeed;
    // Undoes the factor that ApplyValues stores: 1.006 gives 0.006 / 0.003 = 2 on the bar. The two
    // formulas must change together, or selecting a tube and applying would alter its
    // acceleration.
    m_acceleration = (tube->m_acceleration - 1.0f) / kAccelerationRate;
    ReadSharedValues(*tube);
}

void VacuumTubeTool::ApplyValues() {
    CollectionCurveTool::ApplyValues();
    // The speed values are written only while the remembered tube is also the current object, so
    // they do not land on it once something else is in hand.
    if (VacuumTube* tube = GetTube(); tube != nullptr && CurrentObject() == tube) {
        tube->m_initialSpeed = m_initialSpeed;
        tube->m_acceleration = 1.0f + kAccelerationRate * m_acceleration;
    }
    // The spacing is fixed for tubes, so whatever the inherited field held, including the 0 from
    // InitNewObject, is replaced by 50 on each apply.
    m_separation = kTubeSeparation;
    for (Object* object : FetchObjects(ObjectType::VacuumTube)) {
        auto* each = dynamic_cast<VacuumTube*>(object);
        if (each == nullptr || each->IsDead()) continue;
        each->m_separation = kTubeSeparation;
        if (CircleShape* entrance = each->GetEntrance()) entrance->m_radius = m_entranceRadius;
        each->m_entranceAngle = m_entranceAngle;
        each->m_maxSpeed = m_maxSpeed;
    }
}
