#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The heads-up display: on request it fades in the ball count, the level
// time or the saving icon, holds it and fades it out again.
class Hud : public Overlay {
public:
    explicit Hud(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::Hud; }

    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void HandleMessage(Message& message) override;

    void ShowBallCounter();
    void ShowTimeCounter();

    float m_timer = 0.0f;
    float m_balls = 0.0f;
    float m_levelTime = 0.0f;
    // Seconds an item is held before it fades out (the file's "Time").
    float m_time = 0.0f;
    float m_fade = 0.0f;
    bool m_ballCounterShown = false;
    bool m_timeCounterShown = false;
    bool m_saveIconShown = false;
    bool m_ballCounterWaiting = false;
    bool m_timeCounterWaiting = false;
    bool m_fadingIn = false;

private:
    enum Item { BallItem, TimeItem, SaveItem };
    void StepFade(Item item);
    void EndItem(Item item);
    std::vector<NumberPatch*> Patches(std::initializer_list<const char*> names);
};
