#pragma once

#include <cstdint>
#include <list>

#include "objects/ObjectType.h"
#include "screens/CreditLayer.h"
#include "screens/Overlay.h"

// The credits: pages of lines shown one after another.
class Credits : public Overlay {
public:
    explicit Credits(GameEngine& engine) : Overlay(engine) {
        m_type = ObjectType::Credits;
    }

    void SetVisible(bool visible) override {
        Overlay::SetVisible(visible);
        for (CreditLayer& layer : m_layers) layer.SetVisible(visible);
    }

    // Appends an empty layer and answers it.
    CreditLayer& AddLayer() {
        m_layers.emplace_back();
        return m_layers.back();
    }

    std::list<CreditLayer> m_layers;
    float m_startTime = 0.0f;
    float m_inBetweenTime = 0.0f;
};
