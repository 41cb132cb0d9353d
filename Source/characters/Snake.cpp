#include "characters/Snake.h"

#include <algorithm>
#include <cmath>

#include "characters/SnakePart.h"
#include "engine/Console.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "physics/CircleShape.h"
#include "physics/Rod.h"
#include "physics/Rope.h"
#include "physics/RopeComponent.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "logic/LogicItem.h"
#include "logic/ParticleEffectItem.h"
#include "logic/TargetCamera.h"
#include "rendering/MeshRenderable.h"
#include "platform/BarLayer.h"
#include "world/ParticleEffect.h"
#include "world/Land.h"
#include "world/MagnetPlanet.h"
#include "world/Portal.h"
#include "world/VacuumTube.h"
#include "world/ZepaPod.h"

namespace {

constexpr float kDegreesToRadians = 0.01745329251994f;
constexpr int32_t kKeyQ = 113;
// Rope masses are laid out with the rope's own builder; its direction vector
// gets half a segment more than the body so that float rounding never drops
// the last link.
constexpr float kBuildSlack = 0.5f;
// Masses closer than this lie on one point (far below any bone, far above
// the rounding of a position).
constexpr float kCoincident = 1e-3f;
// The catch-up factor a planet's capture gives the active camera.
constexpr float kPlanetCatchUp = 20.0f;

Vector3 RotateZ(const Vector3& v, float degrees) {
    const float a = degrees * kDegreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return Vector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

bool InContact(const RigidBody* mass) { return mass != nullptr && !mass->m_solidContacts.empty(); }

// The mass lies against one of the body's shapes.
bool RestsOn(const RigidBody& mass, const Object& body) {
    return std::any_of(mass.m_solidContacts.begin(), mass.m_solidContacts.end(),
                       [&](const Shape* shape) { return shape != nullptr && shape->m_owner == &body; });
}

// Rodrigues' turn of v about a unit axis.
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return v * c + axis.Cross(v) * s + axis * (axis.Dot(v) * (1.0f - c));
}

float AngleBetween(const Vector3& a, const Vector3& b) {
    const float la = a.Length();
    const float lb = b.Length();
    if (la == 0.0f || lb == 0.0f) return 0.0f;
    return std::acos(std::clamp(a.Dot(b) / (la * lb), -1.0f, 1.0f));
}

// Turns the part's up and forward about its side axis by the given angle.
void RollPart(SnakePart& part, float radians) {
    const Vector3 up = part.m_up.Xyz();
    const Vector3 forward = part.m_direction.Xyz();
    const Vector3 side = up.Cross(forward);
    if (side.Length() == 0.0f) return;
    const Vector3 axis = side.Normalized();
    part.m_up = Vector4(RotateAbout(up, axis, radians), 0.0f);
    part.m_direction = Vector4(RotateAbout(forward, axis, radians), 0.0f);
}

// A leap off a planet must leave its surface: one that drives into it or
// skims along it keeps the head touching, the body relaxes at once, and the
// held body lying on the planet stops the head. A direction that leaves the
// surface at less than the hop angle is turned, on its own side, to leave it
// at that angle; one aimed at the very centre leaves straight off it.
Vector3 OffTheSurface(const Vector3& direction, const Vector3& outward, float hopDegrees) {
    if (outward.Length() == 0.0f) return direction;
    const float a = std::clamp(hopDegrees, 0.0f, 90.0f) * kDegreesToRadians;
    const float off = direction.Dot(outward);
    if (off >= std::sin(a)) return direction;
    const Vector3 along = direction - outward * off;
    if (along.Length() < 1e-3f) return outward;
    return (along.Normalized() * std::cos(a) + outward * std::sin(a)).Normalized();
}

bool Expired(const FrameTimer* timer) { return timer == nullptr || timer->IsIdle() || timer->HasExpired(); }

// The bar's button toggles the rebuild: while on, the body follows Bones.
void GrowSnakeButton(void* snake) {
    auto* self = static_cast<Snake*>(snake);
    self->m_rebuild = !self->m_rebuild;
}

}  // namespace

RigidBody* Snake::MassAt(int index) const {
    Rope* rope = m_rope.Get();
    if (rope == nullptr || index < 0 || rope->LinkCount() == 0 || index > static_cast<int>(rope->LinkCount())) {
        return nullptr;
    }
    return rope->GetMass(static_cast<uint32_t>(index));
}

Rope* Snake::GetRope() const { return m_rope.Get(); }

const RigidBody& Snake::LeadBody() const {
    const RigidBody* head = MassAt(0);
    return head != nullptr ? *head : *this;
}

int Snake::MassCount() const {
    Rope* rope = m_rope.Get();
    return rope != nullptr && rope->LinkCount() > 0 ? static_cast<int>(rope->LinkCount()) + 1 : 0;
}

bool Snake::OwnsBody(const RigidBody* body) const {
    if (body == nullptr) return false;
    if (Character::OwnsBody(body)) return true;
    for (int i = 0; i < MassCount(); ++i) {
        if (MassAt(i) == body) return true;
    }
    return false;
}

Vector3 Snake::GetHeadDirection() const {
    RigidBody* head = MassAt(0);
    RigidBody* next = MassAt(1);
    if (head == nullptr || next == nullptr) return m_headDirection.Xyz();
    return (head->m_position.Xyz() - next->m_position.Xyz()).Normalized();
}

void Snake::Init() {
    InitCommon();
    if (m_bones < 1) {
        ConsoleLine("Snake", "Data/Snake.xml: Bones %d is below 1; the snake has 1 bone", m_bones);
        m_bones = 1;
    }
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Rope;
    Broadcast(create);
    m_rope = dynamic_cast<Rope*>(create.object);
    Rope* rope = m_rope.Get();
    if (rope == nullptr) {
        ConsoleLine("Snake", "no rope could be made; the snake has no body");
        return;
    }
    auto makePart = [this](const char* mesh, int kind) -> SnakePart* {
        auto part = MakeMessage<MsgCreateObject>();
        part.type = ObjectType::SnakePart;
        Broadcast(part);
        auto* snakePart = dynamic_cast<SnakePart*>(part.object);
        if (snakePart == nullptr) return nullptr;
        snakePart->SetMesh(mesh);
        snakePart->m_kind = kind;
        m_parts.emplace_back(snakePart);
        return snakePart;
    };
    SnakePart* first = makePart("SnakeBody", SnakePart::kBody);
    // A body art that does not load keeps the file's bone length.
    const float measured = first != nullptr ? first->GetWidth() : 0.0f;
    m_readBoneLength = m_boneLength;
    if (measured > 0.0f && std::isfinite(measured)) m_boneLength = measured;
    if (!(m_boneLength > 0.0f)) m_boneLength = Rope::kDefaultSegmentLength;
    m_setUpBoneLength = m_boneLength;
    const float partHeight = first != nullptr ? first->GetHeight() : 0.0f;
    m_thickness = partHeight > 0.0f ? partHeight : m_boneLength;
    if (first != nullptr) {
        first->SetMesh("SnakeHead");
        first->m_kind = SnakePart::kHead;
    }
    BuildBody(m_position.Xyz());
    for (ObjectPtr<SnakePart>& part : m_parts) {
        if (SnakePart* p = part.Get()) p->SetVisible(false);
    }
    ApplySavedSkins();
    FrameTimer** timers[] = {&m_afterTakeOffTimer, &m_danceTimer, &m_accelerationTimer, &m_wallJumpTimer,
                              &m_planetDetourTimer};
    for (FrameTimer** slot : timers) {
        auto timer = MakeMessage<MsgCreateTimer>();
        Broadcast(timer);
        *slot = timer.timer;
    }
    CreateTuningBar();
    PlaceTuningBar();
    if (Bar* handle = m_tweakBar.GetBar()) {
        bars::AddButton(handle, "GrowSnake", GrowSnakeButton, this, "");
    }
    m_tuningApplied = true;
    AddSound("SnakeJump");
    UpdateBody();
    auto collidable = MakeMessage<MsgSetCollidable>();
    collidable.body = this;
    collidable.on = 0;
    Broadcast(collidable);
    m_noCollide = 1;
}

