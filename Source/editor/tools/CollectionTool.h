#pragma once

#include <cstdint>
#include <list>

#include "editor/InteractableTool.h"

// The base of every tool that edits a collection: it remembers the
// collection, makes objects its members, and offers one "Add" button per
// member kind a subclass registers.
class CollectionTool : public InteractableTool {
public:
    // One per "Add" button; the button holds the entry's address.
    struct AddEntry {
        CollectionTool* tool;
        int32_t type;
    };

    CollectionTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Select(Object* object) override;
    // A collection tool never takes an existing object over into placing.
    void TakeObject(Object* object, Tool* sender) override;
    void InitNewObject() override;
    void BuildBars() override;

    // Makes the object a member of the collection.
    virtual void AddMember(Object* object);
    static void AddTypeButton(void* clientData);

    Object* GetCollection() const { return m_collection.Get(); }

    ObjectPtr<Object> m_collection;
    // Filled by subclass constructors, before the bars are built.
    std::list<AddEntry> m_addEntries;
};
