/*
 * Moves a body through one step and keeps in line what hangs on it: its shapes, its bounding
 * circle and the lists of shapes it touches. Integrate moves and turns the body from the forces
 * summed since the last step. Shapes are added and removed by broadcast messages, and m_shapes is
 * read right after the broadcast to see the outcome, so the handler has to act before Broadcast
 * returns. The contact lists hold plain pointers to shapes: the Prune methods follow them to drop
 * what is no longer near, so ForgetShapes has to take a shape out before its memory goes.
 */
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Console.h"
#include "engine/Matrix4.h"
#include "objects/ObjectType.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/Collision.h"
#include "physics/CurveShape.h"
#include "physics/DebugShapes.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"

namespace {

constexpr float kDebugLineWidth = 2.0f;
constexpr float kNormalArrowLength = 100.0f;

// The extremes the size tracking of ComputeBoundingRadius starts from; with no
// shape they leave a very large circle, which keeps a body without shapes in
// every broad-phase pair until its shapes exist.
constexpr float kExtentMaxStart = -10000000.0f;
constexpr float kExtentMinStartY = 100000000.0f;
constexpr float kExtentMinStartX = 1000000000.0f;

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The radius that covers a body of the larger extent L.
float RadiusForExtent(float extent) { return extent / 2.0f + extent / 3.0f; }

template <class List>
void EraseValue(List& list, typename List::value_type value) {
    auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) list.erase(found);
}

// The types registered by RegisterPlainMotion; a handful, so a walk finds one.
std::vector<const std::type_info*>& PlainMotionTypes() {
    // Made on first use, so a type can be registered while other static objects are still being
    // constructed.
    static std::vector<const std::type_info*> types;
    return types;
}

}  // namespace

void RigidBody::AddPlainMotionType(const std::type_info& type) {
    // Keeping the address is enough, since type_info objects last as long as the program. A type
    // registered twice is listed once.
    if (!IsPlainMotionType(type)) PlainMotionTypes().push_back(&type);
}

bool RigidBody::IsPlainMotionType(const std::type_info& type) {
    for (const std::type_info* known : PlainMotionTypes()) {
        // The objects are compared, not their addresses, because one type may have more than one
        // type_info object.
        if (*known == type) return true;
    }
    return false;
}

RigidBody::RigidBody(GameEngine& engine) : Model(engine) {
    m_type = ObjectType::Model;
    m_flags = ObjectFlags::kModelDefault;
    // Starts equal to the position, so the body shows no movement before its first step.
    m_previousPosition = m_position.Xyz();
    // The circle holds a pointer to the body's own position and so follows it without being
    // updated; only the radius has to be kept.
    m_boundingCircle.centre = &m_position;
}

RigidBody::~RigidBody() = default;

void RigidBody::Init() { ComputeBoundingRadius(); }

// Forgets what the body touches, in flags and in lists, but leaves its position, velocity and
// forces as they are.
void RigidBody::Reset() {
    ClearContactFlags();
    m_contactNormal = Vector3();
    m_sensorContacts.clear();
    m_candidateShapes.clear();
    m_solidContacts.clear();
    m_inSensorContact = 0;
}

void RigidBody::DebugDraw(Graphics& graphics) { DrawShapes(graphics); }

