#include "physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <new>
#include <span>

#include "engine/Console.h"
#include "engine/Matrix4.h"
#include "engine/MessageBus.h"
#include "objects/ObjectType.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/Collision.h"
#include "physics/Constraint.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "physics/RigidBody.h"
#include "physics/Rod.h"
#include "physics/RodConstraint.h"

namespace {

constexpr std::size_t kLargestPoolElement =
    std::max({sizeof(CircleShape), sizeof(BoxShape), sizeof(PolygonShape), sizeof(LineShape), sizeof(CurveShape),
              sizeof(GravityGenerator)});

// The dolls are stepped without being bodies.
bool IsStepObjectType(int32_t type) { return ObjectKind::Has(type, ObjectKind::kSteppedDoll); }

bool TakesPart(const RigidBody& body) {
    return !body.HasFlag(ObjectFlags::Dead) && !body.HasFlag(ObjectFlags::Culled) &&
           body.HasFlag(ObjectFlags::Visible);
}

bool IsIntegrated(const Object& object) {
    return object.HasFlag(ObjectFlags::Active) && !object.HasFlag(ObjectFlags::Dead) &&
           !object.HasFlag(ObjectFlags::Culled);
}

void EraseFirstPartner(std::vector<ObjectPtr<RigidBody>>& partners, const RigidBody* partner) {
    auto found = std::find_if(partners.begin(), partners.end(),
                              [partner](const ObjectPtr<RigidBody>& entry) { return entry.Get() == partner; });
    if (found != partners.end()) partners.erase(found);
}

// Takes the body out of the partner list; a killed body's entries read null
// by now, so those go too.
void ForgetPartner(std::vector<ObjectPtr<RigidBody>>& partners, const RigidBody* body) {
    std::erase_if(partners, [body](const ObjectPtr<RigidBody>& entry) {
        RigidBody* listed = entry.Get();
        return listed == nullptr || listed == body;
    });
}

// A body of a kind registered as moving plainly (its translation, turn and
// placing are RigidBody's own), with no children and only circle shapes.
// A circle is exactly a CircleShape: that kind is final.
inline bool MovesPlainly(const RigidBody& body) {
    return body.HasPlainMotion() && body.m_children.empty() && body.HasOnlyCircles();
}

// What RigidBody::Translate does for a plain mass.
inline void TranslatePlainly(RigidBody& body, float dx, float dy, float dz) {
    body.m_position.x += dx;
    body.m_position.y += dy;
    body.m_position.z += dz;
    for (Shape* shape : body.m_shapes) {
        shape->m_position.x += dx;
        shape->m_position.y += dy;
        shape->m_position.z += dz;
    }
}

// True when a plain body's move to depth z adds +0 to every coordinate of
// the body and its shapes: z has the bits of the body's own depth and its
// position is finite (x - x is then +0, and a non-finite one is not). The
// move back afterwards changes nothing: it adds +0 or -0 to values that
// adding +0 has left without a -0, so the caller may skip it.
inline bool AddsOnlyZero(const RigidBody& body, float z) {
    const Vector4& p = body.m_position;
    return std::bit_cast<uint32_t>(z) == std::bit_cast<uint32_t>(p.z) && (p.x - p.x) + (p.y - p.y) + (p.z - p.z) == 0.0f;
}

// The turn about z by +0 degrees, which most bodies turn by at every step:
// built once, as Matrix4::AxisAngle builds it.
const Matrix4& NoTurn() {
    static const Matrix4 noTurn = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), 0.0f);
    return noTurn;
}

// True when the turn by +0 degrees gives v back, bit for bit: each element
// of the turn is 1 on its diagonal and +0 elsewhere, and a sum v_i + (±0)
// + (±0) + (±0) is v_i unless v_i is -0 (which a +0 makes +0) or another
// element is not finite (0 times it is NaN).
inline bool TurnsToItself(const Vector4& v) {
    constexpr uint32_t kNegativeZero = 0x80000000u;
    constexpr uint32_t kExponent = 0x7f800000u;
    bool same = true;
    for (float element : {v.x, v.y, v.z, v.w}) {
        const uint32_t bits = std::bit_cast<uint32_t>(element);
        same &= bits != kNegativeZero && (bits & kExponent) != kExponent;
    }
    return same;
}

// What RigidBody::Rotate does for a plain mass: the object's turn, then each
// circle swung about the body's position, with the same matrix (made once
// where the body and its shapes each make it) and the same moves.
void RotatePlainly(RigidBody& body, float degrees) {
    const bool none = degrees == 0.0f && !std::signbit(degrees);
    const Matrix4 rotation = none ? NoTurn() : Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), degrees);
    if (!none || !TurnsToItself(body.m_up)) body.m_up = rotation * body.m_up;
    if (!none || !TurnsToItself(body.m_direction)) body.m_direction = rotation * body.m_direction;
    body.m_angle += degrees;
    const Vector4& centre = body.m_position;
    // A circle at the centre comes back to it, to the bit.
    const bool centreStays = none && TurnsToItself(Vector4(centre.x, centre.y, centre.z, 0.0f));
    for (Shape* shape : body.m_shapes) {
        Vector4& at = shape->m_position;
        if (centreStays && SameXyzBits(at, centre)) continue;
        at.x += -centre.x;
        at.y += -centre.y;
        at.z += -centre.z;
        Vector3 p = at.Xyz();
        Vector3 turned = rotation.RotateVector(p);
        at.x += turned.x - p.x;
        at.y += turned.y - p.y;
        at.z += turned.z - p.z;
        at.x += centre.x;
        at.y += centre.y;
        at.z += centre.z;
    }
}

