#pragma once

#include "logic/ParticleEffectItem.h"

class Shape;

// A particle effect laid along the path of its owner's mover of the matching
// kind; it borrows that mover's path shape, which the level reader binds.
class PathEffect : public ParticleEffectItem {
public:
    PathEffect(GameEngine& engine, int32_t kind, Interactable* owner) : ParticleEffectItem(engine, kind, owner) {}

    // The mover kind whose path this effect is laid along.
    int32_t MoverKind() const;
    // Binds the path of the owner's mover of the matching kind; false when
    // the owner has none.
    bool BindToMover();

    Shape* m_path = nullptr;
};
