#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/DeathBallBehavior.h"
#include "world/DeathTrigger.h"

// A ball of death that attacks, follows or stalks the player.
class DeathBall : public DeathTrigger {
public:
    explicit DeathBall(GameEngine& engine) : DeathTrigger(engine) {
        m_type = ObjectType::DeathBall;
        SetFlag(ObjectFlags::Frozen, false);
        SetFlag(ObjectFlags::ShadowCaster, true);
    }

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    void EditorDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    void ComputeBounds() override;

    // Gives the current behaviour back to the game logic's pool and borrows
    // one of the type; any type but 1, 2 and 3 leaves the ball without one.
    void SetBehavior(int32_t type);
    // The behaviour goes back to the pool with the ball.
    void OnDestroy() override;

    float m_deathBallScale = 1.0f;
    // Borrowed from the game logic's pool; the pool builds and destroys it.
    DeathBallBehavior* m_behavior = nullptr;
};
