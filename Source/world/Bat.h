#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Boss.h"

// The bat boss: chases the player, breaks off along its flight curve when
// the player gets away, and is stunned by the hits it takes.
class Bat : public Boss {
public:
    enum class State { Idle, Chase, BeginPath, FollowPath, Stunned };

    explicit Bat(GameEngine& engine) : Boss(engine) {
        m_type = ObjectType::Bat;
    }

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    void Engage() override;

    void Chase();
    void BeginPath();
    void FollowPath();
    void Stunned();
    void TurnOverStep();

    float m_chaseSpeed = 0.0f;
    float m_batTurnSpeed = 0.0f;
    int32_t m_turnSign = 1;
    int32_t m_turnStepCount = 0;
    bool m_isTurningOver = false;
    float m_pathParameter = 0.0f;
    float m_pathSpeed = 0.0f;
    float m_giveUpDistance = 0.0f;
    Vector3 m_pathPoint{};
    Vector3 m_pathTangent{};
    CurveShape m_flightCurve;
    State m_batState = State::Idle;
};
