#pragma once

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "physics/CurveShape.h"
#include "world/Enemy.h"

class PolygonMoverItem;

// One stage of a boss: the path it travels once the stage's trigger fired.
struct BossStage {
    std::vector<Vector3> points;
    ObjectPtr<Trigger> trigger;
};

// The base of the bosses: waits for the trigger of its stage, travels the
// stage's path with a polygon mover and then engages the player in its own
// way. Only made by type id; no file gives its stages.
class Boss : public Enemy {
public:
    explicit Boss(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::Boss;
        // A boss never fires as an enemy: its stages decide.
        m_mode = -1;
    }

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void OnDestroy() override;
    virtual void Engage() {}

    PolygonMoverItem* Mover() const;

    std::vector<BossStage> m_stages;
    bool m_isWaiting = true;
    bool m_isRunning = false;
    int32_t m_stageIndex = 0;
    ObjectPtr<Trigger> m_stageTrigger;
    int32_t m_hitCount = 0;
    int32_t m_hitsPerStun = 0;
    bool m_isStunned = false;
    bool m_isDefeated = false;
    FrameTimer* m_timer = nullptr;
};