// RigidBody::Integrate for a plain mass, without its virtual moves and with
// the turn's matrix made once: the same arithmetic in the same order.
void IntegratePlainly(RigidBody& body, float dt) {
    if (body.m_disabled || body.HasFlag(ObjectFlags::Frozen)) return;
    body.m_previousPosition = body.m_position.Xyz();
    body.m_previousVelocity = body.m_velocity;
    TranslatePlainly(body, body.m_velocity.x * dt, body.m_velocity.y * dt, body.m_velocity.z * dt);
    body.m_previousAngle = body.m_angle;
    body.m_previousUp = body.m_up;

    const Vector3& force = body.m_force;
    const Vector3& acceleration = body.m_acceleration;
    const float inverseMass = body.m_inverseMass;
    body.m_velocity.x = body.m_damping * body.m_velocity.x + dt * (force.x * inverseMass + acceleration.x);
    body.m_velocity.y = body.m_damping * body.m_velocity.y + dt * (force.y * inverseMass + acceleration.y);
    body.m_velocity.z = body.m_damping * body.m_velocity.z + dt * (force.z * inverseMass + acceleration.z);
    body.m_angularVelocity = body.m_angularDamping * body.m_angularVelocity +
                             dt * (body.m_torque * body.m_inverseInertia + body.m_angularAcceleration);

    RotatePlainly(body, body.m_angularVelocity * dt);
    body.UpdateAngleFromUp();
    body.ClearAccumulators();
}

inline Vector3 AnchoredPoint(const RigidBody& body, const Vector3* anchor) {
    Vector3 point = body.m_position.Xyz();
    if (anchor != nullptr) point += *anchor;
    return point;
}

// RodConstraint::Solve for two plain masses, the same arithmetic in the same
// order.
void SolvePlainRod(const RodConstraint& rod, RigidBody& a, RigidBody& b, float dt) {
    Vector3 d = AnchoredPoint(a, rod.m_anchorA) - AnchoredPoint(b, rod.m_anchorB);
    // Length() sums (x² + y²) + z². For z = ±0 the last term is +0, and
    // adding +0 to that sum (never -0) leaves it as it is, so it is skipped
    // there: the chain of rods waits on every step of this sum.
    float lengthSquared = d.x * d.x + d.y * d.y;
    if (d.z != 0.0f) lengthSquared += d.z * d.z;
    float length = std::sqrt(lengthSquared);
    Vector3 n = d;
    if (length != 0.0f) {
        n.x /= length;
        n.y /= length;
        n.z /= length;
    }
    Vector3 oldA = a.m_position.Xyz();
    Vector3 oldB = b.m_position.Xyz();
    float inverseMassSum = b.m_inverseMass + a.m_inverseMass;
    if (inverseMassSum == 0.0f) return;
    float k = (length - rod.m_restLength) / inverseMassSum;
    Vector3 moveB = n * (b.m_inverseMass * k);
    Vector3 moveA = -n * (a.m_inverseMass * k);
    TranslatePlainly(b, moveB.x, moveB.y, moveB.z);
    TranslatePlainly(a, moveA.x, moveA.y, moveA.z);
    if (dt != 0.0f) {
        Vector3 movedA = a.m_position.Xyz() - oldA;
        Vector3 movedB = b.m_position.Xyz() - oldB;
        a.m_velocity += Vector3(movedA.x / dt, movedA.y / dt, movedA.z / dt);
        b.m_velocity += Vector3(movedB.x / dt, movedB.y / dt, movedB.z / dt);
    }
}

// Whether the rods are chains of plain rods, each rod's second body the next
// one's first within a chain, with no body in two rods but neighbouring ones
// of one chain: ropes that share no mass. Each chain is the run of rods from
// its start to the next chain's; no rod of one chain moves a body of another,
// so solving the chains one after the other leaves every body where the
// passes over the whole list would.
bool SplitPlainChains(const std::vector<Constraint*>& constraints, std::span<const RodOfTheStep> rods,
                      std::vector<const RigidBody*>& bodies, std::vector<std::size_t>& starts) {
    if (rods.empty()) return false;
    bodies.clear();
    starts.clear();
    for (std::size_t i = 0; i < rods.size(); ++i) {
        const RodOfTheStep& rod = rods[i];
        if (constraints[i] == nullptr || !rod.plain || rod.rod != constraints[i]) return false;
        if (i == 0 || rods[i - 1].b != rod.a) {
            if (i > 0) bodies.push_back(rods[i - 1].b);
            starts.push_back(i);
        }
        bodies.push_back(rod.a);
    }
    bodies.push_back(rods.back().b);
    starts.push_back(rods.size());
    std::sort(bodies.begin(), bodies.end());
    return std::adjacent_find(bodies.begin(), bodies.end()) == bodies.end();
}

// The passes over a chain of plain rods in waves (see ChainWaves), one rod
// at a time, for the chains the packed lists cannot carry. The rods of one
// wave share no body, so the processor still works on them side by side,
// where pass by pass each rod waits on the last.
void SolveChainInWaves(std::span<const RodOfTheStep> rods, int passes, float dt) {
    const int count = static_cast<int>(rods.size());
    for (int wave = 0; wave < count + 2 * (passes - 1); ++wave) {
        const int first = std::max(0, (wave - count + 2) / 2);
        const int last = std::min(passes - 1, wave / 2);
        for (int pass = first; pass <= last; ++pass) {
            const RodOfTheStep& rod = rods[static_cast<std::size_t>(wave - 2 * pass)];
            if (pass != 0 && pass >= rod.rod->m_passLimit) continue;
            SolvePlainRod(*rod.rod, *rod.a, *rod.b, dt);
        }
    }
}

}  // namespace

