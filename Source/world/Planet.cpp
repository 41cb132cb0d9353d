#include "world/Planet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/Snake.h"
#include "engine/Console.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "physics/CircleShape.h"
#include "physics/ForceGenerator.h"
#include "physics/Rope.h"
#include "world/MagnetPlanet.h"
#include "world/RotatorPlanet.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The shape of the body that a contact names, or false when it is none of
// the body's.
bool IsShapeOf(const Shape* shape, const RigidBody* body) {
    return shape != nullptr && body != nullptr && shape->m_owner == body;
}

Vector3 Unit(const Vector3& v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : Vector3();
}

}  // namespace

// ---- Planet -------------------------------------------------------------------------

Planet::Planet(GameEngine& engine) : Interactable(engine) {
    SetFlag(ObjectFlags::Solid, true);
}

Snake* Planet::GetSnake() {
    if (Snake* snake = m_snake.Get()) return snake;
    auto get = MakeMessage<MsgGetCharacter>();
    get.kind = ObjectType::Snake;
    Broadcast(get);
    m_snake = dynamic_cast<Snake*>(get.character);
    return m_snake.Get();
}

void Planet::Init() {
    Interactable::Init();
    GetSnake();
    if (m_attractTimer == nullptr) {
        auto timer = MakeMessage<MsgCreateTimer>();
        Broadcast(timer);
        m_attractTimer = timer.timer;
    }
    m_bounds.x = kRadius;
    m_bounds.y = kRadius;
    // The broad phase must reach the whole round body, mesh or none.
    m_boundingCircle.radius = std::max(m_boundingCircle.radius, kRadius * 1.5f);
}

void Planet::Update(float dt) {
    // The items run, so a rotation item turns a rotator planet.
    Interactable::Update(dt);
    // A timer fresh from the pool carries its lent flag, which lets the
    // planet catch at once; a release restarts it as a countdown.
    if (m_attractTimer == nullptr) return;
    if (m_attractTimer->HasExpired() || m_attractTimer->m_inUse != 0) Attract();
}

void Planet::Release() {
    m_isHolding = false;
    m_headCaptured = false;
    if (m_attractTimer != nullptr) m_attractTimer->Start(kReleaseMs);
    auto released = MakeMessage<MsgPlanetReleased>();
    Broadcast(released);
}

void Planet::OnDestroy() {
    if (m_attractTimer != nullptr) {
        auto destroy = MakeMessage<MsgDestroyTimer>();
        destroy.timer = m_attractTimer;
        Broadcast(destroy);
        m_attractTimer = nullptr;
    }
    Interactable::OnDestroy();
}

// ---- MagnetPlanet -------------------------------------------------------------------

MagnetPlanet::~MagnetPlanet() = default;

bool MagnetPlanet::Holds(const RigidBody* body) const {
    return std::any_of(m_held.begin(), m_held.end(), [&](const MagnetHold& hold) { return hold.body == body; });
}

void MagnetPlanet::FreeHolds() {
    for (MagnetHold& hold : m_held) {
        if (RigidBody* body = hold.body.Get()) {
            auto gravity = MakeMessage<MsgAddGravity>();
            gravity.body = body;
            Broadcast(gravity);
            auto remove = MakeMessage<MsgRemoveForceGenerator>();
            remove.body = body;
            remove.generator = hold.generator;
            Broadcast(remove);
        }
        auto destroy = MakeMessage<MsgDestroyGravityGenerator>();
        destroy.generator = hold.generator;
        Broadcast(destroy);
    }
    m_held.clear();
}

void MagnetPlanet::Release() {
    FreeHolds();
}

void MagnetPlanet::OnDestroy() {
    // Masses still held get their gravity back before the generators go.
    FreeHolds();
    Planet::OnDestroy();
}

void MagnetPlanet::Attract() {
    Snake* snake = GetSnake();
    if (snake == nullptr) return;
    Rope* rope = snake->GetRope();
    const int count = snake->MassCount();
    if (rope == nullptr || count == 0) return;
    const Vector3 centre = m_position.Xyz();
    for (int i = 0; i < count; ++i) {
        RigidBody* mass = snake->MassAt(i);
        const bool end = i == 0 || i == count - 1;
        for (Shape* contact : m_solidContacts) {
            if (!IsShapeOf(contact, mass) || !(end || m_isHolding)) continue;
            m_isHolding = true;
            if (Holds(mass)) continue;
            auto create = MakeMessage<MsgCreateGravityGenerator>();
            create.kind = 1;
            Broadcast(create);
            auto* generator = dynamic_cast<GravityGenerator*>(create.generator);
            if (generator == nullptr) {
                ConsoleLine("MagnetPlanet", "no gravity generator could be made; the mass is not held");
                continue;
            }
            m_held.push_back({mass, generator});
            if (i == 0) m_headCaptured = true;
            if (m_held.size() == 1) {
                auto enter = MakeMessage<MsgEnterPlanet>();
                enter.planet = this;
                enter.accepted = 0;
                Broadcast(enter);
                m_isHolding = true;
                if (enter.accepted == 0) {
                    // The planet the snake has just left lets it go at once.
                    Planet::Release();
                    Release();
                    return;
                }
            }
            auto add = MakeMessage<MsgAddForceGenerator>();
            add.body = mass;
            add.generator = generator;
            Broadcast(add);
            auto gravity = MakeMessage<MsgRemoveGravity>();
            gravity.body = mass;
            Broadcast(gravity);
            rope->SetInverseMass(snake->m_onPlanetMass);
            for (MagnetHold& hold : m_held) {
                if (RigidBody* held = hold.body.Get()) held->m_inverseMass = snake->m_onPlanetIndividualMass;
            }
            generator->m_gravity = Vector3(-kPull * mass->m_contactNormal.x, -kPull * mass->m_contactNormal.y, 0.0f);
        }
    }
    for (MagnetHold& hold : m_held) {
        RigidBody* body = hold.body.Get();
        auto* generator = dynamic_cast<GravityGenerator*>(hold.generator);
        if (body == nullptr || generator == nullptr) continue;
        // A mass on the very centre has no way to be pulled: it keeps the last pull.
        const Vector3 toward = Unit(centre - body->m_position.Xyz());
        if (toward.x == 0.0f && toward.y == 0.0f) continue;
        generator->m_gravity = Vector3(toward.x * kPull, toward.y * kPull, generator->m_gravity.z);
        if (body == snake->MassAt(0)) snake->m_magnetGravity = toward * kPull;
    }
}

