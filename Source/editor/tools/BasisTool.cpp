/*
 * Collects existing objects under one basis while remembering where each came from. AddMember
 * moves an object in and records its former parent in m_addedMembers; Stop uses that list to give
 * unsaved members back, so writing the basis clears it to let them stay. m_typedName decides what
 * happens to a basis that is replaced: with an empty name SetObject dissolves it, otherwise it is
 * kept. Register buttons refill the current basis with clones of a stored one.
 */
#include "editor/tools/BasisTool.h"

#include <string>

#include "data/CollectionRegister.h"
#include "editor/InputFlags.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "objects/Basis.h"
#include "platform/BarLayer.h"
#include "rendering/Graphics.h"

namespace {

constexpr float kGridSpacing = 150.0f;

}  // namespace

// Null when the held collection is not a Basis, so each caller tests the result before using it.
Basis* BasisTool::GetBasis() const { return dynamic_cast<Basis*>(m_collection.Get()); }

TweakBar* BasisTool::RegisterBar() const {
    // The index is -1 until BuildBars has run, and callers then get null instead of a bar.
    return m_registerBarIndex >= 0 ? m_bars[static_cast<std::size_t>(m_registerBarIndex)].get() : nullptr;
}

// ---- Bars ----------------------------------------------------------------------

void BasisTool::BuildBars() {
    CollectionTool::BuildBars();
    // This refers to the bar itself, not to its slot in m_bars, so it stays valid when AddBar
    // makes the vector grow.
    const TweakBar& parameters = *m_bars[1];
    TweakBar* registry = AddBar("Register" + GetShortName());
    m_registerBarIndex = static_cast<int>(m_bars.size()) - 1;
    auto answer = MakeMessage<MsgGetCollectionRegister>();
    Broadcast(answer);
    if (answer.collections != nullptr) {
        for (Object* stored : answer.collections->GetCollections(m_objectType)) {
            // The register hands out plain objects; those that are not a Basis get no button, and
            // the static cast in the next loop relies on that.
            if (auto* basis = dynamic_cast<Basis*>(stored)) m_registerEntries.push_back({this, basis});
        }
    }
    // Each button keeps the address of its entry as client data. The entries sit in a std::list
    // because its nodes do not move when more are added; a vector could leave the buttons with
    // dangling pointers.
    for (RegisterEntry& entry : m_registerEntries) {
        const auto* basis = static_cast<const Basis*>(entry.stored.Get());
        const std::string& name = !basis->m_basisName.empty() ? basis->m_basisName : basis->m_name;
        bars::AddButton(registry->GetBar(), name.c_str(), &BasisTool::RegisterButton, &entry, "");
    }
    PlaceLeftOfParameters(*registry, parameters);
    registry->SetColor(0);
    registry->SetVisible(false);

    BuildNameBar();
    m_bars[static_cast<std::size_t>(m_nameBarIndex)]->SetSize(50, 50);

    TweakBar* buttons = m_bars[2].get();
    buttons->AddSeparator("BasisBeg", "");
    bars::AddButton(buttons->GetBar(), "SaveBasis", &BasisTool::SaveBasis, this, "");
}

void BasisTool::ShowBars(bool on) {
    CollectionTool::ShowBars(on);
    // Only hiding is handled here. Showing the register bar is left to InitNewObject, so it
    // appears while a new basis is being placed and not whenever the other bars do.
    if (TweakBar* registry = RegisterBar(); !on && registry != nullptr && registry->IsVisible()) {
        registry->SetVisible(false);
    }
}

// ---- Objects -------------------------------------------------------------------

void BasisTool::InitNewObject() {
    CollectionTool::InitNewObject();
    if (!m_placing) return;
    if (TweakBar* registry = RegisterBar()) registry->SetVisible(true);
    // Cleared after the base call: if that call replaces the held basis, SetObject must still see
    // the old name to decide whether to dissolve it.
    m_typedName.clear();
}

void BasisTool::Select(Object* object) {
    CollectionTool::Select(object);
    // Taking over the stored name marks a named basis as one to keep, since SetObject and Dissolve
    // look at m_typedName and not at the basis.
    if (Basis* basis = GetBasis()) m_typedName = basis->m_basisName;
}