void Snake::HeldTuning(std::vector<HeldValue>& held) {
    Character::HeldTuning(held);
    if (m_boneLength == m_setUpBoneLength) held.push_back({&m_boneLength, m_readBoneLength});
}

void Snake::BuildBody(const Vector3& centre) {
    Rope* rope = m_rope.Get();
    if (rope == nullptr) return;
    m_bodyLength = m_boneLength * static_cast<float>(m_bones);
    rope->m_segmentLength = m_boneLength;
    // The body is laid straight along +x from its head, mass 0, so the head
    // looks toward -x. The snake's position is its middle mass, so that mass
    // is laid on the centre: with an even count of bones the head lies half
    // the body's length to the left of it; with an odd count the body's
    // midpoint lies half a bone from it, and a body rebuilt on its own
    // position every frame would walk that far each frame.
    const float headOffset = static_cast<float>(m_bones / 2) * m_boneLength;
    rope->Build(centre.x - headOffset, centre.y, centre.z, m_bodyLength + kBuildSlack * m_boneLength, 0.0f, 0.0f);
    rope->m_length = m_bodyLength;
    if (static_cast<int>(rope->LinkCount()) != m_bones) {
        ConsoleLine("Snake", "the body came out with %u links, not %d", rope->LinkCount(), m_bones);
    }
    rope->SetThickness(static_cast<int32_t>(2.0f * m_thickness));
    rope->SetInverseMass(m_inverseMass);
    // New masses of a snake in play collide at once, as the old ones did.
    if (HasFlag(ObjectFlags::Active)) {
        rope->SetActive(true);
        rope->SetNoCollide(false);
    }
    // Every reference into the body follows the new masses: one contact
    // flag per mass, a joint and a segment per inner mass, a circle per bone.
    m_boneContacts.assign(static_cast<size_t>(MassCount()), false);
    for (int i = 0; i < MassCount(); ++i) {
        RigidBody* mass = MassAt(i);
        mass->SetFlag(ObjectFlags::Sensor, true);
        mass->m_boundingCircle.radius = 1.25f * m_thickness;
    }
    const int bones = std::max(0, MassCount() - 1);
    const size_t wantedParts = bones > 0 ? static_cast<size_t>(2 * bones - 1) : 1;
    const bool visible = !m_parts.empty() && m_parts.front() && m_parts.front()->HasFlag(ObjectFlags::Visible);
    while (m_parts.size() > wantedParts) {
        if (SnakePart* last = m_parts.back().Get()) last->Kill();
        m_parts.pop_back();
    }
    for (size_t index = 1; index < wantedParts; ++index) {
        // Odd entries are joints; even ones segments, the last the tail.
        const bool joint = index % 2 == 1;
        const bool tail = index + 1 == wantedParts;
        const char* mesh = joint ? "SnakeJoint" : tail ? "SnakeTail" : "SnakeBody";
        const int kind = joint ? SnakePart::kJoint : tail ? SnakePart::kTail : SnakePart::kBody;
        if (index < m_parts.size()) {
            SnakePart* part = m_parts[index].Get();
            if (part != nullptr && part->m_kind != kind) {
                part->SetMesh(mesh);
                part->m_kind = kind;
            }
            continue;
        }
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::SnakePart;
        Broadcast(create);
        auto* part = dynamic_cast<SnakePart*>(create.object);
        if (part == nullptr) break;
        part->SetMesh(mesh);
        part->m_kind = kind;
        part->SetVisible(visible);
        m_parts.emplace_back(part);
    }
    // Snakes of one or two bones have no body segment to size their circles
    // by; the height measured at set-up serves every snake.
    const float radius = m_thickness * 0.5f;
    while (static_cast<int>(m_shapes.size()) < bones) {
        auto* circle = dynamic_cast<CircleShape*>(AddShape(ShapeKind::Circle));
        if (circle == nullptr) break;
        circle->m_radius = radius;
    }
    while (static_cast<int>(m_shapes.size()) > bones && !m_shapes.empty()) RemoveShape(m_shapes.back());
}

void Snake::Start() {
    SetNoCollide(true);
    auto gravity = MakeMessage<MsgSetGravity>();
    gravity.x = m_gravity.x;
    gravity.y = m_gravity.y;
    Broadcast(gravity);
    auto camera = MakeMessage<MsgSetCharacterCamera>();
    camera.target = &m_cameraAnchor;
    camera.kind = ObjectType::Snake;
    Broadcast(camera);
}

void Snake::Reset() {
    if (m_stiff) Relax();
    m_inAir = m_dancing = m_movingOnGround = m_facingLeft = m_danceJustEnded = false;
    m_triggerRearmed = m_stickHeldSinceLanding = m_mayJumpInAir = m_wallJump = false;
    m_accelerating = m_stickWasIdle = false;
    m_planetDetour = m_rotatorJumpUsed = m_ridingTube = m_enteringTube = false;
    // A flip cut short by the reset does not roll the parts on afterwards.
    m_flipping = false;
    m_flipFrames = 0;
    m_groundStep = GroundStep::None;
    m_inPod = false;
    m_planetKind = 0;
    // A ride cut short leaves the tube free to take the snake again.
    if (m_ridingTube || m_tube) {
        if (VacuumTube* tube = m_tube.Get()) tube->m_occupied = false;
    }
    m_tube.Reset();
    if (Rope* rope = m_rope.Get()) rope->SetVelocity(0.0f, 0.0f, 0.0f);
    if (RigidBody* head = MassAt(0)) head->ClearAccumulators();
}

