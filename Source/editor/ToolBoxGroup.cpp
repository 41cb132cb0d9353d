/*
 * Gathers objects into a group with a dragged box and then edits them as one. SelectionStep runs
 * once per frame and is a small state machine over the input bits: a press arms it, holding
 * gathers through AddToGroup, a release turns the collected bounds into the group box, and keys
 * then act on the active group. The m_minX to m_maxY bounds serve gathering only, while the later
 * operations work from m_selectionBox, which FitGroupBox recomputes after turning or scaling.
 * ClearGroup ends a group and resets both.
 */
#include <algorithm>
#include <cmath>

#include "editor/InputFlags.h"
#include "editor/Tool.h"
#include "editor/ToolBox.h"
#include "engine/Console.h"
#include "engine/Geometry.h"
#include "engine/MathUtil.h"
#include "objects/Object.h"
#include "objects/ObjectType.h"

namespace {

constexpr float kBoxMargin = 2.0f;
// Compared with half-extents, so a value of 20 means a box 40 units across.
constexpr float kGatherSize = 20.0f;
// Degrees for each frame the key is held, so 30 frames turn the group by 90.
constexpr float kTurnStep = 3.0f;
constexpr float kGrowStep = 0.2f;

}  // namespace

// The result is a separate list without dead references, so callers need no null checks and may
// change m_group while they walk it.
std::vector<Object*> ToolBox::GroupMembers() const {
    std::vector<Object*> members;
    for (const ObjectPtr<Object>& member : m_group) {
        if (Object* object = member.Get()) members.push_back(object);
    }
    return members;
}

bool ToolBox::CursorInGroupBox() const {
    return PointInOrientedBox(*m_cursor, kBoxMargin, Vector4(m_selectionBox.m_centre, 0.0f),
                              m_selectionBox.m_halfWidth, m_selectionBox.m_halfHeight, 0.0f);
}

// Gathering offers the same objects again every frame while the button is held, and several
// children can offer the same parent, so repeats are dropped first. Bounds grow from the centre
// and half size: objects at x 100 (width 40) and x 200 (width 20) give 80 to 210, hence a box
// centred at 145 with half-width 65. The persistent mark set here is taken off by ClearGroup or
// CloneGroup.
void ToolBox::AddToGroup(Object* object) {
    for (const ObjectPtr<Object>& member : m_group) {
        if (member == object) return;
    }
    m_group.emplace_back(object);
    object->SetPersistent();
    const float halfWidth = object->GetWidth() / 2.0f;
    const float halfHeight = object->GetHeight() / 2.0f;
    m_minX = std::min(m_minX, object->m_position.x - halfWidth);
    m_maxX = std::max(m_maxX, object->m_position.x + halfWidth);
    m_minY = std::min(m_minY, object->m_position.y - halfHeight);
    m_maxY = std::max(m_maxY, object->m_position.y + halfHeight);
}

