#pragma once

#include "objects/ObjectType.h"
#include "world/Barrage.h"

// A wall of tiles only the pelican breaks, by flying into it in its burst;
// a level reset builds it again.
class Wall : public Barrage {
public:
    explicit Wall(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
    void Reset() override;

    bool IsBroken() const { return !HasFlag(ObjectFlags::Active); }
};
