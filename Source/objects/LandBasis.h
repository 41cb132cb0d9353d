#pragma once

#include <cstdint>

#include "objects/Basis.h"
#include "objects/ObjectType.h"

// A basis of land pieces, whose textures are set together.
class LandBasis : public Basis {
public:
    explicit LandBasis(GameEngine& engine) : Basis(engine) {
        m_type = ObjectType::LandBasis;
    }
};
