#include "engine/System.h"

#include "engine/MessageBus.h"

System::System(GameEngine& engine) : m_engine(engine) { Subscribe(); }

// The bus outlives every system (it is the engine's first member), so a system
// can always take itself off it.
System::~System() { Unsubscribe(); }

void System::Init() {}
void System::Update(float) {}
void System::Shutdown() {}
void System::HandleMessage(Message&) {}

void System::ForwardMessage(void* listener, Message& message) {
    static_cast<System*>(listener)->HandleMessage(message);
}

MessageBus& System::Bus() const { return EngineBus(m_engine); }

void System::Broadcast(Message& message) const { EngineBus(m_engine).Broadcast(message); }

bool System::InChallengeShopOrCredits() const {
    auto challenge = MakeMessage<MsgIsChallengeMode>();
    Broadcast(challenge);
    auto shop = MakeMessage<MsgIsShopMode>();
    Broadcast(shop);
    auto credits = MakeMessage<MsgIsCreditsMode>();
    Broadcast(credits);
    return challenge.value != 0 || shop.value != 0 || credits.value != 0;
}

void System::Subscribe() { EngineBus(m_engine).Subscribe(this, &System::ForwardMessage); }

void System::Unsubscribe() { EngineBus(m_engine).Unsubscribe(this); }
