#include "world/DeathBall.h"

#include "engine/Message.h"

void DeathBall::SetBehavior(int32_t type) {
    if (m_behavior != nullptr) {
        auto release = MakeMessage<MsgReleaseBehavior>();
        release.owner = this;
        Broadcast(release);
        m_behavior = nullptr;
    }
    if (type < DeathBallBehavior::Kind::Attack || type > DeathBallBehavior::Kind::Stalk) return;
    auto create = MakeMessage<MsgCreateBehavior>();
    create.kind = type;
    create.owner = this;
    Broadcast(create);
    m_behavior = create.behavior;
}

void DeathBall::OnDestroy() {
    SetBehavior(0);
    DeathTrigger::OnDestroy();
}