void Snake::DebugDraw(Graphics& graphics) {
    DrawShapes(graphics);
    DrawRange(graphics);
}

void Snake::SetActive(bool active) {
    auto collidable = MakeMessage<MsgSetCollidable>();
    collidable.body = this;
    collidable.on = active ? 1 : 0;
    Broadcast(collidable);
    SetFlag(ObjectFlags::Active, active);
    if (Rope* rope = m_rope.Get()) {
        rope->SetActive(active);
        rope->SetNoCollide(!active);
    }
}

void Snake::SetVisible(bool visible) {
    SetFlag(ObjectFlags::Visible, visible);
    for (ObjectPtr<SnakePart>& part : m_parts) {
        if (SnakePart* p = part.Get()) p->SetVisible(visible);
    }
    ShowTuningBar(visible);
}

void Snake::Translate(float dx, float dy, float dz) {
    RigidBody::Translate(dx, dy, dz);
    for (int i = 0; i < MassCount(); ++i) MassAt(i)->Translate(dx, dy, dz);
}

void Snake::SetTarget(Object* target, float x, float y, float z) {
    m_lockOnDirection = target != nullptr ? Vector3(x, y, z) : Vector3();
}

void Snake::Die(int milliseconds) {
    Character::Die(milliseconds);
    // The snake bursts along its whole body, a burst at every mass.
    ParticleEffect* explosion = m_explosionObject.Get();
    auto* item = explosion != nullptr ? dynamic_cast<ParticleEffectItem*>(explosion->FindItem(LogicItemType::ExplosionEffect))
                                      : nullptr;
    if (item == nullptr) return;
    for (int i = 0; i < MassCount(); ++i) {
        const Vector4& at = MassAt(i)->m_position;
        explosion->SetPosition(at.x, at.y, at.z, explosion->m_position.w);
        item->Emit();
    }
}

std::vector<MeshRenderable*> Snake::SkinnedMeshes() {
    std::vector<MeshRenderable*> meshes;
    for (ObjectPtr<SnakePart>& part : m_parts) {
        if (SnakePart* p = part.Get(); p != nullptr && p->GetMeshRenderable() != nullptr) {
            meshes.push_back(p->GetMeshRenderable());
        }
    }
    return meshes;
}

bool Snake::AllPartsCulled() const {
    if (m_parts.empty()) return false;
    return std::all_of(m_parts.begin(), m_parts.end(), [](const ObjectPtr<SnakePart>& part) {
        const SnakePart* p = part.Get();
        return p == nullptr || p->HasFlag(ObjectFlags::Culled);
    });
}

void Snake::FallOutStep() {
    // The parts' renderables tell what the last frame drew.
    const bool offScreen = AllPartsCulled();
    UpdateBody();
    if (offScreen && (m_deathTimer == nullptr || m_deathTimer->IsIdle())) m_respawnReady = true;
}

void Snake::EnterPod(bool entering, ZepaPod* pod) {
    m_pod = pod;
    m_inPod = entering;
    if (pod == nullptr) return;
    if (entering) {
        for (int i = 0; i < MassCount(); ++i) MassAt(i)->m_velocity = MassAt(i)->m_velocity * 0.4f;
        return;
    }
    const Vector4 up = pod->m_up;
    const Vector3 right(up.y, -up.x, up.z);
    const float push = pod->m_force;
    Vector3 at = pod->m_position.Xyz() + right * (pod->GetWidth() / 3.0f);
    for (int i = 0; i < MassCount(); ++i) {
        RigidBody* mass = MassAt(i);
        if (i > 0) at = MassAt(i - 1)->m_position.Xyz() - right * m_boneLength;
        mass->SetPosition(at.x, at.y, at.z, pod->m_position.w);
        mass->AddForce(right.x * push, right.y * push, right.z * push);
    }
}

void Snake::HandleMessage(Message& message) {
    if (message.id == MsgKeyDown && As<MsgKeyDown>(message).key == kKeyQ) SaveTuning();
    if (message.id == MsgEnterPlanet) {
        auto& enter = As<MsgEnterPlanet>(message);
        AttachToPlanet(enter.planet, enter.accepted != 0);
    }
    if (message.id == MsgPlanetReleased) DetachFromPlanet();
}

void Snake::AttachToPlanet(Object* planet, bool accepted) {
    if (!accepted || planet == nullptr) return;
    if (Rope* rope = m_rope.Get()) rope->SetInverseMass(m_inverseMass);
    m_planet = planet;
    m_planetKind = planet->GetType();
    // Caught by a magnet is landing on it: the trigger that let go of a
    // rotator jumps again. A snake that slid from the rotator on to the
    // magnet never counted as in the air, so no other landing would come.
    if (m_planetKind == ObjectType::MagnetPlanet) m_rotatorJumpUsed = false;
    if (m_dancing) m_facingLeft = FacingLeftOnPlanet();
    // The view catches up with the snake carried off by the planet; the
    // snake camera itself ignores it, the other target cameras follow it.
    auto camera = MakeMessage<MsgGetCamera>();
    Broadcast(camera);
    if (auto* target = dynamic_cast<TargetCamera*>(camera.camera)) target->StartCatchUp(kPlanetCatchUp);
    m_dancing = false;
}

void Snake::OnDestroy() {
    FrameTimer** timers[] = {&m_afterTakeOffTimer, &m_danceTimer, &m_accelerationTimer, &m_wallJumpTimer,
                              &m_planetDetourTimer};
    for (FrameTimer** slot : timers) {
        if (*slot == nullptr) continue;
        auto destroy = MakeMessage<MsgDestroyTimer>();
        destroy.timer = *slot;
        Broadcast(destroy);
        *slot = nullptr;
    }
    for (ObjectPtr<SnakePart>& part : m_parts) {
        if (SnakePart* p = part.Get()) p->Kill();
    }
    m_parts.clear();
    if (Rope* rope = m_rope.Get()) rope->Kill();
    m_rope.Reset();
    Character::OnDestroy();
}

