/*
 * Gives trigger tools their settings from a table and links triggers to their targets. BuildBars
 * looks up the row for the tool path, and the flags, sizing and directive kind found there steer
 * the later calls: IsToolFor filters by directive kind, InitNewObject sizes and stamps a new
 * trigger, and LinkObject and Draw do their linking work only with TriggerLinks set.
 */
#include "editor/tools/TriggerTool.h"

#include <vector>

#include "objects/ObjectType.h"
#include "objects/Trigger.h"
#include "rendering/Graphics.h"
#include "world/DirectiveTrigger.h"

namespace {

constexpr float kNewTriggerSize = 100.0f;

// What each trigger kind adds to its base, by tool path.
struct TriggerKind {
    const char* path;
    uint32_t flags;
    bool sizesNewTrigger;
    // Zero means the tool does not look at directive types at all.
    int32_t directiveKind;
};
constexpr uint32_t kLinks = ToolFlags::TriggerLinks;
constexpr uint32_t kResize = ToolFlags::ResizeDrag;
// Rows that add no flags still count: they turn off m_sizesNewTrigger, which is true by default,
// so a tool with the path "Battle" leaves a new trigger's size alone.
constexpr TriggerKind kTriggerKinds[] = {
    {"Trigger/AreaOfEffect/CreateTrigger", kLinks | kResize, true, 0},
    {"Trigger/AreaOfEffect/DestroyTrigger", kLinks | kResize, true, 0},
    {"Trigger/AreaOfEffect/MoveTrigger", kLinks | kResize, true, 0},
    {"CheckPointTrigger", kResize, false, 0},
    {"Battle", 0, false, 0},
    {"Trigger/Battle/CreateBattle", kLinks, false, 0},
    {"Trigger/Battle/DestroyBattle", kLinks, false, 0},
    {"Trigger/Battle/MoveBattle", kLinks, false, 0},
    {"GenericSwitch", 0, false, 0},
    {"Trigger/Switch/CreateSwitch", kLinks, false, 0},
    {"Trigger/Switch/DestroySwitch", kLinks, false, 0},
    {"Trigger/Switch/MoveSwitch", kLinks, false, 0},
    {"Directive/AnalogTrigger", kResize, true, ObjectType::AnalogDirective},
    {"Directive/TriggerTrigger", kResize, true, ObjectType::TriggerDirective},
    {"Directive/TriggerHoldTrigger", kResize, true, ObjectType::TriggerHoldDirective},
};

}  // namespace

TriggerTool::TriggerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_flags |= ToolFlags::BoxSelect;
}

// The path must match a row exactly. Without a match the defaults stay: new triggers are sized and
// no directive kind is asked for. Flags are only added, so running this again for the same path
// changes nothing.
void TriggerTool::ApplyKindSettings() {
    for (const TriggerKind& kind : kTriggerKinds) {
        if (m_toolPath != kind.path) continue;
        m_flags |= kind.flags;
        m_sizesNewTrigger = kind.sizesNewTrigger;
        m_directiveKind = kind.directiveKind;
        return;
    }
}

Trigger* TriggerTool::EditedTrigger() const { return dynamic_cast<Trigger*>(CurrentObject()); }

void TriggerTool::BuildBars() {
    // The lookup waits until here because a derived class's constructor body runs after this
    // class's constructor, so a path set there is not known any earlier.
    ApplyKindSettings();
    InteractableTool::BuildBars();
}

bool TriggerTool::IsToolFor(Object* object) {
    if (!InteractableTool::IsToolFor(object)) return false;
    if (m_directiveKind == 0) return true;
    const auto* trigger = dynamic_cast<const DirectiveTrigger*>(object);
    return trigger != nullptr && trigger->m_directiveType == m_directiveKind;
}

void TriggerTool::InitNewObject() {
    InteractableTool::InitNewObject();
    Object* object = CurrentObject();
    if (object == nullptr) return;
    if (m_sizesNewTrigger) {
        object->SetHeight(kNewTriggerSize);
        object->SetWidth(kNewTriggerSize);
    }
    // The new trigger needs the tool's own kind, or IsToolFor would turn it down later when its
    // type differs.
    if (auto* directive = dynamic_cast<DirectiveTrigger*>(object); directive != nullptr && m_directiveKind != 0) {
        directive->m_directiveType = m_directiveKind;
    }
}

void TriggerTool::LinkObject(Object* other) {
    if ((m_flags & ToolFlags::TriggerLinks) == 0) return;
    ToggleTarget(other);
}

void TriggerTool::ToggleTarget(Object* other) {
    Trigger* trigger = EditedTrigger();
    if (trigger == nullptr || other == nullptr || other == trigger) return;
    // A ball of a collection stands for the whole collection; objects laid
    // on a land are linked one by one.
    std::vector<Interactable*> members;
    Object* parent = other->m_parent;
    const bool group =
        other->HasFlag(ObjectFlags::CollectionMember) && parent != nullptr && parent->GetType() != ObjectType::Land;
    if (group) {
        for (Object* child : parent->GetChildren()) {
            // Only interactables can be targets.
            auto* member = dynamic_cast<Interactable*>(child);
            if (member != nullptr && member != trigger && !member->IsDead()) members.push_back(member);
        }
    } else if (auto* single = dynamic_cast<Interactable*>(other)) {
        members.push_back(single);
    }
    // The clicked object alone decides the direction for the whole group. In a collection of five
    // with two members linked, a click on a linked one unlinks the group, while a click on an
    // unlinked one links the three that are missing. An object that is no Interactable leaves the
    // list empty, so nothing happens.
    if (trigger->HasTarget(other)) {
        for (Interactable* member : members) {
            trigger->RemoveTarget(member);
            member->RemoveTrigger(trigger);
        }
        return;
    }
    // A member that is a target already keeps its one link.
    for (Interactable* member : members) {
        if (!trigger->HasTarget(member)) member->AddTrigger(trigger);
    }
}

void TriggerTool::Draw(Graphics& graphics) {
    InteractableTool::Draw(graphics);
    if ((m_flags & ToolFlags::TriggerLinks) == 0) return;
    Trigger* trigger = EditedTrigger();
    if (trigger == nullptr) return;
    for (Interactable* target : trigger->LiveTargets()) {
        graphics.DrawCornerMarks(target->GetWidth() / 2.0f, target->GetHeight() / 2.0f, target->m_angle, 1.0f,
                                 target->m_position, 1.0f, 1.0f, 1.0f, 1.0f);
    }
}
