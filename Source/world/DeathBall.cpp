/*
 * Adds a borrowed steering behaviour to the deadly contact of DeathTrigger. SetBehavior is the
 * only place here that borrows or returns one, through broadcast messages, and the other methods
 * pass updates, resets and copies on to it when there is one.
 */
#include "world/DeathBall.h"

#include "engine/Message.h"
#include "rendering/Graphics.h"

void DeathBall::SetBehavior(int32_t type) {
    if (m_behavior != nullptr) {
        auto release = MakeMessage<MsgReleaseBehavior>();
        release.owner = this;
        Broadcast(release);
        m_behavior = nullptr;
    }
    // A type outside the range ends here with the old behaviour already returned, which is how
    // OnDestroy gives it back by passing 0.
    if (type < DeathBallBehavior::Kind::Attack || type > DeathBallBehavior::Kind::Stalk) return;
    auto create = MakeMessage<MsgCreateBehavior>();
    create.kind = type;
    create.owner = this;
    create.behavior = nullptr;
    Broadcast(create);
    m_behavior = create.behavior;
}

void DeathBall::Init() {
    DeathTrigger::Init();
    // The ball is moved by velocity and force, so it is made non-static once the base Init is
    // done.
    SetStatic(false);
}

void DeathBall::Update(float dt) {
    DeathTrigger::Update(dt);
    if (IsDead()) return;
    if (m_behavior != nullptr) m_behavior->Update(dt);
}

void DeathBall::Reset() {
    Interactable::Reset();
    if (m_behavior != nullptr) m_behavior->Reset();
}

void DeathBall::EditorDraw(Graphics& graphics) {
    DeathTrigger::EditorDraw(graphics);
    if (m_behavior == nullptr) return;
    const float r = m_behavior->m_attackRadius;
    graphics.DrawCircle(m_position.x, m_position.y, m_position.z, 2.0f, r, r, 1.0f, 0.0f, 0.0f, 1.0f);
}

void DeathBall::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* other = dynamic_cast<DeathBall*>(clone);
    if (other == nullptr || m_behavior == nullptr) return;
    // The clone needs a behaviour of the same kind first, because the behaviour's CopyTo skips one
    // of another kind.
    other->SetBehavior(m_behavior->GetType());
    if (other->m_behavior != nullptr) m_behavior->CopyTo(*other->m_behavior);
}

void DeathBall::ComputeBounds() {
    if (m_behavior == nullptr) {
        Interactable::ComputeBounds();
        return;
    }
    m_bounds = Vector4(m_behavior->m_attackRadius, m_behavior->m_attackRadius, GetDepth() / 2.0f, 0.0f);
}

void DeathBall::OnDestroy() {
    SetBehavior(0);
    DeathTrigger::OnDestroy();
}