void RigidBody::CopyTo(Object* clone) {
    // The base part is copied for whatever object is given; the rest needs a clone that is a
    // RigidBody.
    Model::CopyTo(clone);
    auto* body = dynamic_cast<RigidBody*>(clone);
    if (body == nullptr) return;
    body->m_inverseMass = m_inverseMass;
    // Asks for the shapes of the clone's own art first, so that the loop below mostly fills
    // existing shapes instead of adding new ones.
    body->BuildShapes();

    for (std::size_t i = 0; i < m_shapes.size(); ++i) {
        Shape* source = m_shapes[i];
        int32_t kind = source->GetType();
        // Each shape goes into the clone's shape of the same index; a clone
        // whose own shapes are fewer is given one of the kind.
        Shape* target = i < body->m_shapes.size() ? body->m_shapes[i] : body->AddShape(kind);
        // A shape of another kind at the same index is left as it is, since the casts below rely
        // on both kinds being equal.
        if (target == nullptr || target->GetType() != kind) continue;
        switch (kind) {
            case ShapeKind::Circle: {
                auto& from = static_cast<CircleShape&>(*source);
                auto& to = static_cast<CircleShape&>(*target);
                to.m_position = from.m_position;
                to.m_radius = from.m_radius;
                break;
            }
            case ShapeKind::Box: {
                auto& from = static_cast<BoxShape&>(*source);
                auto& to = static_cast<BoxShape&>(*target);
                to.m_angle = from.m_angle;
                to.m_position = from.m_position;
                to.m_halfWidth = from.m_halfWidth;
                to.m_halfHeight = from.m_halfHeight;
                break;
            }
            case ShapeKind::Polygon: {
                auto& from = static_cast<PolygonShape&>(*source);
                auto& to = static_cast<PolygonShape&>(*target);
                for (const Vector3& p : from.m_points) to.AddPoint(p);
                to.Close(false);
                break;
            }
            case ShapeKind::Line: {
                auto& from = static_cast<LineShape&>(*source);
                static_cast<LineShape&>(*target).SetEndPoints(from.m_begin, from.m_end);
                break;
            }
            case ShapeKind::Curve:
                target->CopyFrom(*source);
                break;
            default:
                break;
        }
    }
    // The first shape's restitution goes to all of the clone's shapes; a body without shapes hands
    // on 0.
    body->SetRestitution(m_shapes.empty() ? 0.0f : m_shapes.front()->m_restitution);
}

// Enabling is the exact reverse of disabling: the body becomes visible, not static and collidable,
// whatever it was before it was disabled.
void RigidBody::SetDisabled(bool disabled) {
    Object::SetDisabled(disabled);
    SetVisible(!disabled);
    SetStatic(disabled);
    SetNoCollide(disabled);
}

// The kinds RigidBody::Translate moves by their position keep Shape's Move,
// and no kind extends them.
static_assert(std::is_final_v<CircleShape> && std::is_final_v<BoxShape>);
// Naming an inherited member gives a pointer typed for the base class, so the build stops here as
// soon as either class gets a Move of its own.
static_assert(std::is_same_v<decltype(&CircleShape::Move), void (Shape::*)(float, float, float)>);
static_assert(std::is_same_v<decltype(&BoxShape::Move), void (Shape::*)(float, float, float)>);

// Caches whether the body is made of circles alone, and the list size that answer was made for.
// Call it after m_shapes changes. A null entry counts as no circle, and an empty list leaves the
// flag at 1.
void RigidBody::NoteShapesChanged() {
    m_onlyCircles = 1;
    for (const Shape* shape : m_shapes) {
        if (shape == nullptr || shape->GetType() != ShapeKind::Circle) m_onlyCircles = 0;
    }
    m_checkedShapeCount = m_shapes.size();
}

void RigidBody::Rotate(float degrees) {
    Model::Rotate(degrees);
    if (m_shapes.empty()) return;
    Matrix4 rotation = Matrix4::TurnAboutZ(degrees);
    for (Shape* shape : m_shapes) {
        // Turns the shape about its own position; the moves below then carry that position round
        // the body.
        shape->Rotate(degrees);
        // Swing the shape's position about the body's position.
        shape->Move(-m_position.x, -m_position.y, -m_position.z);
        Vector3 p = shape->GetPosition().Xyz();
        Vector3 turned = rotation.RotateVector(p);
        // Moves by the difference instead of setting a position, so that a polygon's points come
        // along. With the body at x = 100 and a shape at x = 110, half a turn takes the offset
        // from 10 to -10, a move of -20, and the shape ends at x = 90.
        shape->Move(turned.x - p.x, turned.y - p.y, turned.z - p.z);
        shape->Move(m_position.x, m_position.y, m_position.z);
    }
}

