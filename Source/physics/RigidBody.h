#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "objects/Model.h"
#include "physics/BoundingCircle.h"
#include "physics/Shape.h"
#include "physics/ShapeBasis.h"

// The base of every object that moves or collides under Physics: linear and
// angular motion in the xy plane, force and torque accumulators, the body's
// collision shapes (kept in world coordinates and built by Physics), their
// alternative layouts, the broad-phase circle and the contact lists that each
// step refills for game code to read.
//
// Physics registers a body announced with the solid or sensor flag; subclasses
// set one of them in their constructor.
class RigidBody : public Model {
public:
    explicit RigidBody(GameEngine& engine);
    ~RigidBody() override;

    void Init() override;
    void Reset() override;
    void DebugDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    void SetDisabled(bool disabled) override;
    void Translate(float dx, float dy, float dz) override;
    void Rotate(float degrees) override;
    void Grow(float dx, float dy, float dz) override;
    void SetHeight(float height) override;
    void SetWidth(float width) override;

    // The operations RigidBody adds, in their fixed order.
    virtual void BuildShapes();
    // Broad phase: both solid (then this body's shapes become the other's
    // candidates) or both sensors, with overlapping bounding circles, at this
    // body's depth.
    virtual bool Collides(RigidBody& other);
    // RigidBody's own Collides, inline for the callers that know the kind
    // keeps it.
    bool PairTest(RigidBody& other);

    // One semi-implicit Euler step.
    void Integrate(float dt);
    void AddForce(float x, float y, float z);
    void ClearAccumulators();
    // A velocity that is not a finite number is refused with a console line.
    void SetVelocity(float x, float y, float z);
    float GetSpeed() const;

    // Asks Physics for a shape of the kind; answers it (the last entry of the
    // shape list) or null when none was built.
    Shape* AddShape(int32_t kind);
    void RemoveShape(Shape* shape);
    void RemoveShapeAt(int index);
    void RemoveAllShapes();
    void AddBasis();
    void RemoveBasis(int index);
    void SwitchBasis(int index);
    void SetRestitution(float restitution);
    void SetFriction(float friction);
    void IgnoreCollisionWith(RigidBody* other);
    void ClearNoCollideGroups();
    void SetNoCollide(bool noCollide);
    void RemoveGravity();
    void AddGravity();
    void AddSolidContact(Shape* shape);
    void AddSensorContact(Shape* shape);
    void ClearContactFlags();
    void PruneSolidContacts();
    void PruneSensorContacts();
    void ComputeBoundingRadius();
    // The up vector turned by the angle the next Integrate of dt would turn by.
    Vector4 PredictDirection(float dt) const;
    void DrawShapes(Graphics& graphics);
    void DrawBoundingCircle(Graphics& graphics, const Vector4& colour);
    void DrawVelocity(Graphics& graphics, const Vector4& colour);

    // Registers T as a kind that moves, turns, places and pair-tests its
    // bodies with RigidBody's own operations, so that Physics may do their
    // work in place without the virtual calls. The compiler refuses a kind
    // that overrides any of them, so a registration cannot go stale.
    template <class T>
    static void RegisterPlainMotion() {
        static_assert(std::is_base_of_v<RigidBody, T>);
        static_assert(std::is_same_v<decltype(&T::Translate), void (RigidBody::*)(float, float, float)>,
                      "a kind with its own Translate does not move plainly");
        static_assert(std::is_same_v<decltype(&T::Rotate), void (RigidBody::*)(float)>,
                      "a kind with its own Rotate does not turn plainly");
        static_assert(std::is_same_v<decltype(&T::SetPosition), void (Object::*)(float, float, float, float)>,
                      "a kind with its own SetPosition is not placed plainly");
        static_assert(std::is_same_v<decltype(&T::Collides), bool (RigidBody::*)(RigidBody&)>,
                      "a kind with its own Collides is not pair-tested plainly");
        AddPlainMotionType(typeid(T));
    }
    // True when this body's own type (not a base of it) was registered.
    // Until the answer is settled it is asked of the type the object has at
    // the moment, which inside a constructor is the part built so far.
    bool HasPlainMotion() const {
        if (m_plainMotion != kMotionUnknown) return m_plainMotion == kMotionPlain;
        return IsPlainMotionType(typeid(*this));
    }
    // Keeps the answer for the body's complete type. Physics calls it from a
    // step, when every body it lists is fully built (kinds register before
    // main, so a kept answer does not go stale).
    void SettlePlainMotion() {
        if (m_plainMotion == kMotionUnknown) m_plainMotion = IsPlainMotionType(typeid(*this)) ? kMotionPlain : kMotionOwn;
    }
    // True when every shape is a circle, as of the latest change Physics made
    // to the shape list (NoteShapesChanged); a list changed some other way
    // answers false until the next such change.
    bool HasOnlyCircles() const { return m_onlyCircles != 0 && m_shapes.size() == m_checkedShapeCount; }
    void NoteShapesChanged();

