/*
 * Steers the owner by setting its velocity anew on each call, from its distance to the point it
 * left. Going forward or backward, it slows near the far point, then stops and flips m_direction;
 * wrapping around, it keeps full speed and jumps back.
 */
#include "logic/LineMoverItem.h"

// m_direction of the line is the unit vector from the end point toward the
// begin point, so heading for the end is along its negation.

void LineMoverItem::MoveForward() {
    Vector3 position;
    if (!HasLength() || !OwnerPosition(position)) {
        Halt();
        return;
    }
    const Vector3& d = m_line.m_direction;
    Vector3 velocity(-d.x * m_speed, -d.y * m_speed, 0.0f);
    const float travelled = (position - m_line.m_begin).Length();
    if (m_line.m_length - travelled < kEaseDistance) velocity = velocity * kEaseFactor;
    // On a line of length 100, an owner at 101 stops and turns round. MoveBackward then measures 1
    // from the end, so it does not flip straight back.
    if (travelled > m_line.m_length) {
        velocity = Vector3();
        m_direction = 1;
    }
    SetOwnerVelocity(velocity);
}

void LineMoverItem::MoveBackward() {
    Vector3 position;
    if (!HasLength() || !OwnerPosition(position)) {
        Halt();
        return;
    }
    const Vector3& d = m_line.m_direction;
    Vector3 velocity(d.x * m_speed, d.y * m_speed, 0.0f);
    const float travelled = (position - m_line.m_end).Length();
    if (m_line.m_length - travelled < kEaseDistance) velocity = velocity * kEaseFactor;
    if (travelled > m_line.m_length) {
        velocity = Vector3();
        m_direction = 0;
    }
    SetOwnerVelocity(velocity);
}

void LineMoverItem::MoveWrapAround() {
    Vector3 position;
    if (!HasLength() || !OwnerPosition(position)) {
        Halt();
        return;
    }
    const Vector3& d = m_line.m_direction;
    SetOwnerVelocity(Vector3(-d.x * m_speed, -d.y * m_speed, 0.0f));
    // Placing the owner at the begin point resets the distance, so each pass counts one lap.
    if ((position - m_line.m_begin).Length() > m_line.m_length) {
        PlaceOwner(m_line.m_begin);
        ++m_laps;
    }
}
