#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A hanging rope the characters swing on.
class Vine : public Interactable {
public:
    explicit Vine(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::Vine;
    }

    // Creates the vine's rope and keeps it.
    Object* CreateRope() {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Rope;
        Broadcast(create);
        m_rope = create.object;
        return m_rope;
    }

    Object* m_rope = nullptr;
};
