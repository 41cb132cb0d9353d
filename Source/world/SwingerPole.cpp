#include "world/SwingerPole.h"

#include "engine/GameEngine.h"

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
