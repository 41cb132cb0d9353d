#include "engine/System.h"

#include "engine/GameEngine.h"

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

MessageBus& System::Bus() const { return m_engine.Bus(); }

void System::Broadcast(Message& message) const { m_engine.Bus().Broadcast(message); }

void System::Subscribe() { m_engine.Bus().Subscribe(this, &System::ForwardMessage); }

void System::Unsubscribe() { m_engine.Bus().Unsubscribe(this); }