void Physics::SolveConstraintPasses(float dt) {
    // Every entry is written: a constraint that is no rod leaves a blank one.
    std::vector<RodOfTheStep>& rods = m_stepRods;
    rods.assign(m_constraints.size(), RodOfTheStep{});
    // A rope's rods follow one another, each one's second body the next
    // one's first: that body's answer is kept, not asked again.
    const RigidBody* lastBody = nullptr;
    bool lastPlain = false;
    auto plainBody = [&lastBody, &lastPlain](const RigidBody* body) {
        if (body == nullptr) return false;
        if (body != lastBody) {
            lastBody = body;
            lastPlain = MovesPlainly(*body);
        }
        return lastPlain;
    };
    // Each rod's first body is most often the last one's second: the same
    // handle reads the same body, so it is looked up once.
    SlotTable::Handle lastHandle;
    RigidBody* lastFound = nullptr;
    auto find = [&lastHandle, &lastFound](const ObjectPtr<RigidBody>& body) {
        const SlotTable::Handle handle = body.GetHandle();
        if (handle.slot != 0 && handle.slot == lastHandle.slot && handle.generation == lastHandle.generation) {
            return lastFound;
        }
        lastHandle = handle;
        lastFound = body.Get();
        return lastFound;
    };
    for (std::size_t i = 0; i < m_constraints.size(); ++i) {
        Constraint* constraint = m_constraints[i];
        if (constraint == nullptr || constraint->GetType() != RodConstraint::kType) continue;
        auto* rod = static_cast<RodConstraint*>(constraint);
        RodOfTheStep& entry = rods[i];
        entry.rod = rod;
        entry.a = find(rod->m_bodyA);
        entry.b = find(rod->m_bodyB);
        // A rod between a body and itself moves it twice over: the general
        // solve does that.
        entry.plain = entry.a != entry.b && plainBody(entry.a) && plainBody(entry.b);
    }
    if (SplitPlainChains(m_constraints, rods, m_chainBodies, m_chainStarts)) {
        for (std::size_t c = 0; c + 1 < m_chainStarts.size(); ++c) {
            const std::span<const RodOfTheStep> chain(rods.data() + m_chainStarts[c],
                                                      m_chainStarts[c + 1] - m_chainStarts[c]);
            if (chain.size() < 2 || !m_chainWaves.Solve(chain, kConstraintPasses, dt)) {
                SolveChainInWaves(chain, kConstraintPasses, dt);
            }
        }
        return;
    }
    for (int pass = 0; pass < kConstraintPasses; ++pass) {
        // The list is read afresh at every pass: a rod taken out during the
        // step is blanked, one added goes at the end.
        for (std::size_t i = 0; i < m_constraints.size(); ++i) {
            Constraint* constraint = m_constraints[i];
            if (constraint == nullptr) continue;
            if (pass != 0 && pass >= constraint->m_passLimit) continue;
            if (i < rods.size() && rods[i].plain && rods[i].rod == constraint) {
                SolvePlainRod(*rods[i].rod, *rods[i].a, *rods[i].b, dt);
            } else {
                constraint->Solve(dt, pass);
            }
        }
    }
}

Physics::Physics(GameEngine& engine)
    : System(engine),
      m_gravity(Vector3(0.0f, kDefaultGravityY, 0.0f)),
      m_shapePool(kLargestPoolElement, kPoolElementsPerBlock) {}

Physics::~Physics() {
    // Shapes that no body gave back still hold vectors of their own.
    for (Shape* shape : m_liveShapes) shape->~Shape();
    m_liveShapes.clear();
    for (ForceGenerator* generator : m_generators) {
        if (generator != nullptr) generator->~ForceGenerator();
    }
    m_generators.Clear();
    m_shapePool.FreeAll();
}

void Physics::Init() {
    m_paused = 0;
    if (m_shapePool.BlockCount() == 0) {
        m_shapePool.SetElementSize({sizeof(CircleShape), sizeof(BoxShape), sizeof(PolygonShape), sizeof(LineShape),
                                    sizeof(CurveShape), sizeof(GravityGenerator)});
    }
}

void Physics::Update(float) {
    if (m_paused) return;
    m_stepping = true;
    CheckFiniteBodies();
    ScrubMovedEdges();
    m_registry.UpdateForces(kStep);
    Integrate(kStep);
    Collide(kStep);
    SolveConstraintPasses(kStep);
    m_stepping = false;
    FinishDeferredRemovals();
}

void Physics::Shutdown() {
    for (auto* node = m_bodies.First(); node != m_bodies.End(); node = node->next) {
        if (node->payload != nullptr) node->payload->RemoveAllShapes();
    }
    for (ForceGenerator* generator : m_generators) {
        if (generator == nullptr) continue;
        m_registry.RemoveGenerator(generator);
        generator->~ForceGenerator();
        m_shapePool.Release(generator);
    }
    m_generators.Clear();
}

