#pragma once

#include "objects/Model.h"

// A plane of fog stretched over the whole level: 4/3 of the level's width and
// height, and never culled, so it is drawn wherever the camera is.
class FogPlane : public Model {
public:
    explicit FogPlane(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
};
