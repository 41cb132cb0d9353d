#include "logic/LogicItem.h"

#include "engine/GameEngine.h"

void LogicItem::Broadcast(Message& message) const { m_engine->Bus().Broadcast(message); }
