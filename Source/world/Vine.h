#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A hanging rope the characters swing on.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class Vine : public BodyBase {
public:
    explicit Vine(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Vine;
        m_flags = ObjectFlags::kInteractableDefault;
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
