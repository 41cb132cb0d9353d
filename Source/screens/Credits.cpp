/*
 * Runs the credits as a state machine driven by Update: an opening wait, then for each layer a
 * slide in, its time on screen, a slide out and a gap. StartRoll sets the starting state, and the
 * waits share m_timer, which goes back to zero at each change. After the last layer the roll sets
 * m_finished in the menu, or broadcasts an exit message in a level.
 */
#include "screens/Credits.h"

#include <iterator>

#include "rendering/UIQuad.h"
#include "screens/ScreenQueries.h"

CreditLayer* Credits::Layer(int index) {
    if (index < 0 || index >= static_cast<int>(m_layers.size())) return nullptr;
    return &*std::next(m_layers.begin(), index);
}

void Credits::Start() {
    HideAll();
    BuildGroups();
    if (m_running) return;
    HideAll();
    for (CreditLayer& layer : m_layers) layer.SetVisible(false);
}

void Credits::Reset() {
    HideAll();
    if (m_selectedImage != nullptr) {
        m_selectedImage->m_width = m_selectionRest[0];
        m_selectedImage->m_height = m_selectionRest[1];
        m_selectedImage = nullptr;
    }
    for (CreditLayer& layer : m_layers) layer.SetVisible(false);
    m_running = false;
}

void Credits::StartRoll() {
    m_timer = 0.0f;
    m_running = true;
    m_waiting = true;
    m_finished = false;
    m_layerIndex = 0;
    m_arrivingPage = nullptr;
}

// The destination counts positions before the source is taken out, and the layer count itself
// means the end. With A, B, C, moving 0 to 2 gives B, A, C, and moving 0 to 3 gives B, C, A.
void Credits::MoveLayer(int source, int destination) {
    const int count = static_cast<int>(m_layers.size());
    if (source == destination || source < 0 || source >= count || destination < 0 || destination > count) return;
    CreditLayer moved;
    CreditLayer* from = Layer(source);
    for (Word& line : from->m_children) moved.AddChild(line, false, false);
    moved.m_onScreenTime = from->m_onScreenTime;
    moved.ComputeBounds(true);
    moved.SetVisible(from->m_visible);
    // List iterators survive an insertion, so this one still marks the old layer after the copy
    // lands in front of it and shifts the indices.
    const auto sourceIt = std::next(m_layers.begin(), source);
    m_layers.insert(std::next(m_layers.begin(), destination), std::move(moved));
    m_layers.erase(sourceIt);
}

void Credits::Update(float dt) {
    Overlay::Update(dt);
    if (!m_running) return;
    ShowImage("CreditcurtainA", ScreenQueries::CurrentLevelName(*this) != "Menu");
    CreditLayer* layer = Layer(m_layerIndex);
    // A roll without layers has nothing to show: it ends at once.
    if (layer == nullptr) {
        m_running = false;
        m_finished = true;
        return;
    }
    if (m_waiting) {
        if (m_startTime < m_timer) {
            m_waiting = false;
            // Kept before the slide begins, for putting a layer back once it has left.
            m_restPosition[0] = layer->m_x;
            m_restPosition[1] = layer->m_y;
            m_restPosition[2] = layer->m_z;
            layer->SetVisible(true);
            SlideToPage(nullptr, layer, true, 0.0f, 0.0f);
            m_layerShown = true;
            m_timer = 0.0f;
        }
    } else {
        // Returning here skips the addition at the end, so time spent sliding counts neither as
        // time on screen nor as gap.
        if (m_slideRunning) return;
        if (m_layerShown) {
            if (layer->m_onScreenTime < m_timer) {
                if (m_layerIndex + 1 >= static_cast<int>(m_layers.size())) {
                    if (ScreenQueries::CurrentLevelName(*this) == "Menu") {
                        m_finished = true;
                    } else {
                        auto exit = MakeMessage<MsgExitLevel>();
                        Broadcast(exit);
                    }
                    // The last page still starts its slide out below, but later calls stop right
                    // after Overlay::Update.
                    m_running = false;
                }
                m_layerShown = false;
                SlideToPage(layer, nullptr, true, 0.0f, 0.0f);
                m_timer = 0.0f;
            }
        } else if (m_inBetweenTime < m_timer) {
            layer->SetVisible(false);
            layer->MoveTo(m_restPosition[0], m_restPosition[1], m_restPosition[2]);
            ++m_layerIndex;
            if (CreditLayer* next = Layer(m_layerIndex)) {
                next->SetVisible(true);
                SlideToPage(nullptr, next, true, 0.0f, 0.0f);
                m_layerShown = true;
            }
            m_timer = 0.0f;
        }
    }
    m_timer += dt;
}
