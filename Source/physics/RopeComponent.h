#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "engine/Vector4.h"
#include "objects/Object.h"

class RigidBody;
class Rod;

// One link of a rope: two bodies joined by a rod. Consecutive links share a
// mass: a link's start mass is the previous link's end mass. A link owns its
// rod and its end mass, never its start mass. Created hidden and inactive.
class RopeComponent : public Object {
public:
    // The size of the masses a link makes.
    static constexpr float kMassSize = 3.0f;

    explicit RopeComponent(GameEngine& engine);

    // Kills the rod and the end mass; the start mass belongs to the previous
    // link or to the rope.
    void OnDestroy() override;
    void SetVisible(bool visible) override;
    void SetActive(bool active) override;

    // Makes the link from start (or a new mass at the position) to end (or a
    // new mass), puts the end one length along the direction from the start's
    // anchored point and joins the two at that distance.
    void Build(RigidBody* start, RigidBody* end, float length, const Vector4& position, const Vector4& direction);
    // The rod stops acting; the link keeps it.
    void DetachRod();

    // Each reads null from its kill on: a link whose neighbour died with its
    // own end mass holds no start any more.
    ObjectPtr<RigidBody> m_startMass;
    ObjectPtr<RigidBody> m_endMass;
    ObjectPtr<Rod> m_rod;
    int32_t m_thickness = 0;

private:
    RigidBody* NewMass();
};
