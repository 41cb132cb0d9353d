/*
 * Keeps a group of objects under one axis-aligned box and a hidden land that outlines it in the
 * editor. Here m_scale holds half extents, so the box runs from m_position minus m_scale to
 * m_position plus m_scale. Adding a member widens the box step by step, while an editor update or
 * a resize measures it afresh from the children.
 */
#include "objects/Basis.h"

#include <algorithm>
#include <cmath>

#include "objects/ObjectType.h"
#include "world/Land.h"

namespace {

// The low corner starts at plus this and the high corner at minus this, so the first member
// measured replaces both.
constexpr float kExtentStart = 1e9f;

}  // namespace

Basis::Basis(GameEngine& engine) : Collection(engine) {}

Basis::~Basis() = default;

void Basis::Init() {
    Interactable::Init();
    SetNoCollide(true);
    // A second Init keeps the land it already has instead of making another.
    if (m_outlineLand != nullptr) return;
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Land;
    Broadcast(create);
    m_outlineLand = dynamic_cast<Land*>(create.object);
    if (m_outlineLand == nullptr) return;
    m_outlineLand->SetDisabled(true);
    m_outlineLand->SetVisible(false);
    m_outlineLand->BuildShapes();
}

void Basis::EditorUpdate() {
    // Only the size is refreshed here; the group's position stays where the editor put it.
    FitToChildren(false);
    if (m_outlineLand == nullptr) return;
    m_outlineLand->ClearPolygon();
    // A rectangle under the group, from its bottom down by the drop.
    const float x = m_position.x;
    const float y = m_position.y + m_outlineHeight;
    const float z = m_position.z - GetDepth() / 2.0f;
    const float half = GetWidth() / 2.0f;
    m_outlineLand->AddVertex(x - half, y - kOutlineDrop, z);
    m_outlineLand->AddVertex(x + half, y - kOutlineDrop, z);
    m_outlineLand->AddVertex(x + half, y, z);
    m_outlineLand->AddVertex(x - half, y, z);
    m_outlineLand->SetDepth(GetDepth());
}

void Basis::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    if (auto* basis = dynamic_cast<Basis*>(clone)) basis->m_basisName = m_basisName;
}

void Basis::Grow(float dx, float dy, float dz) {
    if (!m_growMembers) return;
    const Vector3 oldScale = m_scale;
    for (Object* member : m_children) member->Grow(dx, dy, dz);
    // Refitting after the members have grown gives the new centre and, against oldScale, how far
    // each half extent grew; the spread below needs both.
    FitToChildren(true);
    const Vector3 d = m_scale - oldScale;
    for (Object* member : m_children) {
        const Vector3 v = member->m_position.Xyz() - m_position.Xyz();
        const float length = v.Length();
        if (length != 0.0f) {
            // Moves the member outward by the growth, weighted by its direction. With v = (3, 4,
            // 0) the direction is (0.6, 0.8, 0), so d = (10, 10, 0) moves it by (6, 8, 0).
            member->Translate(d.x * v.x / length, d.y * v.y / length, d.z * v.z / length);
        } else {
            // A member right on the centre has no direction, so it moves by zero and the division
            // is avoided.
            member->Translate(d.x * v.x, d.y * v.y, d.z * v.z);
        }
    }
}

void Basis::AddChild(Object* member) {
    if (member == nullptr) return;
    // Must come before GrowToInclude, which tells the first member by a child count of 1.
    Object::AddChild(member);
    member->SetFlag(ObjectFlags::CollectionMember, true);
    GrowToInclude(member);
}

void Basis::KillChildren() {
    Object::KillChildren();
    m_scale = Vector3(0.0f, 0.0f, 0.0f);
    m_position = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
}

void Basis::OnDestroy() {
    Interactable::OnDestroy();
    // The outline land is disabled, so a level clear would never take it:
    // left alone it would outlive the group and every later level.
    if (m_outlineLand != nullptr && !m_outlineLand->IsDead()) m_outlineLand->Kill();
    m_outlineLand = nullptr;
}

void Basis::FitToChildren(bool recentre) {
    if (m_children.empty()) return;
    Vector3 low(kExtentStart, kExtentStart, kExtentStart);
    Vector3 high(-kExtentStart, -kExtentStart, -kExtentStart);
    for (Object* member : m_children) {
        const Vector3 p = member->m_position.Xyz();
        const Vector3 half(member->GetWidth() / 2.0f, member->GetHeight() / 2.0f, member->GetDepth() / 2.0f);
        low = Vector3(std::min(low.x, p.x - half.x), std::min(low.y, p.y - half.y), std::min(low.z, p.z - half.z));
        high = Vector3(std::max(high.x, p.x + half.x), std::max(high.y, p.y + half.y), std::max(high.z, p.z + half.z));
    }
    // Members at x 0 and 10 with half widths 1 and 2 span -1 to 12, which gives a half extent of
    // 6.5 and, with recentre, a centre of 5.5.
    m_scale = Vector3(std::fabs(high.x - low.x) / 2.0f, std::fabs(high.y - low.y) / 2.0f,
                      std::fabs(high.z - low.z) / 2.0f);
    if (recentre) {
        m_position.x = (high.x + low.x) / 2.0f;
        m_position.y = (high.y + low.y) / 2.0f;
        m_position.z = (high.z + low.z) / 2.0f;
    }
    m_angle = 0.0f;
}

void Basis::GrowToInclude(Object* member) {
    // The first member sets the box outright, so nothing of an earlier size or position is left in
    // it.
    if (m_children.size() == 1) {
        m_scale = Vector3(member->GetWidth() / 2.0f, member->GetHeight() / 2.0f, member->GetDepth() / 2.0f);
        m_position = member->m_position;
        return;
    }
    // Half of the overshoot goes to the size and half to the centre, which keeps the far side
    // still. Centre 0 and half 5 with a member at 8 of half 2 overshoots by 5: half becomes 7.5,
    // centre 2.5, and the left edge stays at -5.
    auto include = [](float& centre, float& half, float memberCentre, float memberHalf) {
        if (memberCentre + memberHalf > centre + half) {
            const float e = std::fabs((memberCentre + memberHalf) - (centre + half)) / 2.0f;
            half += e;
            centre += e;
        }
        if (memberCentre - memberHalf < centre - half) {
            const float e = std::fabs((memberCentre - memberHalf) - (centre - half)) / 2.0f;
            half += e;
            centre -= e;
        }
    };
    include(m_position.x, m_scale.x, member->m_position.x, member->GetWidth() / 2.0f);
    include(m_position.y, m_scale.y, member->m_position.y, member->GetHeight() / 2.0f);
    include(m_position.z, m_scale.z, member->m_position.z, member->GetDepth() / 2.0f);
}