void Physics::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgObjectCreated: {
            Object* object = As<MsgObjectCreated>(message).object;
            if (object == nullptr) break;
            if (object->HasFlag(ObjectFlags::Solid) || object->HasFlag(ObjectFlags::Sensor)) {
                if (auto* body = dynamic_cast<RigidBody*>(object)) AddBody(body);
            } else if (IsStepObjectType(object->GetType())) {
                AddToList(m_stepObjects, m_stepObjectNodes, object);
            }
            break;
        }
        case MsgObjectKilled: {
            Object* object = As<MsgObjectKilled>(message).object;
            if (object == nullptr) break;
            // Whatever its flags are by now: a body that dropped its solid
            // flag before dying must not stay listed after it is reaped.
            if (auto* body = dynamic_cast<RigidBody*>(object)) RemoveBody(body);
            RemoveFromList(m_stepObjects, m_stepObjectNodes, static_cast<const Object*>(object));
            break;
        }
        case MsgAddRod: {
            Rod* rod = As<MsgAddRod>(message).rod;
            if (rod != nullptr) AddRod(rod->m_constraint, rod->m_bodyA, rod->m_bodyB);
            break;
        }
        case MsgRemoveRod: {
            Rod* rod = As<MsgRemoveRod>(message).rod;
            if (rod != nullptr) RemoveRod(rod->m_constraint, rod->m_bodyA, rod->m_bodyB);
            break;
        }
        case MsgAddShape: {
            auto& add = As<MsgAddShape>(message);
            if (add.body != nullptr) BuildShape(add.kind, add.body);
            break;
        }
        case MsgRemoveShape: {
            auto& remove = As<MsgRemoveShape>(message);
            if (remove.body != nullptr) DestroyShape(*remove.body, remove.index);
            break;
        }
        case MsgRemoveGravity: {
            RigidBody* body = As<MsgRemoveGravity>(message).body;
            m_registry.RemoveForceRegistration(body, &m_gravity);
            break;
        }
        case MsgAddGravity: {
            RigidBody* body = As<MsgAddGravity>(message).body;
            if (body != nullptr && !body->IsDead()) m_registry.AddForceRegistration(body, &m_gravity);
            break;
        }
        case MsgSetGravity: {
            auto& gravity = As<MsgSetGravity>(message);
            m_gravity.m_gravity.x = gravity.x;
            m_gravity.m_gravity.y = gravity.y;
            break;
        }
        case MsgIgnoreCollision: {
            auto& pair = As<MsgIgnoreCollision>(message);
            ++m_groupCounter;
            if (pair.a != nullptr) pair.a->m_noCollideGroups.push_back(m_groupCounter);
            if (pair.b != nullptr) pair.b->m_noCollideGroups.push_back(m_groupCounter);
            break;
        }
        case MsgGetGravity: {
            auto& gravity = As<MsgGetGravity>(message);
            gravity.x = m_gravity.m_gravity.x;
            gravity.y = m_gravity.m_gravity.y;
            break;
        }
        case MsgCreateGravityGenerator:
            CreateGenerator(message);
            break;
        case MsgDestroyGravityGenerator:
            DestroyGenerator(As<MsgDestroyGravityGenerator>(message).generator);
            break;
        case MsgAddForceGenerator: {
            auto& pair = As<MsgAddForceGenerator>(message);
            if (pair.body != nullptr && pair.generator != nullptr && !pair.body->IsDead()) {
                m_registry.AddForceRegistration(pair.body, pair.generator);
            }
            break;
        }
        case MsgRemoveForceGenerator: {
            auto& pair = As<MsgRemoveForceGenerator>(message);
            m_registry.RemoveForceRegistration(pair.body, pair.generator);
            break;
        }
        case MsgSetCollidable: {
            auto& collidable = As<MsgSetCollidable>(message);
            if (collidable.body != nullptr) SetCollidable(collidable.body, collidable.on != 0);
            break;
        }
        case MsgSetPaused:
            m_paused = As<MsgSetPaused>(message).on;
            break;
        default:
            break;
    }
}

void Physics::AddBody(RigidBody* body) {
    if (body == nullptr || body->IsDead()) return;
    m_registry.AddForceRegistration(body, &m_gravity);
    AddToList(m_bodies, m_bodyNodes, body);
    if (!body->m_noCollide) AddToList(m_collisionList, m_collisionNodes, body);
    m_knownBodies.insert(body);
    NoteShapeHolder(body);
}

template <class T>
void Physics::AddToList(PooledList<T*>& list, NodeIndex<T>& index, T* entry) {
    ListedNodes<T>& nodes = index[entry];
    auto* node = list.PushBack(entry);
    if (nodes.first == nullptr) {
        nodes.first = node;
    } else {
        nodes.later.push_back(node);
    }
}

template <class T>
bool Physics::RemoveFromList(PooledList<T*>& list, NodeIndex<T>& index, const T* entry) {
    auto found = index.find(entry);
    if (found == index.end()) return false;
    ListedNodes<T>& nodes = found->second;
    auto* node = nodes.first;
    if (nodes.later.empty()) {
        index.erase(found);
    } else {
        nodes.first = nodes.later.front();
        nodes.later.erase(nodes.later.begin());
    }
    if (m_stepping) {
        node->payload = nullptr;
        m_listsNeedCompaction = true;
    } else {
        list.Erase(node);
    }
    return true;
}

void Physics::NoteShapeHolder(RigidBody* body) {
    if (body->m_shapeHolderPlace >= 0) return;
    body->m_shapeHolderPlace = static_cast<int32_t>(m_shapeHolders.size());
    m_shapeHolders.push_back(body);
}

void Physics::DropShapeHolder(RigidBody* body) {
    int32_t place = body->m_shapeHolderPlace;
    if (place < 0 || static_cast<std::size_t>(place) >= m_shapeHolders.size() || m_shapeHolders[place] != body) return;
    RigidBody* last = m_shapeHolders.back();
    m_shapeHolders[place] = last;
    last->m_shapeHolderPlace = place;
    m_shapeHolders.pop_back();
    body->m_shapeHolderPlace = -1;
}

void Physics::CompactLists() {
    if (!m_listsNeedCompaction) return;
    m_listsNeedCompaction = false;
    auto compact = [](auto& list) {
        auto* node = list.First();
        while (node != list.End()) node = node->payload == nullptr ? list.Erase(node) : node->next;
    };
    compact(m_bodies);
    compact(m_collisionList);
    compact(m_stepObjects);
    std::erase(m_constraints, nullptr);
}