void BasisTool::SetObject(Object* object) {
    // Read before the base call so that it still means the outgoing basis. Setting the same object
    // again must not dissolve it, hence the comparison below.
    Basis* previous = GetBasis();
    CollectionTool::SetObject(object);
    if (previous != nullptr && previous != object && m_typedName.empty()) Dissolve(previous);
    m_collection = object;
}

void BasisTool::AddMember(Object* object) {
    Basis* basis = GetBasis();
    // An object already in the basis is ignored; recording it again would store the basis itself
    // as its former parent.
    if (basis == nullptr || object == nullptr || object == basis || object->m_parent == basis) return;
    // The parent has to be noted before Detach takes the object away from it.
    AddedMember added{object, object->m_parent};
    object->Detach();
    basis->AddChild(object);
    m_addedMembers.push_back(std::move(added));
}

Object* BasisTool::HomeOf(Basis* basis, Object* member) const {
    // A basis with a parent of its own sends its members there, whatever their records say. A
    // member without a record gets null, and the callers then leave it detached.
    if (basis->m_parent != nullptr) return basis->m_parent;
    for (const AddedMember& added : m_addedMembers) {
        if (added.member.Get() == member) return added.formerParent.Get();
    }
    return nullptr;
}

void BasisTool::Dissolve(Basis* basis) {
    if (basis == nullptr || !m_typedName.empty()) return;
    // Each Detach shortens the child list, which is what ends the loop. The members leave before
    // Kill so that none is left under a dead basis.
    while (!basis->GetChildren().empty()) {
        Object* member = basis->GetChildren().front();
        Object* home = HomeOf(basis, member);
        member->Detach();
        if (home != nullptr && !home->IsDead()) home->AddChild(member);
    }
    basis->Kill();
}

// ---- States --------------------------------------------------------------------

void BasisTool::Stop() {
    // While a gizmo is active only the base Stop runs: the added members, their records and the
    // bars stay as they are.
    if (!IsGizmoActive()) {
        if (Basis* basis = GetBasis(); basis != nullptr && !m_addedMembers.empty()) {
            // The members added and not saved go back where they came from.
            for (const AddedMember& added : m_addedMembers) {
                Object* member = added.member.Get();
                // Members that have died or moved to another parent since they were added are no
                // longer this basis's to give back.
                if (member == nullptr || member->m_parent != basis) continue;
                Object* home = HomeOf(basis, member);
                basis->RemoveChild(member);
                if (home != nullptr && !home->IsDead()) home->AddChild(member);
            }
            // With two saved and three added members, the three leave and the box is refitted to
            // the two. With only the three added, nothing remains and the basis is killed.
            if (basis->GetChildren().empty()) {
                basis->Kill();
            } else {
                basis->FitToChildren(true);
            }
        } else if (basis != nullptr) {
            basis->FitToChildren(true);
        }
        m_addedMembers.clear();
        if (TweakBar* registry = RegisterBar()) registry->SetVisible(false);
        if (m_nameBarIndex >= 0) m_bars[static_cast<std::size_t>(m_nameBarIndex)]->SetVisible(false);
        m_nameBarOpen = false;
    }
    CollectionTool::Stop();
}

void BasisTool::FixObject() {
    Basis* basis = GetBasis();
    if (basis == nullptr || CurrentObject() != basis) {
        CollectionTool::FixObject();
        return;
    }
    if (Held(InputFlags::CtrlKeyHeld)) {
        // The stamp: SetObject dissolves an unnamed basis it replaces.
        CollectionTool::FixObject();
        // The records are cleared only after the base call, because dissolving a basis on the way
        // looks up the former parents through HomeOf.
        m_addedMembers.clear();
        return;
    }
    // Read before the flags are reset, since the choice below still depends on it.
    const bool copy = m_placingCopy;
    m_placing = false;
    m_placingCopy = false;
    m_placingCreated = false;
    m_currentObject.Reset();
    m_addedMembers.clear();
    if (copy) {
        Dissolve(basis);
    } else if (basis->GetChildren().empty()) {
        // A basis dropped with nothing in it would stay in the level as an
        // invisible, empty group.
        basis->Kill();
    }
    if (TweakBar* registry = RegisterBar()) registry->SetVisible(false);
}

