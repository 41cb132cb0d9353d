/*
 * Watches one condition per frame, chosen by the mode, and fires at linked targets when it turns
 * true. Update hands the condition to Evaluate, which keeps the fired state in m_triggered and
 * raises m_firing around Fire. While that flag is up, the activate, deactivate, show and hide
 * calls skip targets still waiting for another trigger of the same type.
 */
#include "objects/Trigger.h"

#include <algorithm>

#include "physics/CircleShape.h"
#include "physics/Mass.h"

Trigger::Trigger(GameEngine& engine) : Interactable(engine) {
    // Physics registers a trigger as a sensor and records what overlaps it.
    SetFlag(ObjectFlags::Solid, false);
    SetFlag(ObjectFlags::Sensor, true);
}

void Trigger::Update(float dt) {
    Interactable::Update(dt);
    // An unknown mode is left out rather than passed on as false, since a false condition would
    // re-arm the trigger.
    if (m_mode < TriggerMode::Contact || m_mode > TriggerMode::Touch) return;
    Evaluate(ModeCondition());
}

bool Trigger::ModeCondition() {
    switch (m_mode) {
        case TriggerMode::Contact:
            return m_inSensorContact != 0;
        case TriggerMode::Condition:
            return TestCondition();
        case TriggerMode::Touch:
            return m_touched != 0;
        default:
            return false;
    }
}

void Trigger::Reset() {
    Interactable::Reset();
    // If the condition still holds, the next evaluation can fire again.
    m_triggered = 0;
}

void Trigger::OnDestroy() {
    Interactable::OnDestroy();
    std::vector<Interactable*> targets = LiveTargets();
    // The list is emptied before the targets are told, so a call back into RemoveTarget would find
    // nothing to erase while the loop runs over its own copy.
    m_targets.clear();
    for (Interactable* target : targets) target->RemoveTrigger(this);
}

void Trigger::Fire() {
    // A copy: a target may unlink itself (by dying) while it is triggered.
    for (Interactable* target : LiveTargets()) {
        // The copy was taken before the loop, so an earlier target's reaction may have killed a
        // later one.
        if (!target->IsDead()) target->OnTriggered(this);
    }
}

bool Trigger::TestCondition() { return false; }

std::vector<Interactable*> Trigger::LiveTargets() const {
    std::vector<Interactable*> live;
    live.reserve(m_targets.size());
    for (const ObjectPtr<Interactable>& target : m_targets) {
        if (target) live.push_back(target.Get());
    }
    return live;
}

void Trigger::RemoveTarget(Interactable* target) {
    // A target that is dying already reads null: its entry goes with the
    // other null ones.
    auto found = std::find_if(m_targets.begin(), m_targets.end(),
                              [&](const ObjectPtr<Interactable>& entry) { return entry.Get() == target; });
    if (found != m_targets.end() && target != nullptr) {
        m_targets.erase(found);
    }
    std::erase_if(m_targets, [](const ObjectPtr<Interactable>& entry) { return !entry; });
}

bool Trigger::HasTarget(Object* object) const {
    if (object == nullptr) return false;
    return std::any_of(m_targets.begin(), m_targets.end(),
                       [&](const ObjectPtr<Interactable>& entry) { return entry.Get() == object; });
}

void Trigger::ActivateTargets() {
    for (Interactable* target : LiveTargets()) {
        if (PassesSameTypeTest(target)) target->SetActive(true);
    }
}

void Trigger::DeactivateTargets(bool reset, bool start) {
    for (Interactable* target : LiveTargets()) {
        if (!PassesSameTypeTest(target)) continue;
        if (reset) target->Reset();
        if (start) target->Start();
        // Comes after Reset and Start, so the target ends inactive whatever they did to that
        // state.
        target->SetActive(false);
    }
}

void Trigger::ShowTargets(bool start) {
    for (Interactable* target : LiveTargets()) {
        if (!PassesSameTypeTest(target)) continue;
        if (start) target->Start();
        target->SetActive(true);
        target->SetVisible(true);
    }
}

void Trigger::HideTargets(bool reset, bool start) {
    for (Interactable* target : LiveTargets()) {
        if (!PassesSameTypeTest(target)) continue;
        if (reset) target->Reset();
        if (start) target->Start();
        target->SetActive(false);
        target->SetVisible(false);
    }
}

// Take triggers A and B of one type on one target. When A fires first, B has not triggered and the
// target is skipped; when B fires while A is still triggered, it passes. If A has re-armed by
// then, the target is skipped again.
bool Trigger::SameTypeTriggersDone(Interactable* target) const {
    if (target == nullptr) return true;
    // Read in place: a firing asks this of every target, and a copy of each
    // target's list would make it quadratic.
    for (const ObjectPtr<Trigger>& entry : target->m_triggers) {
        const Trigger* other = entry.Get();
        if (other != nullptr && other != this && other->m_type == m_type && !other->m_triggered) return false;
    }
    return true;
}

void Trigger::Evaluate(bool condition) {
    // A locked trigger keeps its state: it neither fires nor re-arms.
    if (m_locked) return;
    if (m_triggered) {
        if (!condition) m_triggered = 0;
        return;
    }
    if (!condition) return;
    // Returns with m_triggered still 0, so the trigger can fire on a later frame, once the tongue
    // tip has left the contacts.
    if (m_mode == TriggerMode::Contact && TongueContact()) return;
    m_triggered = 1;
    m_firing = 1;
    Fire();
    m_firing = 0;
}

bool Trigger::TongueContact() const {
    if (!m_ignoresTongue) return false;
    // No current character, or one without a tongue out: no tongue to ignore.
    const Shape* tip = PlayerTongueTip();
    if (tip == nullptr) return false;
    return std::find(m_sensorContacts.begin(), m_sensorContacts.end(), tip) != m_sensorContacts.end();
}
