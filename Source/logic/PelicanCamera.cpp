/*
 * Places the camera for a pelican target and hands other targets to the base camera. Follow picks
 * a desired point from the pelican's state, with game over ahead of tube riding and that ahead of
 * the ordinary offset, then eases towards it. The entry hold, a flag on the pelican, carries a
 * tube entry from one call to the next.
 */
#include "logic/PelicanCamera.h"

#include "characters/Pelican.h"
#include "engine/Matrix4.h"

namespace {

constexpr int32_t kPelicanKind = 1;

// The pelican's facing frame: up and the reverse of its direction.
Matrix4 FacingFrame(const Object& pelican) {
    return Matrix4::FromAxes(pelican.m_up.Xyz(), -pelican.m_direction.Xyz());
}

}  // namespace

void PelicanCamera::FindTarget() { FindCharacter(kPelicanKind, "PelicanCamera"); }

Vector4 PelicanCamera::GetTargetPoint() {
    auto* pelican = dynamic_cast<Pelican*>(m_target.Get());
    if (pelican == nullptr) return TargetCamera::GetTargetPoint();
    const Vector3 ahead = FacingFrame(*pelican).RotateVector(
        Vector3(pelican->m_lookAheadDistance, pelican->m_cameraHeightOffset, 0.0f));
    return Vector4(pelican->m_position.x + ahead.x, pelican->m_position.y + ahead.y,
                   pelican->m_position.z + pelican->m_cameraOffset.z, 0.0f);
}

void PelicanCamera::Follow(Object& target) {
    auto* pelican = dynamic_cast<Pelican*>(&target);
    if (pelican == nullptr) {
        TargetCamera::Follow(target);
        return;
    }
    // While this is set, the camera is not moved here.
    if (pelican->m_respawnArmed) return;

    const Vector3 at = pelican->m_position.Xyz();
    Vector3 desired;
    if (pelican->m_isGameOver) {
        desired = at + Vector3(0.0f, 0.0f, kGameOverDistance);
    } else if (pelican->m_ridingTube) {
        desired = pelican->m_ridePoint + pelican->m_rideTangent * pelican->m_boosterTubeFrontOffset;
        desired.z = pelican->m_ridePoint.z + pelican->m_boosterTubeZoom;
    } else {
        const Vector3& offset = pelican->m_cameraOffset;
        const Vector3 turned = FacingFrame(*pelican).RotateVector(Vector3(offset.x, offset.y, 0.0f));
        // Only x and y come from the turned offset; z is added unturned, so facing does not change
        // the depth.
        desired = Vector3(at.x + turned.x, at.y + turned.y, at.z + offset.z);
    }

    // On a tube, once the camera has caught up, it sits on the ride point.
    const bool onTube = pelican->m_ridingTube && !pelican->m_isGameOver;
    const float factor = (onTube && !pelican->m_tubeEntryHold) ? 1.0f : pelican->m_cameraSlowDown;
    EaseToward(desired, factor);
    // Checked after the ease, so the full factor starts with the next call. Clearing the hold lets
    // StartTurn run once per hold.
    if (onTube && pelican->m_tubeEntryHold && m_lastStep.Length() <= kTubeCaughtUp) {
        pelican->m_tubeEntryHold = 0;
        pelican->StartTurn();
    }
}