void ToolBox::SelectionStep() {
    using namespace InputFlags;
    // One reading serves the whole step, so all the tests below agree on the keys.
    const uint32_t input = *m_input;
    const bool ctrl = (input & CtrlKeyHeld) != 0;
    Tool* tool = m_currentTool;
    if (tool == nullptr) return;

    // 1. Press.
    const bool mayPress = (input & LeftMouseHeld) != 0 && !tool->IsSelected() && !tool->IsPlacing() && !m_busy &&
                          !m_suspended && !m_pressed && !m_boxSelectionBlocked;
    // The m_pressed test makes this run once per hold, although the button bit stays set; the
    // release branch clears it.
    if (mayPress) {
        if (m_groupActive && CursorInGroupBox()) {
            // Pressing inside the box puts down a cloned or carried group. With both flags off, a
            // later right release no longer deletes it.
            m_clonePending = false;
            m_carriedOver = false;
            m_dragging = true;
            // Keeps the distance from cursor to centre so that the box does not jump. With the
            // centre at (100, 50) and the cursor at (90, 45) the offset is (10, 5), which
            // MoveGroup adds back.
            m_grabOffset = Vector3(m_selectionBox.m_centre.x - m_cursor->x, m_selectionBox.m_centre.y - m_cursor->y,
                                   0.0f);
        } else if (!tool->IsDragging() && !ctrl && !m_busy && !m_boxSelectionBlocked) {
            // Reached only without Ctrl. A Ctrl press outside the box leaves the group in place so
            // that step 3 can add to it.
            tool->Stop();
            if (m_groupActive) ClearGroup();
            m_armed = true;
        }
        m_pressed = true;
    } else if ((input & LeftMouseReleased) != 0) {
        // 2. Release.
        if (!m_orbitView) {
            // Only a first gathering or a Ctrl addition rebuilds the box. A release that ends a
            // drag must not, because dragging does not update the gathered bounds.
            if ((!m_groupActive || m_boxShown) && !m_boxSelectionBlocked) {
                if (m_group.empty()) {
                    m_selectionBox.Stop();
                } else {
                    m_groupActive = true;
                    m_selectionBox.m_halfWidth = std::fabs(m_maxX - m_minX) / 2.0f;
                    m_selectionBox.m_halfHeight = std::fabs(m_maxY - m_minY) / 2.0f;
                    m_selectionBox.m_centre =
                        Vector3((m_maxX + m_minX) / 2.0f, (m_maxY + m_minY) / 2.0f, m_cursor->z);
                }
            }
        } else {
            // In the orbit view nothing is gathered, so the size of the drawn box alone decides:
            // both half-extents must reach 20, and the handle then appears at its centre.
            if (!m_groupActive && m_selectionBox.m_halfWidth >= kGatherSize &&
                m_selectionBox.m_halfHeight >= kGatherSize) {
                m_groupActive = true;
                m_handle.m_enabled = true;
                m_handle.SetPosition(m_selectionBox.m_centre.x, m_selectionBox.m_centre.y, m_selectionBox.m_centre.z);
            }
            if (!m_groupActive) m_selectionBox.Stop();
        }
        // A press and release that gathered nothing counts as a click and picks a single object.
        // This has to run before m_pressed is cleared below.
        if (m_pressed && m_group.empty()) {
            if (Object* picked = PickObject(0)) {
                Object* chosen = (ctrl && picked->m_parent != nullptr) ? picked->m_parent : picked;
                SelectObject(chosen, nullptr, false);
            }
        }
        m_dragging = false;
        m_boxShown = false;
        m_pressed = false;
    }

    // 3. Gathering, in the flat view.
    if (!m_orbitView && m_armed && m_pressed && !m_boxSelectionBlocked && (!m_groupActive || ctrl)) {
        if (m_groupActive) {
            // On the first frame of an addition the old box is saved for DrawSavedBox, because the
            // selection box is about to be reused for the new drag.
            if (!m_boxShown) {
                m_savedHalfWidth = m_selectionBox.m_halfWidth;
                m_savedHalfHeight = m_selectionBox.m_halfHeight;
                m_savedCentre = m_selectionBox.m_centre;
                m_selectionBox.Stop();
                m_boxShown = true;
            }
            DrawSavedBox();
        }
        m_selectionBox.Update();
        const float halfWidth = m_selectionBox.m_halfWidth;
        const float halfHeight = m_selectionBox.m_halfHeight;
        // One long side is enough: half-extents of 21 by 5 gather, while 20 by 20 does not. This
        // keeps a click with a slight slip from becoming a group.
        if (halfWidth > kGatherSize || halfHeight > kGatherSize) {
            const Vector3 centre = m_selectionBox.m_centre;
            for (Object* object : AllObjects()) {
                if (object->IsDead()) continue;
                if (!object->HitTest(centre.x, centre.y, centre.z, halfWidth, halfHeight)) continue;
                // A child brings in its parent, so the whole assembly moves together. Nothing is
                // taken out when the box shrinks again, so an object touched once stays in.
                AddToGroup(object->m_parent != nullptr ? object->m_parent : object);
            }
        }
    }

    // 4. Right release.
    if ((input & RightMouseReleased) != 0 && !m_groupClearBlocked && m_groupActive) {
        // A group still following the cursor is discarded, whereas one already put down is merely
        // released. DeleteGroup leaves the box and the active flag alone, so ClearGroup is needed
        // in both cases.
        if (m_clonePending || m_carriedOver) {
            DeleteGroup();
            m_clonePending = false;
            m_carriedOver = false;
        }
        ClearGroup();
    }

    // 5. Group keys.
    if (!m_groupActive) return;
    const bool alt = (input & AltKeyHeld) != 0;
    // Alt goes before Ctrl. Plain X turns a little every frame, while Ctrl+X turns once per hold,
    // guarded by m_turnDone. That flag is shared with Z and resets only when both keys are up, so
    // adding Z to a held Ctrl+X gives no further turn.
    if ((input & XKeyHeld) != 0) {
        if (alt) {
            GrowGroup();
        } else if (!ctrl) {
            RotateGroup(kTurnStep);
        } else if (!m_turnDone) {
            RotateGroup(180.0f);
            m_turnDone = true;
        }
    } else if ((input & ZKeyHeld) == 0) {
        m_turnDone = false;
    }
    if ((input & ZKeyHeld) != 0) {
        if (alt) {
            ShrinkGroup();
        } else if (!ctrl) {
            RotateGroup(-kTurnStep);
        } else if (!m_turnDone) {
            RotateGroup(90.0f);
            m_turnDone = true;
        }
    } else if ((input & XKeyHeld) == 0) {
        m_turnDone = false;
    }
    // The pending flag keeps a held Ctrl+C from cloning again each frame.
    if (ctrl && (input & CKeyHeld) != 0 && !m_clonePending) CloneGroup();
    // In the orbit view, letting go of C ends the pending state. In the flat view it lasts until a
    // press inside the box or a right release.
    if (m_orbitView && (input & CKeyHeld) == 0) m_clonePending = false;
    if ((input & DeleteKeyHeld) != 0) DeleteGroup();
    if (m_clonePending || m_carriedOver || m_dragging) MoveGroup();
    DrawGroupCorners();
}

