#pragma once

#include "engine/Message.h"

class GameEngine;
class MessageBus;

// The base of every engine system, asset register, the camera switch and every
// editor tool. Constructing a system subscribes it to the engine's bus, so the
// bus lists the systems in the engine's construction order.
class System {
public:
    explicit System(GameEngine& engine);
    virtual ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    virtual void Init();
    virtual void Update(float dt);
    virtual void Shutdown();
    virtual void HandleMessage(Message& message);

    // The callback every system subscribes with.
    static void ForwardMessage(void* listener, Message& message);

    GameEngine& Engine() const { return m_engine; }

protected:
    MessageBus& Bus() const;
    void Broadcast(Message& message) const;
    // Whether the level in play is a challenge, shop or credits level, as
    // the game logic answers on the bus.
    bool InChallengeShopOrCredits() const;
    void Subscribe();
    void Unsubscribe();

    GameEngine& m_engine;
};
