#pragma once

#include "objects/Basis.h"

// A basis of land pieces, whose textures are set together.
class LandBasis : public Basis {
public:
    explicit LandBasis(GameEngine& engine);

    // Every member drawn as terrain gets the texture; the geometry is not
    // rebuilt here. Members drawn otherwise are skipped.
    void SetFrontTexture(const char* artName);
    void SetTopTexture(const char* artName);
};