    bool SharesNoCollideGroup(const RigidBody& other) const;
    // Drops the given shapes (and the edges of given polygons) from the
    // candidate, solid and sensor lists.
    void ForgetShapes(const std::vector<Shape*>& shapes);
    // True when the shape is one of the given ones or an edge of one of them.
    static bool IsAmong(const Shape* shape, const std::vector<Shape*>& shapes);
    // True when position, velocity, accumulators and every shape are finite.
    bool HasFiniteState() const;

    Vector3 m_previousPosition;
    Vector3 m_velocity;
    Vector3 m_previousVelocity;
    Vector3 m_acceleration;
    Vector4 m_previousUp;
    float m_previousAngle = 0.0f;
    // Degrees per second about z.
    float m_angularVelocity = 0.0f;
    float m_angularAcceleration = 0.0f;
    // 0: forces do not move the body and contacts treat it as immovable.
    float m_inverseMass = 0.0f;
    float m_inverseInertia = 0.0f;
    // Factors applied to the velocities once per step; 1 means none.
    float m_damping = 1.0f;
    float m_angularDamping = 1.0f;
    // The surface last given to the body; its shapes hold the live values,
    // and a body with no shapes keeps these so that a save writes back what
    // its file held.
    float m_storedFriction = 0.0f;
    float m_storedRestitution = 0.0f;
    // Offset from the position of the point that rods hold; rods keep a
    // pointer to it.
    Vector3 m_rodAnchor;
    Vector3 m_contactNormal;
    // Built and owned by Physics; the body only lists them.
    std::vector<Shape*> m_shapes;
    int m_currentBasis = -1;
    std::vector<ShapeBasis> m_bases;
    Vector3 m_force;
    float m_torque = 0.0f;
    BoundingCircle m_boundingCircle;
    uint8_t m_touched = 0;
    uint8_t m_inSensorContact = 0;
    uint8_t m_inSolidContact = 0;
    uint8_t m_rodMember = 0;
    uint8_t m_noCollide = 0;
    // The bodies a rod joins to this one; a partner reads null from its
    // kill on, before Physics unlinks it.
    std::vector<ObjectPtr<RigidBody>> m_rodPartners;
    std::vector<Shape*> m_candidateShapes;
    std::vector<Shape*> m_solidContacts;
    std::vector<Shape*> m_sensorContacts;
    std::vector<int> m_noCollideGroups;
    // The contact resolver's number for this body in its current pass, valid
    // while m_resolverMark is that pass's mark.
    uint32_t m_resolverMark = 0;
    uint32_t m_resolverNumber = 0;
    // This body's place in Physics's list of bodies whose lists may hold
    // shapes; -1 when it is not there.
    int32_t m_shapeHolderPlace = -1;
    // The step whose finite-state check has seen this body.
    uint32_t m_finiteCheckMark = 0;

private:
    static void AddPlainMotionType(const std::type_info& type);
    static bool IsPlainMotionType(const std::type_info& type);
    enum : uint8_t { kMotionUnknown = 0, kMotionPlain = 1, kMotionOwn = 2 };
    uint8_t m_plainMotion = kMotionUnknown;
    uint8_t m_onlyCircles = 0;
    std::size_t m_checkedShapeCount = 0;

    // A model whose size comes from its mesh keeps its shapes when resized.
    bool IsMeshModel() const;
    // Moves and resizes every shape after the body's size changed.
    void FitShapesToSize(float oldWidth, float oldHeight, bool growX, bool growY);
};

// Object::Translate (which Model keeps), then every shape's Move: circles and
// boxes are moved here, as Shape::Move moves them. Inline, so that a caller
// that knows the body moves plainly calls it without the dispatch.
inline void RigidBody::Translate(float dx, float dy, float dz) {
    static_assert(std::is_same_v<decltype(&Model::Translate), void (Object::*)(float, float, float)>,
                  "a body's translation adds Object's own");
    m_position.x += dx;
    m_position.y += dy;
    m_position.z += dz;
    for (Object* child : m_children) child->Translate(dx, dy, dz);
    for (Shape* shape : m_shapes) {
        if (shape->MovesByPosition()) {
            shape->m_position.x += dx;
            shape->m_position.y += dy;
            shape->m_position.z += dz;
        } else {
            shape->Move(dx, dy, dz);
        }
    }
}

inline bool RigidBody::PairTest(RigidBody& other) {
    bool bothSolid = HasFlag(ObjectFlags::Solid) && other.HasFlag(ObjectFlags::Solid);
    bool bothSensors = HasFlag(ObjectFlags::Sensor) && other.HasFlag(ObjectFlags::Sensor);
    if (!bothSolid && !bothSensors) return false;
    // The circles are compared with the other's put at this body's depth:
    // each centre is its body's position, so that is the test with the
    // depths' difference this depth less itself, without writing the other.
    const Vector4& p = m_position;
    const Vector4& q = other.m_position;
    float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - p.z;
    float reach = m_boundingCircle.radius + other.m_boundingCircle.radius;
    if (!(dx * dx + dy * dy + dz * dz < reach * reach)) return false;
    if (bothSolid) {
        // Most bodies have one shape.
        if (m_shapes.size() == 1) {
            other.m_candidateShapes.push_back(m_shapes.front());
        } else {
            other.m_candidateShapes.insert(other.m_candidateShapes.end(), m_shapes.begin(), m_shapes.end());
        }
    }
    return true;
}
