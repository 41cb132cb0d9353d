#pragma once

#include "objects/Basis.h"
#include "objects/ObjectType.h"

// A basis of art props.
class ArtPropBasis : public Basis {
public:
    explicit ArtPropBasis(GameEngine& engine) : Basis(engine) { m_type = ObjectType::ArtPropBasis; }
};
