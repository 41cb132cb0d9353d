#include "world/RotatorPole.h"

#include "engine/GameEngine.h"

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
