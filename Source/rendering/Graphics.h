#pragma once

#include "engine/System.h"

// The renderer: draws the whole frame once per update.
class Graphics : public System {
public:
    explicit Graphics(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width = 1170;
    int m_height = 760;
};