// In the flat view the box centre goes to the cursor plus the grab offset, and every member shifts
// by the same delta, which keeps their spacing. In the orbit view the members are not moved here;
// the handle is just kept on the box centre.
void ToolBox::MoveGroup() {
    if (m_orbitView) {
        m_handle.SetPosition(m_selectionBox.m_centre.x, m_selectionBox.m_centre.y, m_selectionBox.m_centre.z);
        if ((*m_input & InputFlags::AltKeyHeld) != 0) m_busy = true;
        return;
    }
    const Vector3 old = m_selectionBox.m_centre;
    m_selectionBox.m_centre = Vector3(m_cursor->x + m_grabOffset.x, m_cursor->y + m_grabOffset.y, m_cursor->z);
    const Vector3 delta = m_selectionBox.m_centre - old;
    for (Object* member : GroupMembers()) member->Translate(delta.x, delta.y, delta.z);
}

void ToolBox::RotateGroup(float degrees) {
    // Taken once before the loop, so all members turn about the same point. A member 10 to the
    // right of the centre turned by 90 degrees lands 10 above it; z does not change.
    const Vector3 c = m_selectionBox.m_centre;
    const float radians = degrees * kDegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    for (Object* member : GroupMembers()) {
        const float dx = member->m_position.x - c.x;
        const float dy = member->m_position.y - c.y;
        const float x = c.x + dx * cosine - dy * sine;
        const float y = c.y + dx * sine + dy * cosine;
        const int32_t type = member->GetType();
        const bool outlined = type == ObjectType::Land || type == ObjectType::BoosterTube;
        if (outlined || !member->m_children.empty()) {
            // Moved through SetPosition so that outline points and children
            // follow the member.
            member->SetPosition(x, y, member->m_position.z, member->m_position.w);
        } else {
            member->m_position.x = x;
            member->m_position.y = y;
        }
        // Only these types also turn in themselves; other members circle the centre and keep their
        // own angle.
        if (outlined || type == ObjectType::ArtProp) member->Rotate(degrees);
    }
    FitGroupBox();
}

void ToolBox::FitGroupBox() {
    const std::vector<Object*> members = GroupMembers();
    // An emptied group keeps the box it has.
    if (members.empty()) return;
    float minX = 1e11f, minY = 1e11f, minZ = 1e11f, maxX = -1e11f, maxY = -1e11f, maxZ = -1e11f;
    for (Object* member : members) {
        // Art props are measured by width, height and depth, other types by m_bounds with no
        // depth. A prop at x 0 with width 20 and a member at x 50 with bound 5 span -10 to 55, so
        // the centre is 22.5 and the half-width 32.5.
        float a = member->m_bounds.x, b = member->m_bounds.y, d = 0.0f;
        if (member->GetType() == ObjectType::ArtProp) {
            a = member->GetWidth() / 2.0f;
            b = member->GetHeight() / 2.0f;
            d = member->GetDepth() / 2.0f;
        }
        const Vector4& p = member->m_position;
        minX = std::min(minX, p.x - a);
        maxX = std::max(maxX, p.x + a);
        minY = std::min(minY, p.y - b);
        maxY = std::max(maxY, p.y + b);
        minZ = std::min(minZ, p.z - d);
        maxZ = std::max(maxZ, p.z + d);
    }
    m_selectionBox.m_halfWidth = std::fabs(maxX - minX) / 2.0f;
    m_selectionBox.m_halfHeight = std::fabs(maxY - minY) / 2.0f;
    m_selectionBox.m_centre = Vector3((maxX + minX) / 2.0f, (maxY + minY) / 2.0f, (maxZ + minZ) / 2.0f);
}

