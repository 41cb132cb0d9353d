#pragma once

#include <cstdint>

#include "editor/InteractableTool.h"

class Trigger;

// The base of the trigger tools: a trigger is placed, sized and, with
// TriggerLinks, linked to its targets by Ctrl + click, which draws corner
// marks round every target; its own selection box gathers objects.
//
// The trigger kinds differ only by settings, read from one table by tool
// path when the bars are built: which flags the kind adds, whether a new
// trigger is sized, and for a directive trigger the directive kind it shows
// and takes.
class TriggerTool : public InteractableTool {
public:
    TriggerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Draw(Graphics& graphics) override;
    void LinkObject(Object* other) override;
    void InitNewObject() override;
    void BuildBars() override;
    bool IsToolFor(Object* object) override;

    // The current object as a trigger, or null.
    Trigger* EditedTrigger() const;
    // Ctrl + click on an object: a target is unlinked, anything else linked.
    // A member of a collection or basis stands for its whole group.
    void ToggleTarget(Object* other);

    // A new trigger of the kind is 100 x 100.
    bool m_sizesNewTrigger = true;
    // The directive kind (90, 91, 93) of a directive trigger tool; 0 else.
    int32_t m_directiveKind = 0;

protected:
    // Takes the kind's row of the table, found by the tool path.
    void ApplyKindSettings();
};
