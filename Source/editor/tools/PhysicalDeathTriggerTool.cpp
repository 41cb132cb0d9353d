/*
 * Sets up an interactable tool for death triggers that take a model and a path, and unfreezes each
 * new one once the base class has initialised it.
 */
#include "editor/tools/PhysicalDeathTriggerTool.h"

#include "objects/Object.h"
#include "objects/ObjectType.h"

PhysicalDeathTriggerTool::PhysicalDeathTriggerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "DeathTrigger/Dynamic";
    m_objectType = ObjectType::DeathTrigger;
    m_renderKind = 1;
    m_artCategory = 4;
    m_flags = ToolFlags::Model | ToolFlags::Path;
}

void PhysicalDeathTriggerTool::InitNewObject() {
    InteractableTool::InitNewObject();
    if (Object* trigger = CurrentObject()) trigger->SetFrozen(false);
}