bool RigidBody::IsMeshModel() const { return ShowsMesh(); }

// Has to run after the model has its new size, with the size from before. Each shape is pushed
// outwards along its direction from the body's centre and then resized.
void RigidBody::FitShapesToSize(float oldWidth, float oldHeight, bool growX, bool growY) {
    float newWidth = GetWidth();
    float newHeight = GetHeight();
    // Half the growth, as each side moves out by that much: from 100 to 120 wide gives 10.
    float ex = growX ? (newWidth - oldWidth) / 2.0f : 0.0f;
    float ey = growY ? (newHeight - oldHeight) / 2.0f : 0.0f;
    Matrix4 intoBody = Matrix4::TurnAboutZ(-m_angle);
    Matrix4 outOfBody = Matrix4::TurnAboutZ(m_angle);
    for (Shape* shape : m_shapes) {
        float shapeWidth = shape->GetWidth();
        float shapeHeight = shape->GetHeight();
        Vector3 d = shape->GetPosition().Xyz() - m_position.Xyz();
        Vector3 u = d.Normalized();
        // The growth belongs to the body's own axes, so the direction is turned into them, scaled
        // on each axis and turned back. Scaling it in level space would push the shapes of a
        // turned body the wrong way.
        Vector3 local = intoBody.RotateVector(u);
        local.x *= ex;
        local.y *= ey;
        Vector3 move = outOfBody.RotateVector(local);
        shape->Move(move.x, move.y, move.z);
        // A body of zero size gives each shape no share to grow by, instead
        // of an infinite one.
        float resizeX = oldWidth != 0.0f ? ex * shapeWidth / oldWidth : 0.0f;
        float resizeY = oldHeight != 0.0f ? ey * shapeHeight / oldHeight : 0.0f;
        // The shape gets its share by size: with ex = 10, a shape 50 wide on a body that was 100
        // wide is handed 10 * 50 / 100 = 5.
        shape->Resize(resizeX, resizeY);
    }
    m_boundingCircle.radius = RadiusForExtent(std::max(GetWidth(), GetHeight()));
}

void RigidBody::Grow(float dx, float dy, float dz) {
    // Read before the base changes the size, as FitShapesToSize works from the difference between
    // old and new.
    float oldWidth = GetWidth();
    float oldHeight = GetHeight();
    Model::Grow(dx, dy, dz);
    if (IsMeshModel()) return;
    FitShapesToSize(oldWidth, oldHeight, true, true);
}

void RigidBody::SetHeight(float height) {
    float oldWidth = GetWidth();
    float oldHeight = GetHeight();
    Model::SetHeight(height);
    if (IsMeshModel()) return;
    // Only the height's growth is passed on, so the shapes are neither moved nor resized along the
    // body's width.
    FitShapesToSize(oldWidth, oldHeight, false, true);
}

void RigidBody::SetWidth(float width) {
    float oldWidth = GetWidth();
    float oldHeight = GetHeight();
    Model::SetWidth(width);
    if (IsMeshModel()) return;
    FitShapesToSize(oldWidth, oldHeight, true, false);
}

void RigidBody::BuildShapes() {
    const std::string* artName = MeshArtName();
    // Without an art name there is nothing to read shapes from, so the body keeps the shapes it
    // has and no message goes out.
    if (artName == nullptr) return;
    auto read = MakeMessage<MsgReadShape>();
    // Points into the name's own buffer, which is good for the length of the broadcast and must
    // not be kept.
    read.folder = artName->c_str();
    read.body = this;
    Broadcast(read);
}

bool RigidBody::Collides(RigidBody& other) { return PairTest(other); }

