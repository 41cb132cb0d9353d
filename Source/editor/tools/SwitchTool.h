#pragma once

#include <cstdint>

#include "editor/tools/TriggerTool.h"
#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"

class Switch;

// Places and edits switches, on the ground (slid along a land) or in the
// air; the base of the three switch kind tools. A switch that another object
// owns (a gate's switch) is detached while it is placed and given back after.
class SwitchTool : public TriggerTool {
public:
    SwitchTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Stop() override;
    void ApplyValues() override;
    void TweakCtrlKeyMouseWheelUp() override;
    void TweakCtrlKeyMouseWheelDown() override;
    void OnPolygonSlideDone(GizmoStatus& status) override;
    void OnPolygonSlideClosed(GizmoStatus& status) override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    void ForgetKilledObjects() override;

    Switch* EditedSwitch() const;
    // Stands the switch in front of the gameplay plane, or on the ground
    // where it starts sliding along the land under it.
    void PlaceInAir();
    void PlaceOnGround();
    // A switch that is given back to its owner is the owner's again.
    void GiveBackToOwner();

    // The owner a new switch had, kept while the switch is placed.
    ObjectPtr<Object> m_owner;
    // The switch gate the held switch belongs to, whose switch count drops
    // when the switch dies in the tool's hands.
    ObjectPtr<Object> m_gate;
    int m_resetTime = 0;
    float m_scale = 0.0f;
    // The scale as the bar showed it: the level's switches take the scale
    // only once it is changed, so holding a switch of another size resizes
    // none of them.
    float m_shownScale = 0.0f;
    bool m_inAir = false;
    bool m_placedInAir = false;

private:
    void RememberGate(Object* gate);
};
