#pragma once

#include <cstdint>
#include <list>

#include "objects/ObjectType.h"
#include "screens/CreditLayer.h"
#include "screens/Overlay.h"

// The credits roll: pages of lines that slide in one after another, stay
// their time and slide out. Takes no input.
class Credits : public Overlay {
public:
    explicit Credits(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::Credits; }

    void SetVisible(bool visible) override {
        Overlay::SetVisible(visible);
        for (CreditLayer& layer : m_layers) layer.SetVisible(visible);
    }
    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void HandleMessage(Message&) override {}

    // Appends an empty layer and answers it.
    CreditLayer& AddLayer() {
        m_layers.emplace_back();
        return m_layers.back();
    }
    void StartRoll();
    void MoveLayer(int source, int destination);

    std::list<CreditLayer> m_layers;
    float m_startTime = 0.0f;
    float m_inBetweenTime = 0.0f;
    float m_restPosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_layerIndex = 0;
    float m_timer = 0.0f;
    bool m_running = false;
    bool m_waiting = false;
    bool m_layerShown = false;
    bool m_finished = false;

private:
    CreditLayer* Layer(int index);
};
