#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/Interactable.h"

class Snake;
struct FrameTimer;

// A round body that catches the snake. The base finds the snake, gates the
// catching with a timer (a released snake is left alone for a while) and
// does the release every planet shares; the kinds catch in their own way.
class Planet : public Interactable {
public:
    explicit Planet(GameEngine& engine);

    // The planets' radius: their half extents and the rotator's pull-in.
    static constexpr float kRadius = 170.0f;
    // How long a released snake is not caught again.
    static constexpr unsigned int kReleaseMs = 400;

    void Init() override;
    // Runs the logic items, then catches while the timer lets it.
    void Update(float dt) override;
    void OnDestroy() override;

    // Lets the snake go: not holding, the timer restarted, and the snake told.
    virtual void Release();
    virtual void Attract() = 0;

    // The snake, looked up again while there is none.
    Snake* GetSnake();

    ObjectPtr<Snake> m_snake;
    FrameTimer* m_attractTimer = nullptr;
    bool m_isHolding = false;
    bool m_headCaptured = false;
    // Set by the game logic while this is the planet the snake has just left
    // for another; it refuses the snake until the snake leaves that one.
    bool m_left = false;
};