void Physics::RemoveBody(RigidBody* body) {
    if (body == nullptr) return;
    if (RemoveFromList(m_bodies, m_bodyNodes, static_cast<const RigidBody*>(body))) {
        m_registry.RemoveForceRegistration(body, &m_gravity);
    }
    RemoveFromList(m_collisionList, m_collisionNodes, static_cast<const RigidBody*>(body));
    m_registry.RemoveBody(body);
    ForgetRodsOf(body);
    m_knownBodies.erase(body);
    DropShapeHolder(body);

    if (m_stepping) {
        // The step's walks may still stand on this body and its shapes: it is
        // blanked out of the working lists now, and its shapes go back when
        // the step ends.
        std::replace(m_ordered.begin(), m_ordered.end(), body, static_cast<RigidBody*>(nullptr));
        for (auto& pair : m_pairs) {
            if (pair.first == body || pair.second == body) pair = {nullptr, nullptr};
        }
        if (std::find(m_removedDuringStep.begin(), m_removedDuringStep.end(), body) == m_removedDuringStep.end()) {
            m_removedDuringStep.push_back(body);
        }
        return;
    }
    ForgetShapesEverywhere(body->m_shapes);
    m_suppressShapeForget = true;
    body->RemoveAllShapes();
    m_suppressShapeForget = false;
}

void Physics::FinishDeferredRemovals() {
    CompactLists();
    std::vector<RigidBody*> removed;
    removed.swap(m_removedDuringStep);
    for (RigidBody* body : removed) {
        ForgetShapesEverywhere(body->m_shapes);
        m_suppressShapeForget = true;
        body->RemoveAllShapes();
        m_suppressShapeForget = false;
    }
}

void Physics::ForgetShapesEverywhere(const std::vector<Shape*>& shapes) {
    if (shapes.empty()) return;
    // A body with empty lists and cleared contact flags is left unchanged by
    // ForgetShapes, and it fills its lists again only in a collision pass,
    // which lists it here again.
    for (std::size_t k = m_shapeHolders.size(); k-- > 0;) {
        RigidBody* body = m_shapeHolders[k];
        body->ForgetShapes(shapes);
        if (body->m_candidateShapes.empty() && body->m_solidContacts.empty() && body->m_sensorContacts.empty() &&
            body->m_inSolidContact == 0 && body->m_inSensorContact == 0) {
            DropShapeHolder(body);
        }
    }
}

void Physics::ForgetRodsOf(RigidBody* body) {
    for (Constraint*& constraint : m_constraints) {
        if (constraint == nullptr || constraint->GetType() != RodConstraint::kType) continue;
        auto* rod = static_cast<RodConstraint*>(constraint);
        // A killed body's rods read it as null already.
        if (!rod->Names(body) && !(body->IsDead() && rod->LostABody())) continue;
        RigidBody* a = rod->m_bodyA.Get();
        RigidBody* b = rod->m_bodyB.Get();
        RigidBody* partner = a == body || a == nullptr ? b : a;
        if (partner != nullptr && partner != body) ForgetPartner(partner->m_rodPartners, body);
        if (m_stepping) {
            constraint = nullptr;
            m_listsNeedCompaction = true;
        } else {
            constraint = nullptr;
        }
    }
    if (!m_stepping) std::erase(m_constraints, nullptr);
    // Partners joined without a listed constraint forget the body as well.
    for (RigidBody* partner : body->m_rodPartners) {
        if (partner != nullptr && partner != body) ForgetPartner(partner->m_rodPartners, body);
    }
    body->m_rodPartners.clear();
}

Shape* Physics::BuildShape(int32_t kind, RigidBody* body) {
    Shape* shape = nullptr;
    switch (kind) {
        case ShapeKind::Circle:
            shape = new (m_shapePool.Allocate()) CircleShape(body);
            break;
        case ShapeKind::Box: {
            auto* box = new (m_shapePool.Allocate()) BoxShape(body);
            box->m_halfWidth = 1.0f;
            box->m_halfHeight = 1.0f;
            shape = box;
            break;
        }
        case ShapeKind::Polygon: {
            auto* polygon = new (m_shapePool.Allocate()) PolygonShape(body);
            m_livePolygons.insert(polygon);
            shape = polygon;
            break;
        }
        case ShapeKind::Line:
            shape = new (m_shapePool.Allocate()) LineShape(body);
            break;
        case ShapeKind::Curve:
            shape = new (m_shapePool.Allocate()) CurveShape(body);
            break;
        default:
            return nullptr;
    }
    m_liveShapes.insert(shape);
    body->m_shapes.push_back(shape);
    body->NoteShapesChanged();
    return shape;
}

void Physics::DestroyShape(RigidBody& body, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= body.m_shapes.size()) return;
    Shape* shape = body.m_shapes[index];
    if (!m_suppressShapeForget) ForgetShapesEverywhere({shape});
    body.m_shapes.erase(body.m_shapes.begin() + index);
    body.NoteShapesChanged();
    // A shape that is not one of the pool's (put in the list by hand) is only
    // taken off the list.
    if (m_liveShapes.erase(shape) == 0) return;
    if (shape->GetType() == ShapeKind::Polygon) m_livePolygons.erase(static_cast<PolygonShape*>(shape));
    shape->~Shape();
    m_shapePool.Release(shape);
}

void Physics::CreateGenerator(Message& message) {
    auto& create = As<MsgCreateGravityGenerator>(message);
    if (create.kind != GravityGenerator::kType) return;
    auto* generator = new (m_shapePool.Allocate()) GravityGenerator(Vector3(0.0f, 0.0f, 0.0f));
    m_generators.PushBack(generator);
    create.generator = generator;
}

