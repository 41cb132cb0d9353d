#pragma once

#include <list>
#include <vector>

#include "editor/tools/CollectionTool.h"

class Basis;

// The base of the tools that group existing objects into a basis by
// Ctrl-clicking them, save the group as a collection file under a name and
// stamp stored ones again. Members added and not saved are given back when
// the tool stops; an unnamed basis is a grouping that falls apart when it is
// dropped as a copy or replaced.
class BasisTool : public CollectionTool {
public:
    // One per "Register" button: a stored collection of the tool's type.
    struct RegisterEntry {
        BasisTool* tool;
        ObjectPtr<Object> stored;
    };

    BasisTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionTool(engine, cursor, input) {}

    void Stop() override;
    void FixObject() override;
    void ApplyValues() override;
    void SetObject(Object* object) override;
    void Draw(Graphics& graphics) override;
    void DrawHelpers(Graphics& graphics) override;
    void Select(Object* object) override;
    void ShowBars(bool on) override;
    void InitNewObject() override;
    void BuildBars() override;
    // The name is the basis's collection name: it is written under it.
    void ApplyName() override;
    // The object leaves its parent (remembered as its former parent) and
    // joins the basis; it counts as added until the basis is saved.
    void AddMember(Object* object) override;

    static void RegisterButton(void* clientData);
    static void SaveBasis(void* clientData);

    Basis* GetBasis() const;
    TweakBar* RegisterBar() const;
    std::size_t AddedCount() const { return m_addedMembers.size(); }

    // Draw the grids through the basis box ('v' toggles them).
    bool m_gridDisplay = true;

protected:
    // Gives the members of an unnamed basis back and kills it.
    void Dissolve(Basis* basis);
    // The parent a member goes back to: the basis's own, else the member's
    // former one (none when it had none).
    Object* HomeOf(Basis* basis, Object* member) const;

    struct AddedMember {
        ObjectPtr<Object> member;
        ObjectPtr<Object> formerParent;
    };
    std::vector<AddedMember> m_addedMembers;
    std::list<RegisterEntry> m_registerEntries;
    int m_registerBarIndex = -1;
};