void Snake::UpdateBody() {
    const int count = MassCount();
    if (count == 0) return;
    if (m_stiff) {
        for (int i = 1; i < count; ++i) {
            const Vector3 d = MassAt(i - 1)->m_position.Xyz() - MassAt(i)->m_position.Xyz();
            const float length = d.Length();
            if (length == 0.0f) continue;
            const Vector3 move = d * ((length - m_boneLength) / length);
            MassAt(i)->Translate(move.x, move.y, move.z);
        }
    }
    const Vector3 direction = GetHeadDirection();
    if (direction.x != 0.0f || direction.y != 0.0f) m_headDirection = Vector4(direction, 0.0f);
    // Parts: head, then a joint and a segment per inner mass; each part is
    // dressed on its first mass a and turned along the bone to mass a + 1.
    size_t partIndex = 0;
    auto place = [&](int a, const Vector3& at) {
        if (partIndex >= m_parts.size()) return;
        if (SnakePart* part = m_parts[partIndex].Get()) {
            TouchDown(a);
            OrientPart(*part, a);
            part->SetPosition(at.x, at.y, at.z, 0.0f);
        }
        ++partIndex;
    };
    const Vector3 m0 = MassAt(0)->m_position.Xyz();
    const Vector3 m1 = MassAt(1)->m_position.Xyz();
    place(0, Vector3((m0.x + m1.x) * 0.5f, (m0.y + m1.y) * 0.5f, m1.z) + m_headDirection.Xyz() * 13.5f);
    for (int i = 1; i < count - 1; ++i) {
        place(i, MassAt(i)->m_position.Xyz());
        const Vector3 a = MassAt(i)->m_position.Xyz();
        const Vector3 b = MassAt(i + 1)->m_position.Xyz();
        place(i, Vector3((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, b.z));
    }
    if (!m_parts.empty()) {
        if (SnakePart* head = m_parts.front().Get()) {
            m_up = head->m_up;
            m_direction = head->m_direction;
        }
    }
    for (int i = 1; i < count && static_cast<size_t>(i - 1) < m_shapes.size(); ++i) {
        const Vector3 mid = (MassAt(i - 1)->m_position.Xyz() + MassAt(i)->m_position.Xyz()) * 0.5f;
        m_shapes[static_cast<size_t>(i - 1)]->SetPosition(Vector4(mid, 0.0f));
    }
    const Vector4 old = m_position;
    // The body's own count: the bar may have changed Bones before a rebuild.
    const Vector4 middle = MassAt((count - 1) / 2)->m_position;
    m_position = Vector4(middle.x, middle.y, middle.z, old.w);
    m_bodyVelocity = (m_position.Xyz() - old.Xyz()) * (1.0f / 0.016f);
    SetFlag(ObjectFlags::Culled, false);
}

void Snake::TouchDown(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_boneContacts.size()) return;
    RigidBody* mass = MassAt(index);
    if (mass == nullptr) return;
    if (mass->m_touched && !m_boneContacts[static_cast<size_t>(index)]) {
        // One burst per touch-down of each mass.
        m_boneContacts[static_cast<size_t>(index)] = true;
        const Vector3 n = mass->m_contactNormal;
        const Vector3 at = mass->m_position.Xyz() - n * (mass->GetHeight() / 6.0f);
        SnakePart* head = m_parts.empty() ? nullptr : m_parts.front().Get();
        EmitImpact(at, n, mass->GetWidth(), head != nullptr ? head->GetDepth() : mass->GetDepth());
    } else if (!mass->m_touched && !InContact(mass)) {
        m_boneContacts[static_cast<size_t>(index)] = false;
    }
}

void Snake::OrientPart(SnakePart& part, int a) {
    RigidBody* from = MassAt(a);
    RigidBody* to = MassAt(a + 1);
    if (from == nullptr || to == nullptr) return;
    const Vector3 bone = to->m_position.Xyz() - from->m_position.Xyz();
    // Two masses on one point give no bone direction: the part keeps its turn.
    // A mass put on another is off by a rounding of its position, whose
    // direction is noise.
    if (bone.Length() <= kCoincident) return;
    const Vector3 d = bone.Normalized();
    Vector3 up = part.m_up.Xyz();
    const Vector3 axis = up.Cross(d);
    if (axis.Length() > 0.0f) {
        // Up turned at right angles to the bone, on the side it was.
        up = RotateAbout(up, axis.Normalized(), AngleBetween(up, d) - 1.5707963f).Normalized();
    }
    Vector3 forward = up.Cross(d);
    if (forward.Length() == 0.0f) return;
    forward = forward.Normalized();
    part.m_up = Vector4(up, 0.0f);
    part.m_direction = Vector4(forward, 0.0f);
    if (std::fabs(d.z) > 0.01f || m_flipping) return;
    // In the plane the part faces the side that keeps its up off the ground
    // whichever way the bone points; the other side would leave every part
    // upside down on flat ground, and the landing check would flip it for ever.
    const Vector3 target(0.0f, 0.0f, d.x > 0.0f ? -1.0f : 1.0f);
    if (forward.Dot(target) >= 0.98f) return;
    const float angle = AngleBetween(forward, target);
    const Vector3 side = up.Cross(forward);
    if (side.Length() == 0.0f) return;
    const Vector3 axisSide = side.Normalized();
    const bool positive = RotateAbout(forward, axisSide, angle).Dot(target) >=
                          RotateAbout(forward, axisSide, -angle).Dot(target);
    RollPart(part, positive ? angle : -angle);
}

void Snake::PredictLanding() {
    RigidBody* head = MassAt(0);
    SnakePart* headPart = m_parts.empty() ? nullptr : m_parts.front().Get();
    if (head == nullptr || headPart == nullptr) return;
    const bool runs = m_dancing || (!head->m_touched && (Expired(m_afterTakeOffTimer) || !m_inAir));
    if (runs) {
        constexpr float kAhead = 0.48f;
        Vector3 p;
        if (m_planetKind == 0 || m_planetKind == ObjectType::MagnetPlanet) {
            const Vector3 g = m_planetKind == 0 ? m_gravity : m_magnetGravity;
            p = Vector3(head->m_position.x + head->m_velocity.x * kAhead + g.x * 0.5f * kAhead * kAhead,
                        head->m_position.y + head->m_velocity.y * kAhead + g.y * 0.5f * kAhead * kAhead, -200.0f);
        }
        const Vector3 at = head->m_position.Xyz();
        for (Shape* shape : head->m_candidateShapes) {
            if (shape == nullptr || m_flipping) break;
            // The body's own circles are no ground to land on.
            if (shape->m_owner != nullptr && (shape->m_owner->IsDead() || OwnsBody(shape->m_owner))) continue;
            if (auto* polygon = dynamic_cast<PolygonShape*>(shape)) {
                if (polygon->SignedDistance(at) >= 350.0f) continue;
                const LineShape* edge = polygon->GetNearestEdge();
                if (edge == nullptr) continue;
                // Heading into the edge upside down.
                if ((p - at).Normalized().Dot(edge->m_normal) < -0.3f && headPart->m_up.y < 0.0f) m_flipping = true;
            } else if (auto* circle = dynamic_cast<CircleShape*>(shape)) {
                const Vector3 centre = circle->m_position.Xyz();
                const float dx = p.x - centre.x;
                const float dy = p.y - centre.y;
                if (std::sqrt(dx * dx + dy * dy) >= circle->m_radius || circle->m_owner == nullptr) continue;
                const Vector4 toBody = (circle->m_owner->m_position - headPart->m_position).Normalized();
                if (toBody.Dot(headPart->m_up) > 0.0f) m_flipping = true;
            }
            if (m_flipping) m_flipFrames = 0;
        }
    }
    if (!m_flipping) return;
    // A flip turns every part half round, ten degrees a frame.
    for (ObjectPtr<SnakePart>& part : m_parts) {
        if (SnakePart* p = part.Get()) RollPart(*p, 10.0f * kDegreesToRadians);
    }
    if (++m_flipFrames >= 18) {
        m_flipping = false;
        m_flipFrames = 0;
    }
}

