#pragma once

#include <cstdint>

#include "objects/CurveCollection.h"
#include "objects/ObjectType.h"

class LogicItem;

// A tube of rings along a curve that carries the pelican.
class BoosterTube : public CurveCollection {
public:
    explicit BoosterTube(GameEngine& engine) : CurveCollection(engine) {
        m_type = ObjectType::BoosterTube;
    }

    float m_startRingZOffset = 0.0f;
    LogicItem* m_laneEffect = nullptr;
};
