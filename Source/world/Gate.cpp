/*
 * Slides a gate along its up vector while the player is near on the side it faces, and back
 * otherwise. Each update picks Open or Close, which add up the distance moved, set the velocity
 * and stop at the ends of the travel; then the tiles are placed. The slide relies on m_velocity
 * being applied and m_previousPosition being kept between updates.
 */
#include "world/Gate.h"

#include <cmath>

#include "characters/Character.h"
#include "rendering/Graphics.h"

SlideUp::SlideUp(Gate* gate) : m_gate(gate) {}

void SlideUp::Open() {
    if (m_gate == nullptr) return;
    // m_done marks either end of the travel. The first call that leaves an end therefore only
    // clears it below, and motion starts with the next call.
    if (!m_done) {
        m_travelled += (m_gate->m_position.Xyz() - m_gate->m_previousPosition).Length();
        m_gate->m_velocity = m_gate->m_up.Xyz() * m_openSpeed;
        m_gate->m_opened = 1;
    }
    if (kTravel - m_margin <= m_travelled) {
        m_done = 1;
        m_gate->m_velocity = Vector3();
    } else {
        m_done = 0;
    }
}

void SlideUp::Close() {
    if (m_gate == nullptr) return;
    if (!m_done) {
        m_travelled -= (m_gate->m_position.Xyz() - m_gate->m_previousPosition).Length();
        m_gate->m_velocity = m_gate->m_up.Xyz() * (-m_closeSpeed * 3.0f);
    }
    if (m_travelled <= 0.0f) {
        m_travelled = 0.0f;
        m_done = 1;
        // UpdateOpening calls Close only while m_opened is set, so clearing it here ends the
        // closing.
        m_gate->m_opened = 0;
        m_gate->m_velocity = Vector3();
    } else {
        m_done = 0;
    }
}

Gate::Gate(GameEngine& engine) : Barrage(engine) {
    m_type = ObjectType::Gate;
    m_name = "Gate";
}

GateMovement* Gate::CreateMovement() {
    // Built once and reused, so a second call keeps the travel; m_movement only points at what
    // m_ownedMovement owns.
    if (!m_ownedMovement) m_ownedMovement = std::make_unique<SlideUp>(this);
    m_movement = m_ownedMovement.get();
    return m_movement;
}

void Gate::Init() {
    Interactable::Init();
    m_endTileArt = "GateTile";
    m_bodyTileArt = "GateTile";
    BuildTiles();
    CreateMovement();
}

Vector3 Gate::FacingNormal() const {
    // With up at (0, 1, 0) this gives (-1, 0, 0), and the other case gives (1, 0, 0).
    if (m_direction.z < 0.0f) return Vector3(-m_up.y, m_up.x, 0.0f);
    return Vector3(m_up.y, -m_up.x, m_up.z);
}

void Gate::UpdateOpening() {
    if (m_movement == nullptr) return;
    Character* player = GetPlayer();
    // A locked gate or an absent player leaves this false, so a gate that is open slides shut.
    bool open = false;
    if (player != nullptr && !m_locked) {
        const Vector3 toPlayer = player->m_position.Xyz() - m_position.Xyz();
        const float d = toPlayer.Length();
        open = d < m_areaOfEffect && FacingNormal().Dot(toPlayer.Normalized()) > 0.0f;
    }
    if (open) {
        m_movement->Open();
    } else if (m_opened) {
        m_movement->Close();
    }
}

void Gate::Update(float) {
    UpdateOpening();
    PlaceTiles();
}

float Gate::Travelled() const { return m_ownedMovement ? m_ownedMovement->m_travelled : 0.0f; }

void Gate::Reset() {
    Interactable::Reset();
    m_opened = 0;
    if (m_ownedMovement) {
        m_ownedMovement->m_travelled = 0.0f;
        m_ownedMovement->m_done = 0;
    }
    m_velocity = Vector3();
    PlaceTiles();
}

void Gate::DebugDraw(Graphics& graphics) {
    // The side the gate opens for, and how near the player must come.
    const Vector3 tip = m_position.Xyz() + FacingNormal() * (GetHeight() / 3.0f);
    graphics.DrawArrow(m_position.x, m_position.y, m_position.z, tip.x, tip.y, tip.z, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    graphics.DrawCircle(m_position.x, m_position.y, m_position.z, 2.0f, m_areaOfEffect, m_areaOfEffect, 0.0f, 0.0f,
                        1.0f, 1.0f);
}