void Snake::FitExtents() {
    const int count = MassCount();
    if (count == 0) return;
    float minX = MassAt(0)->m_position.x, maxX = minX, minY = MassAt(0)->m_position.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        const Vector4& p = MassAt(i)->m_position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    m_halfExtentX = (maxX - minX) * 0.5f + MassAt(0)->GetWidth() * 0.5f;
    m_halfExtentY = (maxY - minY) * 0.5f + MassAt(0)->GetHeight() * 0.5f;
}

void Snake::Update(float) {
    UpdateCommon();
    m_velocity = Vector3();
    // The snake has no renderable of its own: its parts tell it when the
    // whole body has left the view.
    const bool offScreen = AllPartsCulled();
    UpdateBody();
    Character::SetCulled(offScreen);
    RigidBody* head = MassAt(0);
    if (head == nullptr) return;
    if (m_inPod) {
        // The pod closes on the snake's position, its middle mass, so the
        // whole body is drawn in: a head pulled alone stops at the pod with
        // the middle half a body behind it, and the door would never close.
        if (ZepaPod* pod = m_pod.Get()) {
            for (int i = 0; i < MassCount(); ++i) {
                RigidBody* mass = MassAt(i);
                if (mass == nullptr) continue;
                const Vector3 to = pod->m_position.Xyz() - mass->m_position.Xyz();
                if (!(to.Length() > 0.0f)) continue;
                const Vector3 pull = to.Normalized() * m_zepapodEntranceSpeed;
                mass->AddForce(pull.x, pull.y, pull.z);
            }
        }
        return;
    }
    if (head->m_touched && !head->m_solidContacts.empty()) {
        const Shape* first = head->m_solidContacts.front();
        if (auto* land = first != nullptr ? dynamic_cast<Land*>(first->m_owner) : nullptr) m_currentLand = land;
    }
    if (m_ridingTube) {
        RideVacuumTube();
    } else {
        ProcessInput();
        UpdateGroundState();
    }
    DampIdleBody();
    if (head->m_touched) {
        if (!HasInput(GetMoveInput())) m_stickHeldSinceLanding = false;
        if (head->m_contactNormal.y > 0.15f && !m_stickHeldSinceLanding && !m_inAir && !m_dancing) {
            const Shape* first = head->m_solidContacts.empty() ? nullptr : head->m_solidContacts.front();
            if (first != nullptr && first->m_owner != nullptr && first->m_owner->GetWidth() > 50.0f * m_boneLength) {
                DetectFacing();
            }
        }
    }
    // The ground is the nearest edge of the land the head rests on: a wall's
    // side when the head is up against it. Off the land (on a planet, in the
    // air) the nearest edge may be any wall of it, so the ground normal keeps
    // the one the head last rested on.
    if (Land* land = m_currentLand.Get(); land != nullptr && m_planetKind == 0 && RestsOn(*head, *land)) {
        if (PolygonShape* polygon = land->GetPolygon()) {
            polygon->SignedDistance(head->m_position.Xyz());
            if (const LineShape* edge = polygon->GetNearestEdge(); edge != nullptr && edge->m_normal.Length() > 0.0f) {
                m_groundNormal = edge->m_normal.Normalized();
            }
        }
    }
    if (Rope* rope = m_rope.Get()) {
        rope->SetDamping(m_damping);
        rope->SetRestitution(m_restitution);
        rope->SetFriction(m_friction);
    }
    SetGlow(m_bloom);
    PredictLanding();
    if (!m_inAir && m_planetKind == 0) head->m_inverseMass = m_headMass;
    if (m_rebuild) {
        // Grown or shrunk from the bar: a new straight body on the snake.
        if (m_stiff) Relax();
        if (m_bones < 1) m_bones = 1;
        BuildBody(m_position.Xyz());
        UpdateBody();
    }
    auto gravity = MakeMessage<MsgSetGravity>();
    gravity.x = m_gravity.x;
    gravity.y = m_gravity.y;
    Broadcast(gravity);
    FitExtents();
}

void Snake::TakeOff() {
    m_inAir = true;
    m_movingOnGround = false;
    m_dancing = false;
    m_planetKind = 0;
    if (Rope* rope = m_rope.Get()) rope->SetInverseMass(m_inverseMass);
    if (m_afterTakeOffTimer != nullptr) m_afterTakeOffTimer->Start(static_cast<unsigned int>(std::max(0, m_chargeDuration)));
}