void Physics::DestroyGenerator(ForceGenerator* generator) {
    if (generator == nullptr) return;
    bool ours = false;
    auto* node = m_generators.First();
    while (node != m_generators.End()) {
        if (node->payload == generator) {
            node = m_generators.Erase(node);
            ours = true;
        } else {
            node = node->next;
        }
    }
    m_registry.RemoveGenerator(generator);
    // Only memory this pool handed out goes back to it; the built-in gravity
    // and foreign generators are merely unregistered.
    if (!ours) return;
    generator->~ForceGenerator();
    m_shapePool.Release(generator);
}

void Physics::AddRod(RodConstraint* constraint, RigidBody* a, RigidBody* b) {
    if (a != nullptr && b != nullptr) {
        a->m_rodPartners.push_back(b);
        b->m_rodPartners.push_back(a);
    }
    if (constraint != nullptr) m_constraints.push_back(constraint);
}

void Physics::RemoveRod(RodConstraint* constraint, RigidBody* a, RigidBody* b) {
    if (a != nullptr && b != nullptr) {
        EraseFirstPartner(a->m_rodPartners, b);
        EraseFirstPartner(b->m_rodPartners, a);
    }
    if (constraint == nullptr) return;
    auto found = std::find(m_constraints.begin(), m_constraints.end(), static_cast<Constraint*>(constraint));
    if (found == m_constraints.end()) return;
    if (m_stepping) {
        *found = nullptr;
        m_listsNeedCompaction = true;
    } else {
        m_constraints.erase(found);
    }
}

void Physics::SetCollidable(RigidBody* body, bool on) {
    bool listed = m_collisionNodes.count(body) != 0;
    if (on) {
        if (!listed && !body->IsDead()) {
            AddToList(m_collisionList, m_collisionNodes, body);
            m_knownBodies.insert(body);
            NoteShapeHolder(body);
        }
    } else if (listed) {
        RemoveFromList(m_collisionList, m_collisionNodes, static_cast<const RigidBody*>(body));
    }
}

void Physics::Integrate(float dt) {
    for (auto* node = m_bodies.First(); node != m_bodies.End(); node = node->next) {
        RigidBody* body = node->payload;
        if (body == nullptr || !IsIntegrated(*body)) continue;
        if (MovesPlainly(*body)) {
            IntegratePlainly(*body, dt);
        } else {
            body->Integrate(dt);
        }
    }
    for (auto* node = m_stepObjects.First(); node != m_stepObjects.End(); node = node->next) {
        Object* object = node->payload;
        if (object != nullptr && IsIntegrated(*object)) object->Update(dt);
    }
}

void Physics::Collide(float dt) {
    m_moving.clear();
    m_static.clear();
    for (auto* node = m_collisionList.First(); node != m_collisionList.End(); node = node->next) {
        RigidBody* body = node->payload;
        // A body out of this step keeps the contact lists of its last one.
        if (body == nullptr || !TakesPart(*body)) continue;
        body->PruneSolidContacts();
        body->PruneSensorContacts();
        body->ClearContactFlags();
        NoteShapeHolder(body);
        (body->m_static ? m_static : m_moving).push_back(body);
    }
    m_ordered.clear();
    m_ordered.insert(m_ordered.end(), m_moving.begin(), m_moving.end());
    m_ordered.insert(m_ordered.end(), m_static.begin(), m_static.end());
    FindCollisionPairs(m_ordered);
    m_lastContactCount = m_contacts.size();
    m_resolver.Resolve(m_contacts, dt);
}

void Physics::FindCollisionPairs(const std::vector<RigidBody*>& ordered) {
    m_pairs.clear();
    FindCandidatePairs(ordered);
    // The pair test runs in the all-pairs walk's order, first parties
    // ascending and each one's partners ascending, so every candidate list is
    // filled as that walk fills it.
    const std::size_t count = ordered.size();
    std::size_t next = 0;
    for (std::size_t b = 0; b < count; ++b) {
        RigidBody* first = ordered[b];
        if (first == nullptr) continue;
        first->m_candidateShapes.clear();
        // Static bodies come last and are never the first party.
        if (first->m_static) break;
        for (; next < m_candidates.size() && (m_candidates[next] >> 32) == b; ++next) {
            RigidBody* other = ordered[static_cast<uint32_t>(m_candidates[next])];
            if (other == nullptr) continue;
            // A plain kind's pair test is RigidBody's own: called without the dispatch.
            bool collides = other->HasPlainMotion() ? other->PairTest(*first) : other->Collides(*first);
            if (collides) m_pairs.emplace_back(first, other);
        }
    }
    // Index walk: a kill during the narrow phase blanks entries in place.
    // Asked at every pair (a first party's pairs are few, so an answer kept
    // for them would cost a branch as hard to foresee as the question).
    for (std::size_t k = 0; k < m_pairs.size(); ++k) {
        auto [a, b] = m_pairs[k];
        if (a == nullptr || b == nullptr) continue;
        if (MovesPlainly(*a) && a->m_shapes.size() == 1) {
            CollideOneCircle(*a, *b);
        } else {
            CollideBodies(*a, *b);
        }
    }
}

