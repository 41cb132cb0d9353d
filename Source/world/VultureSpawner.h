#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "world/Enemy.h"


// Sends vultures along a line or curve path once its trigger is reached.
class VultureSpawner : public Enemy {
public:
    explicit VultureSpawner(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::VultureSpawner;
    }

    // Creates the checkpoint trigger that wakes the spawner.
    Object* CreateActivationTrigger() {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::CheckPointTrigger;
        Broadcast(create);
        m_activationTrigger = create.object;
        return m_activationTrigger.Get();
    }

    int32_t m_vultureType = 0;
    float m_vultureSpeed = 0.0f;
    float m_spawnTime = 0.0f;
    // The flight paths are free-standing shapes of the spawner's own.
    LineShape m_ownLinePath;
    CurveShape m_ownCurvePath;
    LineShape* m_linePath = &m_ownLinePath;
    CurveShape* m_curvePath = &m_ownCurvePath;
    ObjectPtr<Object> m_activationTrigger;
    float m_vultureOffset = 0.0f;
    float m_shootTime = 0.0f;
    float m_innerSoundRadius = 0.0f;
    float m_outerSoundRadius = 0.0f;
    LogicItem* m_shootEffect = nullptr;
};