// The place moves by the velocity from before this step, which is updated only afterwards. At
// velocity 10, acceleration 100, damping 1 and dt 0.016 the body moves 0.16 and leaves with
// velocity 11.6. The turn, in contrast, uses the angular velocity just updated.
void RigidBody::Integrate(float dt) {
    if (m_disabled || HasFlag(ObjectFlags::Frozen)) return;
    m_previousPosition = m_position.Xyz();
    m_previousVelocity = m_velocity;
    Translate(m_velocity.x * dt, m_velocity.y * dt, m_velocity.z * dt);
    m_previousAngle = m_angle;
    m_previousUp = m_up;

    // Damping is a factor per call and is not scaled by dt. A body of inverse mass 0 ignores
    // forces but still follows its acceleration.
    m_velocity.x = m_damping * m_velocity.x + dt * (m_force.x * m_inverseMass + m_acceleration.x);
    m_velocity.y = m_damping * m_velocity.y + dt * (m_force.y * m_inverseMass + m_acceleration.y);
    m_velocity.z = m_damping * m_velocity.z + dt * (m_force.z * m_inverseMass + m_acceleration.z);
    m_angularVelocity =
        m_angularDamping * m_angularVelocity + dt * (m_torque * m_inverseInertia + m_angularAcceleration);

    Rotate(m_angularVelocity * dt);
    UpdateAngleFromUp();
    // Forces, torque and accelerations last for one step; whatever should go on acting has to add
    // them again before the next.
    ClearAccumulators();
}

void RigidBody::AddForce(float x, float y, float z) { m_force += Vector3(x, y, z); }

void RigidBody::ClearAccumulators() {
    m_force = Vector3();
    m_torque = 0.0f;
    m_acceleration = Vector3();
    m_angularAcceleration = 0.0f;
}

void RigidBody::SetVelocity(float x, float y, float z) {
    // One bad component refuses the whole vector, and the body keeps the velocity it had.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        ConsoleLine("RigidBody", "Refused a velocity that is not a number for a body of type %i",
                    static_cast<int>(m_type));
        return;
    }
    m_velocity = Vector3(x, y, z);
}

float RigidBody::GetSpeed() const { return m_velocity.Length(); }

Shape* RigidBody::AddShape(int32_t kind) {
    // The list's length before and after shows whether a shape was added; if it has not grown, the
    // answer is null and not some older shape.
    std::size_t before = m_shapes.size();
    auto add = MakeMessage<MsgAddShape>();
    add.kind = kind;
    add.body = this;
    Broadcast(add);
    return m_shapes.size() > before ? m_shapes.back() : nullptr;
}

void RigidBody::RemoveShape(Shape* shape) {
    auto found = std::find(m_shapes.begin(), m_shapes.end(), shape);
    if (found == m_shapes.end()) return;
    RemoveShapeAt(static_cast<int>(found - m_shapes.begin()));
}

void RigidBody::RemoveShapeAt(int index) {
    if (!m_bases.empty() && m_currentBasis >= 0 && static_cast<std::size_t>(m_currentBasis) < m_bases.size()) {
        ShapeBasis& basis = m_bases[m_currentBasis];
        // The current basis loses the offset at the same index, so the later offsets still match
        // the shapes that move down a place: after removing shape 1 of 3, shape 2 and offset 2
        // both become number 1.
        if (index >= 0 && static_cast<std::size_t>(index) < basis.size()) basis.erase(basis.begin() + index);
    }
    auto remove = MakeMessage<MsgRemoveShape>();
    remove.index = index;
    remove.body = this;
    Broadcast(remove);
}

void RigidBody::RemoveAllShapes() {
    // Takes the last shape each time, so no index shifts. The messages go out directly and not
    // through RemoveShapeAt, so the stored bases keep their offsets.
    while (!m_shapes.empty()) {
        std::size_t before = m_shapes.size();
        auto remove = MakeMessage<MsgRemoveShape>();
        remove.index = static_cast<int32_t>(before - 1);
        remove.body = this;
        Broadcast(remove);
        // Without Physics on the bus nobody takes the shape; the list must
        // still end empty rather than ask forever.
        if (m_shapes.size() >= before) {
            m_shapes.clear();
            NoteShapesChanged();
            break;
        }
    }
}

