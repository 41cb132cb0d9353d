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
    // Asked whatever the challenge answer, so the bus hears all three.
    const bool shopOrCredits = InShopOrCredits(Bus());
    return challenge.value != 0 || shopOrCredits;
}

void System::Subscribe() { EngineBus(m_engine).Subscribe(this, &System::ForwardMessage); }

void System::Unsubscribe() { EngineBus(m_engine).Unsubscribe(this); }
