/*
 * Replaces the whole pose in one step and rebuilds the view matrix on each update, whatever the
 * frame time.
 */
#include "logic/CutCamera.h"

void CutCamera::Update(float) { BuildViewMatrix(); }

void CutCamera::SetPose(float x, float y, float z, float w, float zoom, float angle) {
    m_previousPosition = m_position;
    m_previousZoom = m_zoom;
    m_previousRollAngle = m_rollAngle;
    m_position = Vector4(x, y, z, w);
    m_zoom = zoom;
    m_rollAngle = angle;
}