void RigidBody::AddBasis() { m_bases.emplace_back(); }

void RigidBody::RemoveBasis(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_bases.size()) return;
    m_bases.erase(m_bases.begin() + index);
}

void RigidBody::SwitchBasis(int index) {
    if (index == m_currentBasis || index < 0 || static_cast<std::size_t>(index) >= m_bases.size()) return;
    m_currentBasis = index;
    float angle = m_angle;
    // Offsets are stored for an unturned body. The body is turned back to angle 0, the shapes are
    // placed, and the closing Rotate swings them round to where they belong at the real angle.
    Rotate(-angle);
    const ShapeBasis& basis = m_bases[index];
    // Stops at the shorter of the two lists; shapes without an offset in this basis are only
    // turned back and forth and stay where they were.
    for (std::size_t i = 0; i < m_shapes.size() && i < basis.size(); ++i) {
        const ShapeOffset& offset = basis[i];
        m_shapes[i]->SetPosition(Vector4(m_position.x + offset.x, m_position.y + offset.y, m_position.z + offset.z, 0.0f));
        m_shapes[i]->SetAngle(offset.angle + m_angle);
    }
    Rotate(angle);
}

void RigidBody::SetRestitution(float restitution) {
    // Also kept on the body itself, so the value is remembered when there are no shapes to take
    // it.
    m_storedRestitution = restitution;
    for (Shape* shape : m_shapes) shape->m_restitution = restitution;
}

void RigidBody::SetFriction(float friction) {
    m_storedFriction = friction;
    for (Shape* shape : m_shapes) shape->m_friction = friction;
}

void RigidBody::IgnoreCollisionWith(RigidBody* other) {
    auto ignore = MakeMessage<MsgIgnoreCollision>();
    ignore.a = this;
    ignore.b = other;
    Broadcast(ignore);
}

void RigidBody::ClearNoCollideGroups() { m_noCollideGroups.clear(); }

void RigidBody::SetNoCollide(bool noCollide) {
    auto collidable = MakeMessage<MsgSetCollidable>();
    collidable.body = this;
    collidable.on = noCollide ? 0 : 1;
    // Goes out before m_noCollide is written, so a handler still sees the old flag on the body.
    // The message carries the opposite sense: on means that it collides.
    Broadcast(collidable);
    m_noCollide = noCollide ? 1 : 0;
}

void RigidBody::RemoveGravity() {
    auto remove = MakeMessage<MsgRemoveGravity>();
    remove.body = this;
    Broadcast(remove);
}

void RigidBody::AddGravity() {
    auto add = MakeMessage<MsgAddGravity>();
    add.body = this;
    Broadcast(add);
}

void RigidBody::AddSolidContact(Shape* shape) {
    // The whole list is looked at, without a branch per entry: where the
    // shape sits in it (if at all) is hard to foresee, its length less so.
    bool present = false;
    for (const Shape* listed : m_solidContacts) present |= listed == shape;
    // Unlike AddSensorContact, this does not touch the flag that says the body is in contact.
    if (!present) m_solidContacts.push_back(shape);
}

void RigidBody::AddSensorContact(Shape* shape) {
    m_inSensorContact = 1;
    if (std::find(m_sensorContacts.begin(), m_sensorContacts.end(), shape) == m_sensorContacts.end()) {
        m_sensorContacts.push_back(shape);
    }
}

// Clears only the marks on the body and its shapes; the contact lists stay.
void RigidBody::ClearContactFlags() {
    m_touched = 0;
    for (Shape* shape : m_shapes) shape->m_hit = 0;
}