void Physics::FindCandidatePairs(const std::vector<RigidBody*>& ordered) {
    // Boxes a little larger than the bounding circles: every pair whose
    // circles overlap is a candidate (the pair test decides), and most pairs
    // that do not are never looked at. A body whose circle is not a usable
    // number is a candidate with every other body.
    constexpr double kGrow = 1e-4;
    constexpr double kLargestRadius = 1e15;
    const std::size_t count = ordered.size();
    m_bounds.resize(count);
    m_wildBodies.clear();
    uint32_t firstStatic = static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const RigidBody& body = *ordered[i];
        if (body.m_static && firstStatic == count) firstStatic = i;
        double x = body.m_position.x;
        double y = body.m_position.y;
        double reach = static_cast<double>(body.m_boundingCircle.radius) * (1.0 + kGrow) + kGrow;
        BroadPhase::Box& bounds = m_bounds[i];
        if (!std::isfinite(x) || !std::isfinite(y) || !(std::fabs(reach) < kLargestRadius)) {
            m_wildBodies.push_back(i);
            bounds = {0.0, 0.0, 0.0, 0.0};
            continue;
        }
        reach = std::fabs(reach);
        bounds = {x - reach, x + reach, y - reach, y + reach};
    }
    // Most bodies move little from one step to the next.
    m_broadPhase.FindKept(m_bounds, m_wildBodies, firstStatic, m_candidates);
}

void Physics::CollideBodies(RigidBody& a, RigidBody& b) {
    // The moving party is put at the other's depth for each test and back:
    // for a plain body that is Object::SetPosition's move done in place.
    const bool plain = MovesPlainly(a);
    // Answers whether the move back may be skipped.
    auto placeAtDepth = [&a, plain](float z) {
        if (!plain) {
            a.SetPosition(a.m_position.x, a.m_position.y, z, a.m_position.w);
            return false;
        }
        if (AddsOnlyZero(a, z)) {
            TranslatePlainly(a, 0.0f, 0.0f, 0.0f);
            return true;
        }
        TranslatePlainly(a, a.m_position.x - a.m_position.x, a.m_position.y - a.m_position.y, z - a.m_position.z);
        return false;
    };
    for (std::size_t i = 0; i < a.m_shapes.size(); ++i) {
        if (!CollideShapeWithBody(a, *a.m_shapes[i], b, placeAtDepth)) return;
    }
}

template <class PlaceAtDepth>
bool Physics::CollideShapeWithBody(RigidBody& a, Shape& shapeA, RigidBody& b, PlaceAtDepth placeAtDepth) {
    for (std::size_t j = 0; j < b.m_shapes.size(); ++j) {
        if (a.IsDead() || b.IsDead()) return false;
        Shape& shapeB = *b.m_shapes[j];
        // The stored field is compared, so a line (which keeps z = 0 in
        // it) is never skipped at the negative depths of a level.
        if (shapeA.m_position.z > shapeB.m_position.z) continue;

        float savedZ = a.m_position.z;
        const bool stays = placeAtDepth(b.m_position.z);
        bool hit = TestShapes(a, shapeA, b, shapeB);
        if (a.IsDead()) return false;
        if (!stays) placeAtDepth(savedZ);
        if (hit) return true;
    }
    return true;
}

[[gnu::always_inline]] inline void Physics::CollideOneCircle(RigidBody& a, RigidBody& b) {
    // CollideBodies' walk for a plain body of one circle, with its moves to
    // the other's depth and back done on the body and the circle here: the
    // same sums as TranslatePlainly's, without the walk over the shapes.
    Shape& shapeA = *a.m_shapes.front();
    auto placeAtDepth = [&a, &shapeA](float z) {
        if (AddsOnlyZero(a, z)) {
            a.m_position.x += 0.0f;
            a.m_position.y += 0.0f;
            a.m_position.z += 0.0f;
            shapeA.m_position.x += 0.0f;
            shapeA.m_position.y += 0.0f;
            shapeA.m_position.z += 0.0f;
            return true;
        }
        const float dx = a.m_position.x - a.m_position.x;
        const float dy = a.m_position.y - a.m_position.y;
        const float dz = z - a.m_position.z;
        a.m_position.x += dx;
        a.m_position.y += dy;
        a.m_position.z += dz;
        shapeA.m_position.x += dx;
        shapeA.m_position.y += dy;
        shapeA.m_position.z += dz;
        return false;
    };
    CollideShapeWithBody(a, shapeA, b, placeAtDepth);
}

bool Physics::TestShapes(RigidBody& a, Shape& shapeA, RigidBody& b, Shape& shapeB) {
    bool solidB = b.HasFlag(ObjectFlags::Solid);
    switch (shapeB.GetType()) {
        case ShapeKind::Circle: {
            auto& circle = static_cast<CircleShape&>(shapeB);
            if (!solidB) {
                if (OverlapCircles(shapeB, shapeA)) RecordSensorTouch(a, shapeA, b, shapeB);
                return false;
            }
            auto contact = CircleCircleContact(shapeA, circle);
            if (!contact) return false;
            m_contacts.push_back(*contact);
            // A touch without depth leaves the body's other shapes to be
            // tested, as at a line.
            if (!contact->felt) return false;
            if (RigidBody* ownerA = shapeA.m_owner) {
                ownerA->m_contactNormal = contact->normal;
                ownerA->m_touched = 1;
                ownerA->AddSolidContact(&circle);
            }
            if (RigidBody* ownerB = circle.m_owner) {
                ownerB->m_contactNormal = -contact->normal;
                ownerB->m_touched = 1;
                ownerB->AddSolidContact(&shapeA);
            }
            shapeA.m_hit = 1;
            circle.m_hit = 1;
            return true;
        }
        case ShapeKind::Line: {
            auto& line = static_cast<LineShape&>(shapeB);
            if (!solidB) {
                if (OverlapCircleLine(line, shapeA)) RecordSensorTouch(a, shapeA, b, shapeB);
                return false;
            }
            auto contact = CircleLineContact(shapeA, line);
            if (!contact) return false;
            RecordLineContact(*contact, shapeA, line);
            // A touch without depth leaves the body's other shapes to be
            // tested: one of them may be pushed into.
            return contact->penetration > 0.0f;
        }
        case ShapeKind::Polygon: {
            if (!solidB) return false;
            auto& polygon = static_cast<PolygonShape&>(shapeB);
            // The edges answer for their polygon's body in the contact lists.
            for (LineShape& edge : polygon.m_edges) edge.m_owner = polygon.m_owner;
            auto found = CirclePolygonContact(polygon, shapeA);
            if (!found) return false;
            RecordLineContact(found->contact, shapeA, const_cast<LineShape&>(*found->edge));
            if (polygon.m_owner != nullptr) polygon.m_owner->AddSolidContact(&shapeA);
            return true;
        }
        case ShapeKind::Box: {
            auto& box = static_cast<BoxShape&>(shapeB);
            if (!solidB) {
                if (OverlapCircleBox(shapeA, box)) RecordSensorTouch(a, shapeA, b, shapeB);
                return false;
            }
            auto contact = CircleBoxContact(shapeA, box);
            if (!contact) return false;
            m_contacts.push_back(*contact);
            if (RigidBody* ownerA = shapeA.m_owner) {
                ownerA->m_contactNormal = contact->normal;
                ownerA->m_touched = 1;
                ownerA->AddSolidContact(&box);
            }
            shapeA.m_hit = 1;
            box.m_hit = 1;
            if (RigidBody* ownerB = box.m_owner) {
                ownerB->m_touched = 1;
                ownerB->AddSolidContact(&shapeA);
            }
            return true;
        }
        default:
            return false;
    }
}

