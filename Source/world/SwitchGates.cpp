#include <algorithm>

#include "objects/Trigger.h"
#include "world/BattleGate.h"
#include "world/SwitchGate.h"

void BattleGate::Init() {
    Gate::Init();
    m_locked = 1;
}

void BattleGate::Reset() {
    Gate::Reset();
    m_locked = 1;
}

void BattleGate::OnTriggered(Trigger* trigger) {
    // The first trigger of a battle kind among the gate's triggers is its
    // battle; a plain trigger stands in when there is none.
    Trigger* battle = nullptr;
    for (Trigger* candidate : m_triggers) {
        if (candidate != nullptr && candidate->GetType() == ObjectType::Battle) {
            battle = candidate;
            break;
        }
    }
    if (battle == nullptr && !m_triggers.empty()) battle = m_triggers.front();
    if (trigger != nullptr && trigger == battle) m_locked = 0;
}

void BattleGate::OnDestroy() {
    // The gate takes its battle with it.
    for (Trigger* candidate : m_triggers) {
        if (candidate != nullptr && candidate->GetType() == ObjectType::Battle) {
            candidate->Kill();
            break;
        }
    }
    m_battle = nullptr;
    Barrage::OnDestroy();
}

void SwitchGate::Init() {
    Gate::Init();
    m_locked = 1;
}

void SwitchGate::Update(float dt) {
    Gate::Update(dt);
    // A pressed switch that was deleted is no switch down.
    std::erase_if(m_pressed, [](const ObjectPtr<Trigger>& entry) { return !entry; });
    for (auto it = m_pressed.begin(); it != m_pressed.end(); ++it) {
        if (*it != nullptr && !(*it)->m_triggered) {
            m_pressed.erase(it);
            m_locked = 1;
            break;
        }
    }
}

void SwitchGate::OnTriggered(Trigger* trigger) {
    if (trigger == nullptr) return;
    std::erase_if(m_pressed, [](const ObjectPtr<Trigger>& entry) { return !entry; });
    // A switch firing twice is one switch down.
    if (std::find(m_pressed.begin(), m_pressed.end(), trigger) == m_pressed.end()) m_pressed.push_back(trigger);
    if (m_pressed.size() >= m_triggers.size()) m_locked = 0;
}

void SwitchGate::ForgetDeadSwitches() {
    const auto before = m_switches.size();
    std::erase_if(m_switches, [](const ObjectPtr<Object>& entry) { return !entry; });
    m_switchCount = std::max<int32_t>(0, m_switchCount - static_cast<int32_t>(before - m_switches.size()));
}

void SwitchGate::Reset() {
    Gate::Reset();
    m_locked = 1;
    m_pressed.clear();
}

void SwitchGate::OnDestroy() {
    // Only the gate's own switches go with it; other triggers are unlinked.
    std::vector<Trigger*> triggers;
    for (const ObjectPtr<Trigger>& trigger : m_triggers) triggers.push_back(trigger.Get());
    for (Trigger* trigger : triggers) {
        if (trigger == nullptr) continue;
        const bool own = std::find(m_switches.begin(), m_switches.end(), trigger) != m_switches.end();
        if (own) {
            trigger->Kill();
        } else {
            RemoveTrigger(trigger);
        }
    }
    m_switches.clear();
    m_pressed.clear();
    Barrage::OnDestroy();
}
