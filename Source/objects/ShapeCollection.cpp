/*
 * Manages children as members set around one path shape. AddChild flags a new member, gives it a
 * mover when the collection travels and locks it if asked; SetTravelType and SetSpeed later push
 * their values into movers that exist. BuildPath moves the path to the collection, while
 * FollowPath moves the collection to the path.
 */
#include "objects/ShapeCollection.h"

#include <algorithm>

#include "logic/MoverItem.h"
#include "physics/Shape.h"

namespace {

constexpr float kMemberExtentStart = -1e7f;

}  // namespace

ShapeCollection::ShapeCollection(GameEngine& engine) : Collection(engine) {
    m_color = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    m_lockMembers = 1;
    m_travelType = MovementType::Static;
}

void ShapeCollection::Init() {
    Interactable::Init();
    SetNoCollide(true);
}

void ShapeCollection::Rotate(float degrees) {
    Interactable::Rotate(degrees);
    m_angle = 0.0f;
}

float ShapeCollection::GetHeight() {
    float path = m_path != nullptr ? m_path->GetHeight() : 0.0f;
    // A path 200 high with members 40 and 60 high gives 230. A missing path or an empty member
    // list counts as 0.
    return path + MaxMemberHeight() / 2.0f;
}

float ShapeCollection::GetWidth() {
    float path = m_path != nullptr ? m_path->GetWidth() : 0.0f;
    return path + MaxMemberWidth() / 2.0f;
}

float ShapeCollection::MaxMemberHeight() {
    if (m_children.empty()) return 0.0f;
    // Starts far below zero so that the first member replaces it; the empty case has already
    // returned 0.
    float largest = kMemberExtentStart;
    for (Object* member : m_children) largest = std::max(largest, member->GetHeight());
    return largest;
}

float ShapeCollection::MaxMemberWidth() {
    if (m_children.empty()) return 0.0f;
    float largest = kMemberExtentStart;
    for (Object* member : m_children) largest = std::max(largest, member->GetWidth());
    return largest;
}

void ShapeCollection::ApplyMovementType(Object* member, int32_t type) {
    auto* interactable = dynamic_cast<Interactable*>(member);
    if (interactable == nullptr) return;
    auto* mover = static_cast<MoverItem*>(interactable->FindItem(m_moverKind));
    // The item found may be missing or of another type; only a mover takes the movement type.
    if (mover != nullptr && LogicItemType::IsMover(mover->GetType())) mover->SetMovementType(type);
}

void ShapeCollection::AddChild(Object* member) {
    if (member == nullptr) return;
    Object::AddChild(member);
    member->SetFlag(ObjectFlags::CollectionMember, true);
    if (m_travelType != MovementType::Static) {
        if (auto* interactable = dynamic_cast<Interactable*>(member)) {
            // Has to come first: ApplyMovementType looks a mover up but never adds one, so a
            // member without a mover would get no travel type.
            interactable->GetOrAddItem(m_moverKind);
            ApplyMovementType(member, m_travelType);
        }
    }
    if (m_lockMembers) member->m_locked = true;
}

void ShapeCollection::LayOutMembers(Object*, float) {}

Object* ShapeCollection::MakeMember(Object* member, bool first) {
    if (member == nullptr) return nullptr;
    return first ? member : member->Clone();
}

void ShapeCollection::SetTravelType(int32_t type) {
    m_travelType = type;
    for (Object* member : m_children) ApplyMovementType(member, type);
}

void ShapeCollection::SetSpeed(float speed) {
    m_speed = speed;
    for (Object* member : m_children) {
        auto* interactable = dynamic_cast<Interactable*>(member);
        if (interactable == nullptr) continue;
        auto* mover = static_cast<MoverItem*>(interactable->FindItem(m_moverKind));
        if (mover != nullptr && LogicItemType::IsMover(mover->GetType())) mover->m_speed = speed;
    }
}

void ShapeCollection::BuildPath(int32_t shapeKind) {
    m_path = AddShape(shapeKind);
    if (m_path != nullptr) m_path->SetPosition(m_position);
}

void ShapeCollection::FollowPath() {
    if (m_path == nullptr) return;
    Vector4 centre = m_path->GetPosition();
    // Copies x, y and z only; the w of the position stays as it was.
    m_position.x = centre.x;
    m_position.y = centre.y;
    m_position.z = centre.z;
}