void Snake::ProcessInput() {
    RigidBody* head = MassAt(0);
    if (head == nullptr) return;
    m_groundStep = GroundStep::None;
    const Vector3 stick = GetMoveInput();
    const bool idle = !HasInput(stick);
    const Vector3 hd = GetHeadDirection();
    const Vector3 n = m_groundNormal;
    const Vector3 t(n.y, -n.x, n.z);
    int inContact = 0;
    for (int i = 0; i < MassCount(); ++i) inContact += InContact(MassAt(i)) ? 1 : 0;
    if (idle) m_stickWasIdle = true;
    // A planet holds the body itself: out of touch there is no walk-off.
    if (inContact == 0 && !m_inAir && m_planetKind == 0) {
        TakeOff();
        m_mayJumpInAir = true;
    }
    if (idle) {
        if (m_dancing) {
            m_dancing = false;
            m_danceJustEnded = true;
        } else {
            m_movingOnGround = false;
            m_accelerating = false;
        }
    } else {
        float tolerance = 0.25f;
        if ((stick.x > 0.0f && hd.x > 0.0f) || (stick.x < 0.0f && hd.x < 0.0f) || m_dancing) tolerance = 0.85f;
        const float d = n.Dot(stick);
        const bool dance = (d >= 1.0f - tolerance && d <= 1.0f + tolerance) || (m_dancing && !InContact(head));
        if (dance && !m_inAir) {
            if (!m_dancing) {
                if (m_danceTimer != nullptr) m_danceTimer->Start(200);
                m_danceFrames = 0;
                m_dancing = true;
                m_mayJumpInAir = true;
            }
            ++m_danceFrames;
            if (m_danceFrames > 5 && !m_rightTriggerHeld) {
                if (m_planetKind == 0) {
                    head->AddForce(stick.x * m_danceForce, stick.y * m_danceForce, 0.0f);
                } else if (m_planetKind == ObjectType::MagnetPlanet) {
                    Vector3 push;
                    if (m_planetDetour && m_planetDetourTimer != nullptr && !m_planetDetourTimer->HasExpired()) {
                        push = OutwardFromPlanet();
                    } else if (HeldByPlanet() == MassCount()) {
                        push = stick;
                    }
                    head->AddForce(push.x * m_planetDanceSpeed, push.y * m_planetDanceSpeed, 0.0f);
                }
            }
        } else if (m_inAir) {
            if (head->m_velocity.y > 0.0f && m_stiff) {
                const bool towardWall = m_wallJump && !Expired(m_wallJumpTimer) &&
                                        ((m_wallJumpSide < 0.0f && stick.x <= 0.0f) || (m_wallJumpSide > 0.0f && stick.x > 0.0f));
                if (!towardWall) {
                    if (hd.Dot(stick) >= 0.0f) {
                        head->AddForce(stick.x <= 0.0f ? -m_airControlForce : m_airControlForce, 0.0f, 0.0f);
                    } else {
                        Vector3 p(hd.y, -hd.x, hd.z);
                        if (p.Dot(stick) < 0.0f) p = Vector3(-hd.y, hd.x, 0.0f);
                        head->AddForce(p.x * m_airControlForce, p.y * m_airControlForce, p.z * m_airControlForce);
                    }
                }
            } else {
                head->AddForce(stick.x * m_fallingControlForce, stick.y * m_fallingControlForce, 0.0f);
                if (stick.y > 0.0f) head->AddForce(0.0f, -m_headAirMass * stick.y, 0.0f);
            }
        } else {
            if (!m_movingOnGround && m_stickWasIdle) {
                if (m_accelerationTimer != nullptr) m_accelerationTimer->Start(static_cast<unsigned int>(std::max(0, m_accelerationTime)));
                m_accelerating = true;
                m_stickWasIdle = false;
            } else if (m_accelerating && Expired(m_accelerationTimer)) {
                m_accelerating = false;
            }
            m_movingOnGround = true;
            const Vector3 c = head->m_contactNormal;
            // A planet is round: its slopes never stop the crawl round it.
            if (m_planetKind == ObjectType::MagnetPlanet) {
                CrawlOnMagnet(stick);
            } else if (m_planetKind == 0 && std::fabs(c.x) < m_maxSteepness && InContact(head)) {
                float speed = m_speed;
                if (head->m_velocity.y > 0.0f) speed += std::fabs(c.x) * m_steepnessFactor;
                if (m_accelerating) speed += m_accelerationPush;
                bool turn = false;
                bool right = false;
                if (stick.x > 0.0f) {
                    turn = hd.x < 0.0f;
                    right = true;
                } else {
                    turn = hd.x > 0.0f && std::fabs(stick.y + 1.0f) > 0.1f;
                }
                if (turn) {
                    head->AddForce(n.x * speed, n.y * speed, n.z * speed);
                    for (int i = 1; i < MassCount(); ++i) MassAt(i)->m_velocity = MassAt(i)->m_velocity * 0.9f;
                    m_groundStep = GroundStep::Turn;
                } else {
                    m_groundStep = GroundStep::Move;
                    const float sign = right ? 1.0f : -1.0f;
                    head->AddForce(t.x * speed * sign, t.y * speed * sign, t.z * speed * sign);
                }
            }
        }
    }
    // The head strikes while the trigger is held.
    if (SnakePart* headPart = m_parts.empty() ? nullptr : m_parts.front().Get()) {
        if (MeshRenderable* mesh = headPart->GetMeshRenderable()) {
            if (m_rightTriggerHeld) {
                if (mesh->m_currentClip == nullptr) {
                    mesh->PlayAnimation("snake_attack", 0.0f);
                    mesh->m_time = 0.0f;
                }
            } else if (mesh->m_currentClip != nullptr) {
                mesh->PlayAnimationIndex(-1, 0.0f);
                mesh->m_time = 0.0f;
            }
        }
    }
    if (m_stiff && m_inAir && (head->m_touched || head->m_velocity.y <= 0.0f)) Relax();
    if (m_inAir && !m_mayJumpInAir) {
        head->AddForce(0.0f, -m_diveSpeed, 0.0f);
        if (head->m_velocity.y > 0.0f) {
            for (int i = 0; i < MassCount(); ++i) MassAt(i)->m_velocity = MassAt(i)->m_velocity * m_inAirDamping;
        }
    }
    if (head->m_touched && m_dancing && Expired(m_danceTimer)) {
        m_dancing = false;
        m_danceJustEnded = true;
    }
    if (m_planetDetourTimer != nullptr && m_planetDetourTimer->HasExpired()) {
        if (m_planetDetour) {
            m_planetDetour = false;
            m_planetDetourTimer->Start(static_cast<unsigned int>(std::max(0, m_planetDetourTimeFactor)));
        } else if (m_dancing) {
            m_dancing = false;
            m_danceJustEnded = true;
            m_planetDetourTimer->Stop();
        }
    }
    if (m_danceJustEnded && m_planetKind == ObjectType::MagnetPlanet && head->m_touched) {
        m_facingLeft = FacingLeftOnPlanet();
        m_danceJustEnded = false;
    }
}

bool Snake::FacingLeftOnPlanet() const {
    RigidBody* head = MassAt(0);
    RigidBody* third = MassAt(std::min(2, MassCount() - 1));
    Object* planet = m_planet.Get();
    if (head == nullptr || third == nullptr || planet == nullptr) return m_facingLeft;
    // "Mass 2" is the last mass on a snake of fewer than three masses.
    const Vector3 a = (head->m_position.Xyz() - third->m_position.Xyz()).Normalized();
    const Vector3 b = (head->m_position.Xyz() - planet->m_position.Xyz()).Normalized();
    return a.Dot(Vector3(b.y, -b.x, b.z)) < 0.0f;
}

Vector3 Snake::OutwardFromPlanet() const {
    RigidBody* head = MassAt(0);
    Object* planet = m_planet.Get();
    if (head == nullptr || planet == nullptr) return Vector3();
    return (head->m_position.Xyz() - planet->m_position.Xyz()).Normalized();
}

int Snake::HeldByPlanet() const {
    auto* magnet = dynamic_cast<MagnetPlanet*>(m_planet.Get());
    return magnet != nullptr && m_planetKind == ObjectType::MagnetPlanet ? static_cast<int>(magnet->HeldCount()) : 0;
}

bool Snake::PlanetHoldsHead() const {
    auto* magnet = dynamic_cast<MagnetPlanet*>(m_planet.Get());
    return magnet != nullptr && magnet->Holds(MassAt(0));
}

