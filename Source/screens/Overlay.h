#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "objects/Object.h"
#include "objects/ObjectType.h"

class UIQuad;

// The base of the screens: images, number patches, words and three sound names from its overlay file.
class Overlay : public Object {
public:
    explicit Overlay(GameEngine& engine) : Object(engine) {
        m_type = ObjectType::Overlay;
    }

    std::map<std::string, UIQuad*> m_images{};
    std::string m_buttonTransition{};
    std::string m_buttonPress{};
    std::string m_start{};
};
