#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "objects/Trigger.h"

class Character;
class Frog;
class LogicItem;
class Pelican;
class Snake;
struct FrameTimer;

// The base of the creatures that hurt the player on touch. It fires on the
// rising edge of a touch by the character in play and decides by that
// character's kind and state who wins: the pelican swirling or bursting, the
// frog's tongue tip and the snake in the air defeat it; otherwise the
// character's shield takes the hit when up, else the death pause begins. A
// defeated enemy hides (a vulture dies), flings its balls and splashes. The
// ground patrollers turn around with the operations here.
class Enemy : public Trigger {
public:
    explicit Enemy(GameEngine& engine);

    void Init() override;
    void Reset() override;
    void OnDestroy() override;
    void SetParent(Object* parent) override;
    bool HasParent() override;
    void Fire() override;
    // True while a shape of the character in play overlaps the enemy: the
    // edge the enemy fires on, so that other bodies neither fire it nor hide
    // the player's touch behind their own.
    bool TestCondition() override;

    // Hides the enemy (kills a vulture), flings its balls and splashes along
    // the direction, a unit vector or zero.
    void Defeat(const Vector3& direction);
    // Each answers true when the touch is handled (no death pause).
    bool ReactToPelican(Pelican& pelican);
    bool ReactToFrog(Frog& frog);
    bool ReactToSnake(Snake& snake);
    // The character's shield takes the hit when it is up: true then.
    bool ShieldTakesHit(Character& character);

    // The turn-around of the ground patrollers: StartTurn flips the leg and
    // starts a 7-frame countdown; TurnStep turns the facing by the rotate
    // speed and ends the turn once the countdown passed and the facing is
    // within the window of the opposite side.
    void StartTurn();
    void TurnStep();
    // The snail's collision set by its facing: 1 facing +z, else 0.
    void SelectSnailBasis();

    float m_speed = 0.0f;
    // Degrees a frame during a turn-around.
    float m_rotationSpeed = 0.0f;
    int32_t m_ballCount = 1;
    int32_t m_battleId = -1;
    LogicItem* m_splashEffect = nullptr;
    ObjectPtr<Object> m_patrolLand;
    FrameTimer* m_turnAroundTimer = nullptr;
    bool m_isReturning = false;
    bool m_isTurning = false;
    // The facing's z a turn ends on: the opposite of the facing it began in.
    float m_turnTarget = 1.0f;
    // Set by the defeat, cleared by Reset; a battle counts its members by it.
    bool m_defeated = false;
    // The turn ends only when the facing's z lies in this window about ±1.
    static constexpr float kTurnWindowLow = 0.99f;
    static constexpr float kTurnWindowHigh = 1.01f;
    static constexpr int kTurnFrames = 7;

protected:
    // Borrows a frame timer from the game logic; null with one console line
    // when none is lent.
    FrameTimer* BorrowTimer(const char* what);
    void GiveBackTimer(FrameTimer*& timer);
};