void Snake::CrawlOnMagnet(const Vector3& stick) {
    const Vector3 r = OutwardFromPlanet();
    const Vector3 u(r.y, -r.x, r.z);
    if (m_danceJustEnded) {
        if (PlanetHoldsHead()) m_facingLeft = u.Dot(stick) <= 0.0f;
        m_danceJustEnded = false;
    }
    if (m_planetDetour) return;
    const float q = u.Dot(stick);
    if ((q > 0.0f && m_facingLeft) || (q < 0.0f && !m_facingLeft)) {
        // The stick against the facing: the head lifts off and swings round.
        m_dancing = true;
        m_planetDetour = true;
        if (m_planetDetourTimer != nullptr) {
            m_planetDetourTimer->Start(static_cast<unsigned int>(std::max(0, m_planetDetourTimeFactor)));
        }
        if (m_danceTimer != nullptr) m_danceTimer->Start(200);
        return;
    }
    if (q == 0.0f) return;
    const float sign = q > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < MassCount(); ++i) {
        RigidBody* mass = MassAt(i);
        if (mass->m_touched) mass->AddForce(u.x * m_planetSpeed * sign, u.y * m_planetSpeed * sign, 0.0f);
    }
}

void Snake::DetectFacing() {
    if (m_planetKind == ObjectType::RotatorPlanet || m_planetKind == ObjectType::MagnetPlanet) return;
    const Vector3 n = m_groundNormal;
    m_facingLeft = GetHeadDirection().Dot(Vector3(n.y, -n.x, n.z)) <= 0.0f;
}

void Snake::DampIdleBody() {
    if (HasInput(GetMoveInput()) || m_inAir || m_dancing || m_stiff || m_rightStickPressed) return;
    RigidBody* head = MassAt(0);
    if (head == nullptr) return;
    const bool slidingBack = GetHeadDirection().y > 0.0f && head->m_velocity.y < 0.0f;
    for (int i = 0; i < MassCount(); ++i) {
        RigidBody* mass = MassAt(i);
        if (!mass->m_touched) continue;
        if (slidingBack) mass->m_velocity = mass->m_velocity * m_downHillDamping;
        mass->m_velocity = mass->m_velocity * m_backwardDamping;
    }
}

void Snake::UpdateGroundState() {
    int touching = 0;
    for (int i = 0; i < MassCount() - 1; ++i) touching += InContact(MassAt(i)) ? 1 : 0;
    if (touching > 0 || m_planetKind == ObjectType::RotatorPlanet) {
        if (touching > 0 && Expired(m_afterTakeOffTimer) && m_stiff) Relax();
        if (m_inAir && Expired(m_afterTakeOffTimer)) {
            if (m_stiff) Relax();
            m_inAir = false;
            m_rotatorJumpUsed = false;
            m_triggerRearmed = !m_rightTriggerHeld;
            m_wallJump = false;
            m_stickHeldSinceLanding = true;
            m_mayJumpInAir = false;
        }
    }
    if (!m_inAir || m_mayJumpInAir) {
        if (m_rightTriggerHeld && m_triggerRearmed) {
            Jump();
        } else if (!m_rightTriggerHeld) {
            m_triggerRearmed = true;
        }
    }
}

void Snake::Jump() {
    RigidBody* head = MassAt(0);
    if (head == nullptr) return;
    if ((m_inAir && !m_mayJumpInAir) || m_rotatorJumpUsed) return;
    m_triggerRearmed = false;
    if (m_planetKind == ObjectType::RotatorPlanet) {
        // On a rotator the trigger only lets go: the planet's turn throws the snake.
        auto leave = MakeMessage<MsgLeavePlanet>();
        Broadcast(leave);
        m_planetKind = 0;
        m_rotatorJumpUsed = true;
        return;
    }
    // Held by a magnet the head may lie on its side, where the floor's
    // ground normal it keeps tells nothing of the surface under it.
    Vector3 outward;
    if (m_planetKind == ObjectType::MagnetPlanet) {
        outward = OutwardFromPlanet();
        // The magnet would pull the leaping body back for ever: it lets go
        // first, and waits as any planet does before it catches again.
        Object* planet = m_planet.Get();
        auto leave = MakeMessage<MsgLeavePlanet>();
        Broadcast(leave);
        if (auto* magnet = dynamic_cast<MagnetPlanet*>(planet)) magnet->Planet::Release();
        m_planetKind = 0;
    }
    const Vector3 hd = GetHeadDirection();
    const Vector3 n = m_groundNormal;
    Vector3 t(n.y, -n.x, n.z);
    float hop = m_hopAngle;
    m_mayJumpInAir = false;
    if (hd.x < 0.0f) {
        t = Vector3(-t.x, -t.y, 0.0f);
        hop = -m_hopAngle;
    }
    const Vector3 v = RotateZ(hd, hop);
    float force = m_chargeForce;
    const Vector3 stick = GetMoveInput();
    // The game logic picks a target in range and answers through SetTarget
    // during the send; the snake strikes at it.
    auto lock = MakeMessage<MsgLockOnTarget>();
    lock.halfHeight = m_rangeHeight * 0.5f;
    lock.halfWidth = m_rangeWidth * 0.5f;
    lock.offsetX = head->m_position.x;
    lock.offsetY = head->m_position.y;
    lock.offsetZ = head->m_position.z;
    const float aim = hd.Dot(stick);
    const bool alongHead = aim >= 0.7f && aim <= 1.3f;
    lock.directionX = alongHead ? hd.x : stick.x;
    lock.directionY = alongHead ? hd.y : stick.y;
    const SnakePart* headPart = m_parts.empty() ? nullptr : m_parts.front().Get();
    const float side = headPart != nullptr && headPart->m_direction.z < 0.0f ? -1.0f : 1.0f;
    lock.centreX = head->m_position.x + side * m_rangeOffsetX;
    lock.centreY = head->m_position.y + m_rangeOffsetY;
    lock.centreZ = head->m_position.z;
    lock.angle = 30.0f;
    lock.keep = 0;
    m_lockOnDirection = Vector3();
    Broadcast(lock);
    Vector3 direction;
    if (m_lockOnDirection.x != 0.0f || m_lockOnDirection.y != 0.0f) {
        direction = m_lockOnDirection;
    } else if (!HasInput(stick)) {
        direction = v;
    } else {
        const float g = n.Dot(stick);
        if (g <= 0.1f) {
            direction = stick;
        } else if (n.y <= m_wallJumpFactor) {
            Vector3 w = t;
            if (w.y < 0.0f) w = Vector3(-w.x, -w.y, 0.0f);
            if (hd.y < 0.0f) force += std::fabs(hd.y) * 1000.0f;
            m_wallJumpSide = -n.x;
            m_wallJump = true;
            if (m_wallJumpTimer != nullptr) m_wallJumpTimer->Start(static_cast<unsigned int>(std::max(0, m_wallJumpTime)));
            direction = RotateZ(w, m_wallJumpAngle);
            force += m_wallJumpForce;
        } else {
            direction = v;
        }
        if (g > 0.1f && m_wallJump && direction.x * n.x < 0.0f) direction.x = -direction.x;
    }
    direction = OffTheSurface(direction, outward, m_hopAngle);
    ClearAccumulators();
    head->AddForce(direction.x * force, direction.y * force, direction.z * force);
    Stiffen();
    TakeOff();
    if (!m_inMenu) PlaySound("SnakeJump");
}

