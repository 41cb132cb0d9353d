/*
 * Tells the frog, by a broadcast message, to hang from this pole, and passes on the longest tongue
 * it allows. The same length is drawn in the editor.
 */
#include "world/SwingerPole.h"

#include "engine/GameEngine.h"
#include "rendering/Graphics.h"

void SwingerPole::OnGrabbed() {
    auto attach = MakeMessage<MsgFrogAttachToPole>();
    attach.tongueLength = m_maxTongueLength;
    attach.pole = this;
    Broadcast(attach);
}

void SwingerPole::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    if (auto* pole = dynamic_cast<SwingerPole*>(clone)) pole->m_maxTongueLength = m_maxTongueLength;
}

void SwingerPole::EditorDraw(Graphics& graphics) {
    Interactable::EditorDraw(graphics);
    // How far below the pole a frog on the longest tongue hangs.
    const Vector4& at = m_position;
    // A pole at y 200 with a length of 80 gets a line down to y 120.
    graphics.DrawLine(at.x, at.y, at.z, at.x, at.y - m_maxTongueLength, at.z, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}
