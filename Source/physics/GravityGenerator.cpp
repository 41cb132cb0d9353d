/*
 * Scales gravity by the body's mass, which integration divides out again.
 */
#include "physics/GravityGenerator.h"

#include "physics/RigidBody.h"

void GravityGenerator::UpdateForce(RigidBody& body, float) {
    if (body.m_inverseMass == 0.0f) return;
    body.m_force += m_gravity * (1.0f / body.m_inverseMass);
}