void Physics::RecordLineContact(const Contact& contact, Shape& shapeA, LineShape& line) {
    m_contacts.push_back(contact);
    if (!contact.felt) return;
    shapeA.m_contactNormal = line.m_normal;
    if (RigidBody* ownerA = shapeA.m_owner) {
        ownerA->m_contactNormal = line.m_normal;
        ownerA->m_touched = 1;
        ownerA->AddSolidContact(&line);
    }
    shapeA.m_hit = 1;
}

void Physics::RecordSensorTouch(RigidBody& a, Shape& shapeA, RigidBody& b, Shape& shapeB) {
    a.AddSensorContact(&shapeB);
    b.AddSensorContact(&shapeA);
}

void Physics::ScrubMovedEdges() {
    uint64_t generation = PolygonShape::EdgeStorageGeneration();
    if (generation == m_seenEdgeGeneration) return;
    m_seenEdgeGeneration = generation;
    // Only pointers are compared here: an entry that is neither a live pool
    // shape nor inside a live polygon's current edges is stale.
    auto stale = [this](Shape* shape) {
        if (m_liveShapes.count(shape) != 0) return false;
        for (PolygonShape* polygon : m_livePolygons) {
            const auto& edges = polygon->m_edges;
            if (!edges.empty() && shape >= &edges.front() && shape <= &edges.back()) return false;
        }
        return true;
    };
    for (RigidBody* body : m_knownBodies) {
        std::erase_if(body->m_candidateShapes, stale);
        std::erase_if(body->m_solidContacts, stale);
        std::erase_if(body->m_sensorContacts, stale);
    }
}

void Physics::CheckFiniteBodies() {
    // A body on both lists is checked once: a reset leaves it finite, so a
    // second look would find nothing.
    ++m_finiteCheckMark;
    if (m_finiteCheckMark == 0) {
        for (RigidBody* body : m_knownBodies) body->m_finiteCheckMark = 0;
        m_finiteCheckMark = 1;
    }
    auto check = [this](RigidBody* body) {
        if (body == nullptr || body->IsDead() || body->m_finiteCheckMark == m_finiteCheckMark) return;
        body->m_finiteCheckMark = m_finiteCheckMark;
        // Every listed body is fully built by the time a step runs.
        body->SettlePlainMotion();
        if (!body->HasFiniteState()) ResetNonFiniteBody(*body);
    };
    for (RigidBody* body : m_bodies) check(body);
    for (RigidBody* body : m_collisionList) check(body);
}

void Physics::ResetNonFiniteBody(RigidBody& body) {
    ConsoleLine("Physics", "Reset a body of type %i whose position or motion was not a number",
                static_cast<int>(body.GetType()));
    body.m_velocity = Vector3();
    body.m_previousVelocity = Vector3();
    body.ClearAccumulators();
    body.m_angularVelocity = 0.0f;
    const Vector3& previous = body.m_previousPosition;
    bool previousFinite = std::isfinite(previous.x) && std::isfinite(previous.y) && std::isfinite(previous.z);
    Vector3 place = previousFinite ? previous : Vector3();
    Vector3 position = body.m_position.Xyz();
    if (!(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))) {
        body.m_position.x = place.x;
        body.m_position.y = place.y;
        body.m_position.z = place.z;
    }
    if (!std::isfinite(body.m_angle)) {
        body.m_angle = 0.0f;
        body.m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
        body.m_direction = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    }
    // Shapes that caught the bad numbers are put back at the body's position;
    // an outline that lost its points cannot be rebuilt and is emptied.
    Vector4 centre(body.m_position.x, body.m_position.y, body.m_position.z, 0.0f);
    for (Shape* shape : body.m_shapes) {
        if (shape->IsFinite()) continue;
        switch (shape->GetType()) {
            case ShapeKind::Line: {
                auto& line = static_cast<LineShape&>(*shape);
                line.SetEndPoints(centre.Xyz(), centre.Xyz());
                break;
            }
            case ShapeKind::Polygon: {
                auto& polygon = static_cast<PolygonShape&>(*shape);
                polygon.Clear();
                polygon.m_position = centre;
                break;
            }
            case ShapeKind::Curve: {
                auto& curve = static_cast<CurveShape&>(*shape);
                curve.Clear();
                curve.ComputeBounds(false);
                curve.m_position = centre;
                break;
            }
            default:
                shape->m_position = centre;
                break;
        }
    }
}
