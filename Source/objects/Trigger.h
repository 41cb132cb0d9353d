#pragma once

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "objects/Interactable.h"

// What a trigger watches each frame.
namespace TriggerMode {
enum : int32_t {
    // Something overlaps the trigger (it is a sensor).
    Contact = 0,
    // The kind's own TestCondition.
    Condition = 1,
    // A solid contact in this step.
    Touch = 2,
};
}  // namespace TriggerMode

// The interactable that makes things happen to other objects: on the frame
// its condition becomes true it fires, calling OnTriggered on each target,
// and its kind adds its own action. It fires once per rising edge: it re-arms
// only after a frame in which the condition is false, or on Reset.
class Trigger : public Interactable {
public:
    explicit Trigger(GameEngine& engine);

    void Update(float dt) override;
    // Re-arms the trigger without firing it.
    void Reset() override;
    // Unlinks the trigger from every target, so that none keeps it.
    void OnDestroy() override;

    // OnTriggered on every target in order; kinds extend it with their action.
    virtual void Fire();
    // The condition of the Condition mode; false here.
    virtual bool TestCondition();

    void RemoveTarget(Interactable* target);
    bool HasTarget(Object* object) const;
    // The four target operations; while the trigger is firing they skip the
    // targets that wait for another trigger of this kind.
    // The targets that are still alive, copied: a target may unlink itself
    // while the caller walks them.
    std::vector<Interactable*> LiveTargets() const;
    void ActivateTargets();
    void DeactivateTargets(bool reset, bool start);
    void ShowTargets(bool start);
    void HideTargets(bool reset, bool start);
    // False while another trigger of this type id targets the object and
    // has not fired: several triggers of one kind on one target are an AND.
    bool SameTypeTriggersDone(Interactable* target) const;
    // The edge test.
    void Evaluate(bool condition);
    // True when the frog's tongue tip alone should not fire this trigger.
    bool TongueContact() const;

    int32_t m_mode = TriggerMode::Contact;
    uint8_t m_triggered = 0;
    uint8_t m_locked = 0;
    uint8_t m_firing = 0;
    uint8_t m_ignoresTongue = 0;
    std::vector<ObjectPtr<Interactable>> m_targets;

private:
    bool PassesSameTypeTest(Interactable* target) const { return !m_firing || SameTypeTriggersDone(target); }
    // The condition of the current mode; false for a mode that names none.
    bool ModeCondition();
};
