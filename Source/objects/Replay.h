#pragma once

#include "objects/ObjectType.h"
#include "objects/Record.h"

// A record under another class and type id, with the same behaviour.
class Replay : public Record {
public:
    explicit Replay(GameEngine& engine) : Record(engine) { m_type = ObjectType::Replay; }
};
