/*
 * Tells the frog, by a broadcast message, to ride round this pole, and draws that orbit in the
 * editor. The radius and the direction flag feed the message, the drawing and the copy alike.
 */
#include "world/RotatorPole.h"

#include "engine/GameEngine.h"
#include "rendering/Graphics.h"

void RotatorPole::OnGrabbed() {
    auto attach = MakeMessage<MsgFrogAttachToPole>();
    attach.radius = m_radius;
    attach.direction = m_rotationDirection ? 1 : 0;
    attach.pole = this;
    Broadcast(attach);
}

void RotatorPole::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    if (auto* pole = dynamic_cast<RotatorPole*>(clone)) {
        pole->m_radius = m_radius;
        pole->m_rotationDirection = m_rotationDirection;
    }
}

void RotatorPole::EditorDraw(Graphics& graphics) {
    Interactable::EditorDraw(graphics);
    // The orbit the frog rides, and an arrow over the gear for its sense.
    const Vector4& at = m_position;
    graphics.DrawCircle(at.x, at.y, at.z, 1.0f, m_radius, m_radius, 1.0f, 1.0f, 1.0f, 1.0f);
    const float top = at.y + GetHeight();
    // With the pole at x 100, a set flag draws the arrow from 130 to 70, a clear one from 70 to
    // 130.
    const float from = m_rotationDirection ? at.x + 30.0f : at.x - 30.0f;
    const float to = m_rotationDirection ? at.x - 30.0f : at.x + 30.0f;
    graphics.DrawArrow(from, top, at.z, to, top, at.z, 4.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}
