#pragma once

#include "logic/ParticleEffectItem.h"

class Shape;

// A particle effect laid along a path shape, so the path of a moving
// platform or pole can be seen. The path is borrowed: normally the shape of
// the owner's mover of the matching kind, or a tube's curve. Its particles
// get no push; with LifeTime 0 they never expire.
class PathEffect : public ParticleEffectItem {
public:
    PathEffect(GameEngine& engine, int32_t kind, Interactable* owner) : ParticleEffectItem(engine, kind, owner) {
        m_scale = Vector3(4.0f, 4.0f, 1.0f);
    }

    // Lays the path out at level start.
    void Start() override { Emit(); }
    // Lays the particles along the path; a null path, or one of another
    // shape kind, lays nothing.
    void Emit() override;
    // Makes the shape the path and lays it out.
    virtual void EmitAlongPath(Shape* shape);

    // The mover kind whose path this effect is laid along.
    int32_t MoverKind() const;
    // Binds the path of the owner's mover of the matching kind; false when
    // the owner has none.
    bool BindToMover();

    Shape* m_path = nullptr;

protected:
    // The kinds' layouts, each given a path of its own shape kind and a
    // positive spacing.
    virtual void LayAlong(Shape& path, float spacing) = 0;
};

// The particle angle of a direction: atan(y / x) in degrees, in (-90, 90],
// without dividing by a zero x.
float PathAngleDegrees(const Vector3& direction);