void BasisTool::ApplyValues() {
    CollectionTool::ApplyValues();
    auto block = MakeMessage<MsgBlockBoxSelection>();
    // Sent on each call with 1 or 0, so box selection is released again as soon as dragging ends.
    block.on = m_dragging ? 1 : 0;
    Broadcast(block);
    if (Held(InputFlags::VKeyPressed)) m_gridDisplay = !m_gridDisplay;
}

void BasisTool::ApplyName() {
    if (Basis* basis = GetBasis()) {
        basis->m_basisName = m_typedName;
        auto write = MakeMessage<MsgWriteCollection>();
        write.collection = basis;
        write.name = m_typedName.c_str();
        Broadcast(write);
        // Once written, the members count as saved, and Stop no longer gives them back.
        m_addedMembers.clear();
    }
    CollectionTool::ApplyName();
}

// ---- Buttons -------------------------------------------------------------------

void BasisTool::RegisterButton(void* clientData) {
    auto* entry = static_cast<RegisterEntry*>(clientData);
    BasisTool* tool = entry->tool;
    Basis* basis = tool->GetBasis();
    const auto* stored = dynamic_cast<const Basis*>(entry->stored.Get());
    if (basis == nullptr || stored == nullptr) return;
    // The position is read before the children change; the refilled basis is moved by it at the
    // end.
    const Vector4 at = basis->m_position;
    // The current members are killed here, not given back, so their records are dropped with them.
    basis->KillChildren();
    tool->m_addedMembers.clear();
    for (Object* member : stored->m_children) {
        Object* clone = member->Clone();
        // A member that cannot be cloned is skipped and the rest of the group is still stamped.
        if (clone == nullptr) continue;
        // The register keeps its groups disabled; their copies are live.
        clone->SetDisabled(false);
        basis->AddChild(clone);
    }
    basis->m_basisName = stored->m_basisName.empty() ? stored->m_name : stored->m_basisName;
    tool->m_typedName = basis->m_basisName;
    basis->Translate(at.x, at.y, at.z);
}

void BasisTool::SaveBasis(void* clientData) {
    auto* tool = static_cast<BasisTool*>(clientData);
    Basis* basis = tool->GetBasis();
    if (basis == nullptr) return;
    // A set of new members only (never saved) or without a name asks for one.
    if (tool->m_addedMembers.size() == basis->GetChildren().size() || tool->m_typedName.empty()) {
        tool->ShowNameBar();
        return;
    }
    auto write = MakeMessage<MsgWriteCollection>();
    write.collection = basis;
    write.name = tool->m_typedName.c_str();
    tool->Broadcast(write);
    tool->m_addedMembers.clear();
}

// ---- Drawing -------------------------------------------------------------------

void BasisTool::Draw(Graphics& graphics) {
    Basis* basis = GetBasis();
    if (basis == nullptr) return;
    const Vector3 centre = basis->m_position.Xyz();
    const float w = basis->GetWidth(), h = basis->GetHeight(), d = basis->GetDepth();
    if (m_gridDisplay) {
        // One grid for each pair of axes, all through the centre: width by height, depth by height
        // and width by depth.
        const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
        graphics.DrawGrid(x, y, centre, w, h, 1.0f, kGridSpacing, 0.0f, 0.0f, 1.0f, 0.5f);
        graphics.DrawGrid(z, y, centre, d, h, 1.0f, kGridSpacing, 0.0f, 0.0f, 1.0f, 0.5f);
        graphics.DrawGrid(x, z, centre, w, d, 1.0f, kGridSpacing, 0.0f, 0.0f, 1.0f, 0.5f);
    }
    for (Object* member : basis->GetChildren()) {
        graphics.DrawCornerMarks(member->GetWidth() / 2.0f, member->GetHeight() / 2.0f, member->m_angle, 1.0f,
                                 member->m_position, 1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void BasisTool::DrawHelpers(Graphics& graphics) { Draw(graphics); }
