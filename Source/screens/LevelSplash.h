#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The splash of a level's name as it starts.
class LevelSplash : public Overlay {
public:
    explicit LevelSplash(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::LevelSplash;
    }

    float m_fadeTime = 0.0f;
    float m_wordScale[2]{};
    Vector3 m_wordPos{};
};
