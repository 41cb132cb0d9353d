/*
 * Sets up a static body without gravity that carries a particle effect, and returns it to the down
 * state on each reset through Break.
 */
#include "world/Shield.h"

#include "logic/LogicItem.h"
#include "logic/ParticleEffectItem.h"

void Shield::Init() {
    ComputeBoundingRadius();
    QueryPlayer();
    SetStatic(true);
    RemoveGravity();
    GetOrAddItem(LogicItemType::ShieldEffect);
}

void Shield::Reset() {
    Interactable::Reset();
    Break();
}

void Shield::Break() {
    m_ballCount = 0.0f;
    m_isUp = false;
    if (auto* effect = dynamic_cast<ParticleEffectItem*>(FindItem(LogicItemType::ShieldEffect))) {
        // Clearing alone would not do: an emitter left on could fill the effect again.
        effect->ClearParticles();
        effect->m_emitting = false;
    }
}