// Keeps the listed shapes that are still near the bounding circle. The survivors are packed to the
// front in their old order: if B of A, B, C is out of reach, C moves to place 1 and the list is
// cut to 2.
void RigidBody::PruneSolidContacts() {
    if (m_static) {
        m_solidContacts.clear();
        return;
    }
    const Vector4& centre = *m_boundingCircle.centre;
    float radius = m_boundingCircle.radius;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_solidContacts.size(); ++i) {
        Shape* shape = m_solidContacts[i];
        // A shape without an owner ends the pruning for this step untouched.
        if (shape->m_owner == nullptr) return;
        bool keep = false;
        // The shape of a dead owner is dropped without a test. The owner is read here, so both it
        // and the shape must still be in memory.
        if (!shape->m_owner->IsDead()) {
            switch (shape->GetType()) {
                case ShapeKind::Line:
                    keep = CircleNearLine(static_cast<LineShape&>(*shape), centre, radius);
                    break;
                case ShapeKind::Box:
                    keep = PointNearBox(static_cast<BoxShape&>(*shape), radius, centre.Xyz());
                    break;
                case ShapeKind::Circle:
                    keep = CircleNearCircle(static_cast<CircleShape&>(*shape), radius, centre.Xyz());
                    break;
                default:
                    // Polygons and curves stay without a test.
                    keep = true;
                    break;
            }
            // Polygons and curves are kept untested, so their presence alone does not prove a
            // contact and does not raise the flag.
            if (keep && shape->GetType() != ShapeKind::Polygon && shape->GetType() != ShapeKind::Curve) {
                m_inSolidContact = 1;
            }
        }
        if (keep) m_solidContacts[kept++] = shape;
    }
    m_solidContacts.resize(kept);
    if (m_solidContacts.empty()) m_inSolidContact = 0;
}

void RigidBody::PruneSensorContacts() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_sensorContacts.size(); ++i) {
        Shape* other = m_sensorContacts[i];
        RigidBody* otherOwner = other->m_owner;
        bool keep = false;
        if (otherOwner == nullptr || !otherOwner->IsDead()) {
            int32_t otherKind = other->GetType();
            // One overlapping shape of this body is enough to keep the contact; a body without
            // shapes keeps none, unless the list was already empty.
            for (Shape* own : m_shapes) {
                int32_t ownKind = own->GetType();
                // Pairs of kinds without a test below count as overlapping, so such a contact
                // stays until its owner dies or its shape is forgotten.
                bool overlaps = true;
                if (ownKind == ShapeKind::Circle && otherKind == ShapeKind::Line) {
                    overlaps = OverlapCircleLine(static_cast<LineShape&>(*other), *own);
                } else if (ownKind == ShapeKind::Circle && otherKind == ShapeKind::Box) {
                    overlaps = OverlapCircleBox(*own, static_cast<BoxShape&>(*other));
                } else if (ownKind == ShapeKind::Circle && otherKind == ShapeKind::Circle) {
                    overlaps = OverlapCircles(*own, *other);
                } else if (ownKind == ShapeKind::Line && otherKind == ShapeKind::Circle) {
                    overlaps = OverlapCircleLine(static_cast<LineShape&>(*own), *other);
                } else if (ownKind == ShapeKind::Box && otherKind == ShapeKind::Circle) {
                    overlaps = OverlapCircleBox(*other, static_cast<BoxShape&>(*own));
                }
                if (overlaps) {
                    keep = true;
                    break;
                }
            }
        }
        if (keep) {
            m_sensorContacts[kept++] = other;
            continue;
        }
        // Sensor contacts are mutual: the other body forgets this one too.
        if (otherOwner != nullptr && otherOwner != this) {
            std::erase_if(otherOwner->m_sensorContacts, [this](Shape* s) { return s->m_owner == this; });
            if (otherOwner->m_sensorContacts.empty()) otherOwner->m_inSensorContact = 0;
        }
    }
    m_sensorContacts.resize(kept);
    if (m_sensorContacts.empty()) m_inSensorContact = 0;
}