void Snake::Stiffen() {
    for (int i = 1; i < MassCount(); ++i) MassAt(i)->RemoveGravity();
    if (Rope* rope = m_rope.Get()) {
        for (RopeComponent* link : rope->m_links) {
            if (link != nullptr) link->DetachRod();
        }
    }
    m_stiff = true;
}

void Snake::Relax() {
    for (int i = 1; i < MassCount(); ++i) MassAt(i)->AddGravity();
    for (int i = 1; i < MassCount(); ++i) {
        RigidBody* mass = MassAt(i);
        mass->m_velocity = (mass->m_position.Xyz() - mass->m_previousPosition) * (1.0f / 0.016f);
        const Vector3 d = MassAt(i - 1)->m_position.Xyz() - mass->m_position.Xyz();
        const float length = d.Length();
        if (length == 0.0f) continue;
        const Vector3 move = d * ((length - m_boneLength) / length);
        mass->Translate(move.x, move.y, move.z);
    }
    if (Rope* rope = m_rope.Get()) {
        for (RopeComponent* link : rope->m_links) {
            if (link != nullptr && link->m_rod != nullptr) link->m_rod->Attach(link->m_startMass, link->m_endMass, 0.0f);
        }
    }
    m_stiff = false;
}

void Snake::TeleportThroughPortal(Object* exit) {
    if (exit == nullptr) return;
    const Vector4 up = exit->m_up;
    const float side = PortalSide(exit);
    const Vector3 e = Vector3(up.y, -up.x, up.z) * side;
    const Vector3 at = exit->m_position.Xyz() + e * (m_bodyLength * 0.25f);
    const Vector3 travel = m_bodyVelocity.Normalized();
    SetPosition(at.x, at.y, at.z, exit->m_position.w);
    // Without a travel direction the velocities stay as they are.
    if (travel.x == 0.0f && travel.y == 0.0f && travel.z == 0.0f) return;
    for (int i = 0; i < MassCount(); ++i) {
        RigidBody* mass = MassAt(i);
        const float speed = mass->m_velocity.Length();
        const Vector3 unit = mass->m_velocity.Normalized();
        const float along = unit.Dot(travel);
        if (speed > 0.0f && along >= 0.9999f && along <= 1.0001f) continue;
        mass->m_velocity = travel * std::max(speed, 200.0f);
    }
}

void Snake::EnterVacuumTube(VacuumTube* tube) {
    RigidBody* head = MassAt(0);
    CurveShape* curve = tube != nullptr ? tube->GetCurve() : nullptr;
    // A tube without a segment has no ride to give.
    if (head == nullptr || curve == nullptr || curve->m_segments.empty()) return;
    m_ridingTube = true;
    m_enteringTube = true;
    m_tube = tube;
    m_tubeSegment = 0;
    if (!m_stiff) Stiffen();
    m_tubeSpeed = tube->m_initialSpeed;
    const Vector3 toStart = curve->m_segments.front().m_controlPoints[0] - head->m_position.Xyz();
    head->m_velocity = toStart.Normalized() * m_tubeSpeed;
}

void Snake::RideVacuumTube() {
    RigidBody* head = MassAt(0);
    VacuumTube* tube = m_tube.Get();
    CurveShape* curve = tube != nullptr ? tube->GetCurve() : nullptr;
    if (head == nullptr || curve == nullptr || m_tubeSegment < 0 ||
        m_tubeSegment >= static_cast<int>(curve->m_segments.size())) {
        // The tube went away under the snake: the ride is over.
        m_ridingTube = m_enteringTube = false;
        if (tube != nullptr) tube->m_occupied = false;
        m_mayJumpInAir = true;
        TakeOff();
        if (m_stiff) Relax();
        return;
    }
    const Vector3 at = head->m_position.Xyz();
    const BezierSegment* segment = &curve->m_segments[static_cast<size_t>(m_tubeSegment)];
    float t = segment->ClosestParameter(at);
    Vector3 tangent = segment->TangentAt(t);
    Vector3 point = segment->PointAt(t);
    if (m_enteringTube) {
        const Vector3 toStart = segment->m_controlPoints[0] - at;
        // A head on the start has passed it; so has one that touches it with
        // its circle, or it could wait for ever at a start it cannot reach.
        float reach = m_tubeSpeed * 0.016f;
        if (const auto* circle = head->m_shapes.empty() ? nullptr : dynamic_cast<const CircleShape*>(head->m_shapes.front())) {
            reach = std::max(reach, circle->m_radius);
        }
        if (toStart.Dot(tangent) < 0.0f || toStart.Length() <= reach) {
            m_enteringTube = false;
            return;
        }
        head->m_velocity = toStart.Normalized() * m_tubeSpeed;
        return;
    }
    // The end of a segment: its last parameter, or a head past its end point
    // (the samples may stop short of 1, and a fast head can overshoot).
    const Vector3 end = segment->PointAt(1.0f);
    const Vector3 endTangent = segment->TangentAt(1.0f);
    const bool pastEnd = t >= 0.5f && (at - end).Dot(endTangent) >= 0.0f;
    const bool tiny = (end - segment->m_controlPoints[0]).Length() < 1.0f;
    if ((t >= 0.999f && t <= 1.001f) || pastEnd || tiny) {
        ++m_tubeSegment;
        if (m_tubeSegment >= static_cast<int>(curve->m_segments.size())) {
            m_ridingTube = false;
            m_mayJumpInAir = true;
            tube->m_occupied = false;
            TakeOff();
            if (m_stiff) Relax();
            return;
        }
        segment = &curve->m_segments[static_cast<size_t>(m_tubeSegment)];
        tangent = segment->TangentAt(0.0f);
        point = segment->PointAt(0.0f);
    }
    const float faster = m_tubeSpeed * tube->m_acceleration;
    if (faster <= tube->m_maxSpeed) m_tubeSpeed = faster;
    head->m_velocity = tangent * m_tubeSpeed;
    if (std::fabs(tangent.y) <= std::fabs(tangent.x)) {
        head->SetPosition(at.x, point.y, at.z, 0.0f);
    } else {
        head->SetPosition(point.x, at.y, at.z, 0.0f);
    }
}