void ToolBox::GrowGroup() {
    for (Object* member : GroupMembers()) {
        if (member->GetType() == ObjectType::Light) return;
        member->Grow(kGrowStep, kGrowStep, kGrowStep);
    }
    FitGroupBox();
}

void ToolBox::ShrinkGroup() {
    for (Object* member : GroupMembers()) {
        if (member->GetType() == ObjectType::Light) return;
        member->Grow(-kGrowStep, -kGrowStep, -kGrowStep);
    }
    FitGroupBox();
}

// The copies take over as the group, and the originals stay where they are without the persistent
// mark.
void ToolBox::CloneGroup() {
    std::vector<ObjectPtr<Object>> clones;
    for (Object* member : GroupMembers()) {
        Object* clone = member->Clone();
        member->ClearPersistent();
        if (clone == nullptr) {
            ConsoleLine("ToolBox", "an object of type %d could not be copied; the copy leaves it out",
                        member->GetType());
            continue;
        }
        clone->SetPersistent();
        clones.emplace_back(clone);
    }
    m_group = std::move(clones);
    m_clonePending = true;
    if (!m_orbitView) {
        // A zero offset puts the centre of the copies right on the cursor at the next MoveGroup.
        m_grabOffset = Vector3();
        return;
    }
    // With a half-height of 30 the lift is 110: the full box height of 60 plus a gap of 50, so the
    // copies stand clear of the originals.
    const float lift = 2.0f * m_selectionBox.m_halfHeight + 50.0f;
    for (Object* member : GroupMembers()) member->Translate(0.0f, lift, 0.0f);
    m_selectionBox.m_centre.y += lift;
}

void ToolBox::DeleteGroup() {
    // Killing announces each kill, which prunes m_group: walk a copy.
    const std::vector<Object*> members = GroupMembers();
    m_group.clear();
    for (Object* member : members) {
        // Tested at each turn because killing one member may already have killed another in the
        // list.
        if (!member->IsDead()) member->Kill();
    }
}

void ToolBox::ClearGroup() {
    for (Object* member : GroupMembers()) member->ClearPersistent();
    m_selectionBox.Stop();
    m_group.clear();
    // Inverted extremes, so the first object added to the next group replaces all four bounds.
    m_minX = m_minY = 1e11f;
    m_maxX = m_maxY = -1e11f;
    m_groupActive = false;
    m_handle.m_enabled = false;
}

void ToolBox::DrawGroupCorners() {
    for (Object* member : GroupMembers()) {
        const float w = member->GetWidth() / 2.0f;
        const float h = member->GetHeight() / 2.0f;
        const Vector4& p = member->m_position;
        // The signs name a corner, and subtracting them below makes both strokes run inward. From
        // (-1, -1), one goes towards larger x and the other towards larger y.
        const float signs[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
        for (const auto& s : signs) {
            const float x = p.x + s[0] * w;
            const float y = p.y + s[1] * h;
            auto alongX = MakeMessage<MsgQueueRenderCommand>();
            alongX.kind = 5;
            alongX.line = {x, y, p.z, x - s[0] * h / 2.0f, y, p.z, 1.0f, 1.0f, 1.0f, 1.0f, 0.75f};
            Broadcast(alongX);
            auto alongY = MakeMessage<MsgQueueRenderCommand>();
            alongY.kind = 5;
            alongY.line = {x, y, p.z, x, y - s[1] * w / 2.0f, p.z, 1.0f, 1.0f, 1.0f, 1.0f, 0.75f};
            Broadcast(alongY);
        }
    }
}

void ToolBox::DrawSavedBox() {
    auto command = MakeMessage<MsgQueueRenderCommand>();
    command.kind = 8;
    command.box = {m_savedHalfWidth, m_savedHalfHeight, m_savedCentre.x, m_savedCentre.y, m_savedCentre.z,
                   1.0f,             0.0f,              0.0f,           1.0f,           0.0f,           2.0f};
    Broadcast(command);
}