void RigidBody::ComputeBoundingRadius() {
    // Only exact equality in x and y counts as centred; depth plays no part.
    bool centred = true;
    for (Shape* shape : m_shapes) {
        Vector4 p = shape->GetPosition();
        if (p.x != m_position.x || p.y != m_position.y) {
            centred = false;
            break;
        }
    }
    if (centred && !m_shapes.empty()) {
        // The radius is five sixths of the larger side: 120 gives 60 + 40 = 100. Half the diagonal
        // of a square that size is about 85, so its corners are covered.
        m_boundingCircle.radius = RadiusForExtent(std::max(GetWidth(), GetHeight()));
        return;
    }
    // Shapes off the centre: the extents cover the body's own box and every
    // shape's box about its offset.
    float maxX = kExtentMaxStart, maxY = kExtentMaxStart;
    // With no shapes these values stand: extentX becomes 2 * 1e9 and the radius about 1.67e9.
    float minX = kExtentMinStartX, minY = kExtentMinStartY;
    if (!m_shapes.empty()) {
        maxX = GetWidth() / 2.0f;
        minX = -maxX;
        maxY = GetHeight() / 2.0f;
        minY = -maxY;
    }
    for (Shape* shape : m_shapes) {
        Vector4 p = shape->GetPosition();
        float ox = p.x - m_position.x;
        float oy = p.y - m_position.y;
        float halfWidth = shape->GetWidth() / 2.0f;
        float halfHeight = shape->GetHeight() / 2.0f;
        // For a body 60 wide with a shape 20 wide at offset 40, maxX goes from 30 to 50 while minX
        // stays at -30. The extent is then 2 * 50 = 100 and the radius about 83.3.
        maxX = std::max(maxX, ox + halfWidth);
        minX = std::min(minX, ox - halfWidth);
        maxY = std::max(maxY, oy + halfHeight);
        minY = std::min(minY, oy - halfHeight);
    }
    // The circle is centred on the body, so the extent is twice the farthest
    // reach from it in x or y.
    float extentX = 2.0f * std::max(std::fabs(maxX), std::fabs(minX));
    float extentY = 2.0f * std::max(std::fabs(maxY), std::fabs(minY));
    m_boundingCircle.radius = RadiusForExtent(std::max(extentX, extentY));
}

Vector4 RigidBody::PredictDirection(float dt) const {
    // Repeats the angular step of Integrate without changing the body, so the two formulas must be
    // kept alike. An angular velocity of 90 with damping 1, no torque or acceleration and dt 0.016
    // turns the direction by 1.44 degrees.
    float degrees =
        (m_angularDamping * m_angularVelocity + dt * (m_torque * m_inverseInertia + m_angularAcceleration)) * dt;
    return Matrix4::TurnAboutZ(degrees) * m_up;
}

void RigidBody::DrawShapes(Graphics& graphics) {
    Vector4 colour(m_color.x, m_color.y, m_color.z, 1.0f);
    float depth = GetDepth();
    for (Shape* shape : m_shapes) {
        if (shape->GetType() != ShapeKind::Polygon) {
            shape->DebugDraw(graphics, colour);
            continue;
        }
        // A polygon is drawn as a solid: each edge in front, again one depth behind, the lines
        // joining the two, and an arrow along its normal that shows which side is outside.
        for (const LineShape& edge : static_cast<PolygonShape&>(*shape).m_edges) {
            Vector3 back(0.0f, 0.0f, -depth);
            DebugShapes::Line(graphics, edge.m_begin, edge.m_end, kDebugLineWidth, colour);
            DebugShapes::Line(graphics, edge.m_begin + back, edge.m_end + back, kDebugLineWidth, colour);
            DebugShapes::Line(graphics, edge.m_begin, edge.m_begin + back, kDebugLineWidth, colour);
            DebugShapes::Line(graphics, edge.m_end, edge.m_end + back, kDebugLineWidth, colour);
            DebugShapes::Arrow(graphics, edge.m_midpoint, edge.m_midpoint + edge.m_normal * kNormalArrowLength,
                               kDebugLineWidth, colour);
        }
    }
}

