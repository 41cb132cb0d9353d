#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "world/Enemy.h"

// The tiger: runs along its land's outline, stops near each end, turns,
// hisses for a while, snaps onto the end point and runs back.
class Tiger : public Enemy {
public:
    explicit Tiger(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::Tiger;
    }

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void DebugDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    void Translate(float dx, float dy, float dz) override;
    void OnDestroy() override;

    void StartHiss();

    int32_t m_classValue = 0;
    bool m_clockWisePath = false;
    Vector3 m_pathStart{};
    Vector3 m_pathEnd{};
    bool m_hasArrived = false;
    bool m_isHissing = false;
    FrameTimer* m_hissTimer = nullptr;
    // Milliseconds; a negative value counts as none.
    int32_t m_hissDuration = -1;
    bool m_warnedParent = false;
    // Stops within this many units of the leg's end on each axis.
    static constexpr float kArrivalDistance = 30.0f;
};
