/*
 * Ties a tool to one collection and fills it with members. Select and InitNewObject set
 * m_collection, and BuildBars makes a button for each registered entry. A press goes through the
 * static AddTypeButton, which creates the object and passes it to the virtual AddMember, so a
 * derived tool can add steps such as a slide.
 */
#include "editor/tools/CollectionTool.h"

#include <string>

#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "objects/Object.h"
#include "platform/BarLayer.h"

CollectionTool::CollectionTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {}

void CollectionTool::Select(Object* object) {
    InteractableTool::Select(object);
    m_collection = object;
}

void CollectionTool::TakeObject(Object*, Tool*) {}

void CollectionTool::InitNewObject() {
    InteractableTool::InitNewObject();
    // Read after the base call, which has to set up the current object first.
    m_collection = CurrentObject();
}

void CollectionTool::BuildBars() {
    InteractableTool::BuildBars();
    TweakBar* main = m_bars[0].get();
    // Taken by reference because the button keeps the entry's address; std::list leaves that
    // address valid when more entries are added.
    for (AddEntry& entry : m_addEntries) {
        // A made object tells its kind's name; it is not kept.
        auto create = MakeMessage<MsgCreateObject>();
        create.type = entry.type;
        Broadcast(create);
        if (create.object == nullptr) {
            ConsoleLine("CollectionTool", "%s offers no \"Add\" button for type %d: none could be made",
                        m_toolPath.c_str(), entry.type);
            continue;
        }
        // The name is copied before the sample object is killed.
        const std::string name = "Add" + create.object->m_name;
        create.object->Kill();
        bars::AddButton(main->GetBar(), name.c_str(), &CollectionTool::AddTypeButton, &entry, "");
    }
}

void CollectionTool::AddMember(Object* object) {
    Object* collection = GetCollection();
    // A collection must not become its own child.
    if (collection == nullptr || object == nullptr || object == collection) return;
    collection->AddChild(object);
}

void CollectionTool::AddTypeButton(void* clientData) {
    auto* entry = static_cast<AddEntry*>(clientData);
    auto create = MakeMessage<MsgCreateObject>();
    create.type = entry->type;
    entry->tool->Broadcast(create);
    // A failed creation leaves the collection unchanged.
    if (create.object == nullptr) {
        ConsoleLine("CollectionTool", "no object of type %d could be made", entry->type);
        return;
    }
    entry->tool->AddMember(create.object);
}