void RigidBody::DrawBoundingCircle(Graphics& graphics, const Vector4& colour) {
    DebugShapes::Circle(graphics, m_position.Xyz(), m_boundingCircle.radius, m_boundingCircle.radius,
                        kDebugLineWidth, colour);
}

void RigidBody::DrawVelocity(Graphics& graphics, const Vector4& colour) {
    // Starts half the depth in front of the body's position; the arrow's length is the distance
    // covered in one unit of time at this velocity.
    Vector3 from = m_position.Xyz() + Vector3(0.0f, 0.0f, GetDepth() / 2.0f);
    DebugShapes::Arrow(graphics, from, from + m_velocity, kDebugLineWidth, colour);
}

bool RigidBody::SharesNoCollideGroup(const RigidBody& other) const {
    const std::vector<int>& mine = m_noCollideGroups;
    const std::vector<int>& theirs = other.m_noCollideGroups;
    if (mine.empty() || theirs.empty()) return false;
    // Groups are numbered in the order they are made, so the lists are
    // ascending and one merge walk finds a shared group (a rope's masses
    // have a group for every other mass). Lists filled some other way are
    // searched.
    if (std::is_sorted(mine.begin(), mine.end()) && std::is_sorted(theirs.begin(), theirs.end())) {
        // Advances whichever side has the smaller number, which cannot occur further on in the
        // other list. For 2, 5, 9 against 3, 5 it passes 2, then 3, and meets at 5.
        auto a = mine.begin();
        auto b = theirs.begin();
        while (a != mine.end() && b != theirs.end()) {
            if (*a == *b) return true;
            if (*a < *b) {
                ++a;
            } else {
                ++b;
            }
        }
        return false;
    }
    for (int group : mine) {
        if (std::find(theirs.begin(), theirs.end(), group) != theirs.end()) return true;
    }
    return false;
}

bool RigidBody::IsAmong(const Shape* shape, const std::vector<Shape*>& shapes) {
    for (Shape* candidate : shapes) {
        if (shape == candidate) return true;
        // A polygon's edges stand in the lists for the polygon they belong to.
        if (candidate->GetType() == ShapeKind::Polygon) {
            const auto& edges = static_cast<PolygonShape*>(candidate)->m_edges;
            // Edges lie in one block, so an address between the first and the last belongs to this
            // polygon. This holds only for the storage the polygon has now, not for addresses from
            // before its edges moved.
            if (!edges.empty() && shape >= &edges.front() && shape <= &edges.back()) return true;
        }
    }
    return false;
}

void RigidBody::ForgetShapes(const std::vector<Shape*>& shapes) {
    if (shapes.empty()) return;
    // Pointers are only compared, never followed: the shapes may be on their
    // way out.
    auto forget = [&](Shape* s) { return IsAmong(s, shapes); };
    std::erase_if(m_candidateShapes, forget);
    std::erase_if(m_solidContacts, forget);
    std::erase_if(m_sensorContacts, forget);
    // The flags are only lowered when a list runs empty; contacts with other shapes leave them as
    // they were.
    if (m_solidContacts.empty()) m_inSolidContact = 0;
    if (m_sensorContacts.empty()) m_inSensorContact = 0;
}

bool RigidBody::HasFiniteState() const {
    if (!IsFinite(m_position.Xyz()) || !IsFinite(m_velocity) || !IsFinite(m_force) || !IsFinite(m_acceleration)) {
        return false;
    }
    if (!std::isfinite(m_angularVelocity) || !std::isfinite(m_angle)) return false;
    // The body's own numbers are checked first, so the walk over the shapes, which for a polygon
    // covers all its points, is spared when one of them already fails.
    for (Shape* shape : m_shapes) {
        // A circle is exactly a CircleShape, a final kind: its check is
        // called without the dispatch.
        const bool finite =
            shape->GetType() == ShapeKind::Circle ? static_cast<CircleShape*>(shape)->IsFinite() : shape->IsFinite();
        if (!finite) return false;
    }
    return true;
}
