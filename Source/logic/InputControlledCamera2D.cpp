/*
 * Splits the camera's motion in two: HandleInput records held keys, button states and a pan
 * velocity, and Update turns them into a new position and view matrix. The pan velocity is in
 * units per update, not per second, so it is added without dt, while the key speed is scaled by
 * it.
 */
#include "logic/InputControlledCamera2D.h"

#include <cmath>

#include "logic/EditorKeys.h"

void InputControlledCamera2D::SetZoom(float* zoom) {
    m_zoom = zoom;
    // Taking over the present value keeps the next Update from jumping in depth by the gap between
    // the old zoom and the new one.
    if (zoom != nullptr) m_previousZoom = *zoom;
}

void InputControlledCamera2D::HandleInput(Message& message) {
    switch (message.id) {
        case MsgKeyDown:
            m_moveFlags |= EditorKeys::MoveBit(As<MsgKeyDown>(message).key);
            break;
        case MsgKeyUp:
            m_moveFlags &= ~EditorKeys::MoveBit(As<MsgKeyUp>(message).key);
            break;
        case MsgMouseButtonDown: {
            const int32_t button = As<MsgMouseButtonDown>(message).button;
            if (button == EditorKeys::kLeftButton && !m_leftDrag) {
                m_leftDrag = 1;
                m_panVelocityX = m_panVelocityY = 0.0f;
            } else if (button == EditorKeys::kMiddleButton) {
                m_middleButton = 1;
                m_panVelocityX = m_panVelocityY = 0.0f;
            }
            break;
        }
        case MsgMouseButtonUp: {
            const int32_t button = As<MsgMouseButtonUp>(message).button;
            if (button == EditorKeys::kLeftButton) {
                m_leftDrag = 0;
            } else if (button == EditorKeys::kMiddleButton) {
                // A faster release keeps its velocity, which Update then damps: a speed of 40
                // takes 62 updates to fall to kGlideStop or below.
                if (std::hypot(m_panVelocityX, m_panVelocityY) < kGlideSpeed) m_panVelocityX = m_panVelocityY = 0.0f;
                m_middleButton = 0;
            }
            break;
        }
        case MsgMouseMotion: {
            const auto& motion = As<MsgMouseMotion>(message);
            if ((motion.buttonState & EditorKeys::kMiddleHeld) == 0) break;
            // A motion of nothing moves nothing.
            if (motion.dx == 0 && motion.dy == 0) break;
            // The drag scale grows with the zoom: at 600 it is 3.4, so a dx of 10 gives an x
            // velocity of -34.
            const float k = (m_zoom != nullptr ? *m_zoom / 300.0f : 0.0f) + 1.4f;
            m_panVelocityX = -k * static_cast<float>(motion.dx);
            m_panVelocityY = k * static_cast<float>(motion.dy);
            m_moved = 1;
            break;
        }
        default:
            break;
    }
}

void InputControlledCamera2D::Update(float dt) {
    const float zoom = m_zoom != nullptr ? *m_zoom : 0.0f;
    // Up to zoom 700 the keys move at 450; beyond it the speed grows in proportion, giving 900 at
    // 1400.
    const float speed = zoom > kKeySpeedZoom ? zoom / kKeySpeedZoom * kKeySpeed : kKeySpeed;
    const float step = dt * speed;
    if (m_moveFlags & kMoveUp) m_position.y += step;
    if (m_moveFlags & kMoveLeft) m_position.x -= step;
    if (m_moveFlags & kMoveDown) m_position.y -= step;
    if (m_moveFlags & kMoveRight) m_position.x += step;

    // The camera follows the editor's zoom in depth.
    if (m_zoom != nullptr) m_position.z += zoom - m_previousZoom;

    if (!m_leftDrag || m_moved) {
        m_position.x += m_panVelocityX;
        m_position.y += m_panVelocityY;
    }

    m_panVelocityX *= kGlideDamping;
    m_panVelocityY *= kGlideDamping;
    // A middle button held without motion since the last update stops the pan, so the view rests
    // while the mouse does. This test must come before m_moved is cleared below.
    if (std::hypot(m_panVelocityX, m_panVelocityY) <= kGlideStop || (m_middleButton && !m_moved)) {
        m_panVelocityX = m_panVelocityY = 0.0f;
    }

    if (m_zoom != nullptr) m_previousZoom = zoom;
    m_moved = 0;
    BuildViewMatrix();
}
