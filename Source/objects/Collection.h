#pragma once

#include "objects/Interactable.h"

// The common base of the groups of objects: the shape collections and the
// bases. It adds nothing of its own.
class Collection : public Interactable {
public:
    explicit Collection(GameEngine& engine) : Interactable(engine) {}
};