// ---- RotatorPlanet ------------------------------------------------------------------

void RotatorPlanet::Attract() {
    Snake* snake = GetSnake();
    if (snake == nullptr) return;
    RigidBody* head = snake->MassAt(0);
    if (head == nullptr) return;
    const float angle = m_angle * kDegreesToRadians;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    if (!m_holdingHead) {
        if (head->m_shapes.empty()) return;
        const Shape* headShape = head->m_shapes.front();
        bool touching = false;
        for (Shape* contact : m_solidContacts) touching = touching || contact == headShape;
        if (!touching) return;
        m_heldMass = head;
        // Kept in the planet's own frame, so the head is caught where it
        // touched whatever the planet's angle.
        Vector4 d = head->m_position - m_position;
        // Pinned resting on the surface: deeper in, the contacts would push
        // the held head out again every step.
        const auto* circle = dynamic_cast<const CircleShape*>(headShape);
        const float rest = kRadius + (circle != nullptr ? circle->m_radius : 0.0f);
        const float reachNow = std::sqrt(d.x * d.x + d.y * d.y);
        if (reachNow > 0.0f && reachNow < rest) {
            d.x *= rest / reachNow;
            d.y *= rest / reachNow;
        }
        m_headOffset = Vector4(c * d.x + s * d.y, -s * d.x + c * d.y, d.z, 0.0f);
        m_savedInverseMass = head->m_inverseMass;
        head->m_inverseMass = 0.0f;
        auto gravity = MakeMessage<MsgRemoveGravity>();
        gravity.body = head;
        Broadcast(gravity);
        m_holdingHead = true;
        m_isHolding = true;
        auto enter = MakeMessage<MsgEnterPlanet>();
        enter.planet = this;
        enter.accepted = 0;
        Broadcast(enter);
        return;
    }
    RigidBody* held = m_heldMass.Get();
    if (held == nullptr) {
        m_holdingHead = false;
        m_isHolding = false;
        return;
    }
    const Vector4& o = m_headOffset;
    const Vector3 at = m_position.Xyz() + Vector3(c * o.x - s * o.y, s * o.x + c * o.y, o.z);
    held->SetPosition(at.x, at.y, at.z, held->m_position.w);
    const Vector3 toPlanet = m_position.Xyz() - held->m_position.Xyz();
    const float d = toPlanet.Length();
    // Pulled in no closer than the head can rest on the surface, or the
    // contacts push it back out every step.
    float reach = held->GetWidth() * 0.25f + kRadius;
    if (const auto* circle = held->m_shapes.empty() ? nullptr : dynamic_cast<const CircleShape*>(held->m_shapes.front())) {
        reach = std::max(reach, kRadius + circle->m_radius);
    }
    if (d > reach && d > 0.0f) {
        const Vector3 pull = toPlanet * ((d - reach) / d);
        if (Rope* rope = snake->GetRope()) rope->Translate(pull.x, pull.y, pull.z);
        // The head stays pinned where it was pulled to, not back out each frame.
        const Vector4 d4 = held->m_position - m_position;
        m_headOffset = Vector4(c * d4.x + s * d4.y, -s * d4.x + c * d4.y, d4.z, 0.0f);
    }
    // The head moves with the surface it is pinned to: ω × r along the turn.
    const Vector3 delta = held->m_position.Xyz() - m_position.Xyz();
    const float omega = m_angularVelocity * kDegreesToRadians;
    held->m_velocity = Vector3(-delta.y * omega, delta.x * omega, 0.0f);
}

void RotatorPlanet::Release() {
    Planet::Release();
    m_holdingHead = false;
    if (RigidBody* held = m_heldMass.Get()) {
        auto gravity = MakeMessage<MsgAddGravity>();
        gravity.body = held;
        Broadcast(gravity);
        held->m_inverseMass = m_savedInverseMass;
    }
    m_heldMass.Reset();
}
