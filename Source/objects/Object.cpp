/*
 * Holds the state and default behaviour that game objects share: placement, size, flags, parent
 * and child links, sounds and picking. Positions are in world space, so moving or turning a parent
 * has to move its children too, and Translate, Rotate and Transform pass the change down the tree.
 * Requests to the rest of the engine go over the message bus: the caller fills a message,
 * broadcasts it and reads the answer from the same message. Life runs from Clone, which calls Init
 * last, to Kill, which announces the death, unsubscribes and then lets OnDestroy take the tree
 * apart.
 */
#include "objects/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/Geometry.h"
#include "engine/MessageBus.h"
#include "engine/SoundEntry.h"
#include "engine/TweakBar.h"

namespace {

// The degrees-per-radian factor of the angle computations, in single precision.
constexpr float kRadiansToDegrees = 57.2957763671875f;
// How far the editor's mouse ray reaches from the camera.
constexpr float kPickRayLength = 1e10f;
// The slack around an object's box in a click pick.
constexpr float kPickMargin = 1.0f;

// acos of a dot product that rounding may have pushed just past +-1.
float ClampedAcos(float value) { return std::acos(std::clamp(value, -1.0f, 1.0f)); }

}  // namespace

Object::Object(GameEngine& engine) : m_engine(&engine) {}

Object::~Object() = default;

void Object::Init() {}
void Object::Start() {}
void Object::Update(float) {}
void Object::EditorUpdate() {}
void Object::Reset() {}
void Object::HandleMessage(Message&) {}
void Object::Draw(Graphics&) {}
void Object::DebugDraw(Graphics&) {}
void Object::EditorDraw(Graphics&) {}
void Object::CopyTo(Object*) {}

// Builds a copy of this object and its whole subtree, or returns null when no object of the type
// was created. The fields are written directly and not through Translate or Rotate, as each child
// clone takes its own world placement.
Object* Object::Clone() {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = m_type;
    Broadcast(create);
    Object* clone = create.object;
    if (clone == nullptr) return nullptr;

    clone->m_position = m_position;
    clone->m_up = m_up;
    clone->m_direction = m_direction;
    clone->m_scale = m_scale;
    clone->m_angle = m_angle;
    clone->m_cameraOffset = m_cameraOffset;
    clone->m_color = m_color;
    // A copy is a new life: a clone of an object that is already dying would
    // otherwise be skipped by every loop and never reaped, as it never dies.
    clone->m_flags = m_flags & ~ObjectFlags::Dead;
    clone->m_bounds = m_bounds;

    // Index walk: a child's Clone must not disturb this list, but stay safe if
    // a kind's Init mounts something on the object being copied.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Object* childClone = m_children[i]->Clone();
        if (childClone != nullptr) clone->AddChild(childClone);
    }
    // CopyTo comes after the children and before Init, so a kind's copy can rely on the cloned
    // children and its Init finds the copied settings in place.
    CopyTo(clone);
    clone->Init();
    return clone;
}

// Leaves the parent's list first, so the parent keeps no pointer to a dead object, then ends the
// children.
void Object::OnDestroy() {
    if (m_parent != nullptr) m_parent->RemoveChild(this);
    KillChildren();
}

// The Dead flag goes up before anything else, so a second Kill from a handler or a child returns
// at once. Unsubscribing before OnDestroy keeps this object from handling messages sent during its
// own teardown.
void Object::Kill() {
    if (IsDead()) return;
    SetFlag(ObjectFlags::Dead, true);
    // Stored references read null already while the kill is announced.
    m_referenceSlot.Release();
    auto killed = MakeMessage<MsgObjectKilled>();
    killed.object = this;
    Broadcast(killed);
    Unsubscribe();
    OnDestroy();
}

void Object::SetVisible(bool visible) { SetFlag(ObjectFlags::Visible, visible); }
void Object::SetActive(bool active) { SetFlag(ObjectFlags::Active, active); }
void Object::SetStatic(bool isStatic) { m_static = isStatic; }

// Each child runs its own override, so a Model below this object is hidden or shown as well.
void Object::SetDisabled(bool disabled) {
    m_disabled = disabled;
    for (Object* child : m_children) child->SetDisabled(disabled);
}

void Object::SetFrozen(bool frozen) { SetFlag(ObjectFlags::Frozen, frozen); }
void Object::SetCulled(bool culled) { SetFlag(ObjectFlags::Culled, culled); }
void Object::SetShadowCaster(bool caster) { SetFlag(ObjectFlags::ShadowCaster, caster); }

// Turned into a step so that the children come along: going from (2, 0) to (5, 1) translates
// everything by (3, 1).
void Object::SetPosition(float x, float y, float z, float) {
    Translate(x - m_position.x, y - m_position.y, z - m_position.z);
}

void Object::Translate(float dx, float dy, float dz) {
    m_position.x += dx;
    m_position.y += dy;
    m_position.z += dz;
    for (Object* child : m_children) child->Translate(dx, dy, dz);
}

// Swings a child about this object's position. The matrix works about the origin, so the child is
// shifted there, moved and shifted back. With this object at (10, 0) and the child at (12, 0), a
// turn of 90 degrees takes the offset (2, 0) to (0, 2) and the child to (10, 2). Using Translate
// brings the grandchildren along.
void Object::CarryChild(Object* child, const Matrix4& matrix) {
    child->Translate(-m_position.x, -m_position.y, -m_position.z);
    Vector4 p = child->m_position;
    Vector4 moved = matrix * p;
    child->Translate(moved.x - p.x, moved.y - p.y, moved.z - p.z);
    child->Translate(m_position.x, m_position.y, m_position.z);
}

void Object::Rotate(float degrees) {
    Matrix4 rotation = Matrix4::TurnAboutZ(degrees);
    m_up = rotation * m_up;
    m_direction = rotation * m_direction;
    // The angle is summed without wrapping, so 350 plus 20 is kept as 370 until UpdateAngleFromUp
    // runs.
    m_angle += degrees;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Object* child = m_children[i];
        // The child first turns in place with its own subtree, then is carried around this object;
        // both are needed for the group to turn as one body.
        child->Rotate(degrees);
        CarryChild(child, rotation);
    }
}

// Works like Rotate for a general matrix, but leaves m_angle as it is because there is no degree
// count to add.
void Object::Transform(const Matrix4& matrix) {
    m_up = matrix * m_up;
    m_direction = matrix * m_direction;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Object* child = m_children[i];
        child->Transform(matrix);
        CarryChild(child, matrix);
    }
}

// Turns the object so that its up vector, not m_direction, points along the given one, which must
// have unit length for the dot product to be a cosine. Turns below about 2.6 degrees fall inside
// the tolerance and are skipped.
void Object::SetDirection(float x, float y, float z, float) {
    float d = m_up.x * x + m_up.y * y + m_up.z * z;
    if (d >= 0.999f && d <= 1.001f) return;
    float degrees = ClampedAcos(d) * kRadiansToDegrees;
    // The arc cosine has no sign, so the cross product supplies it: from up (0, 1) to (1, 0) it is
    // -1, which gives a turn of -90 degrees. UpdateAngleFromUp then stores that as 270.
    if (m_up.x * y - m_up.y * x < 0.0f) degrees = -degrees;
    Rotate(degrees);
    UpdateAngleFromUp();
}

void Object::SetSize(float x, float y, float z) { Grow(x - m_scale.x, y - m_scale.y, z - m_scale.z); }

void Object::Grow(float dx, float dy, float dz) {
    m_scale.x += dx;
    m_scale.y += dy;
    m_scale.z += dz;
}

void Object::SetColor(float r, float g, float b, float a) { m_color = Vector4(r, g, b, a); }

float Object::GetHeight() { return 2.0f * m_scale.y; }
float Object::GetWidth() { return 2.0f * m_scale.x; }
float Object::GetDepth() { return 2.0f * m_scale.z; }
Vector3 Object::GetBounds() { return m_bounds.Xyz(); }
void Object::ComputeBounds() { m_bounds = Vector4(m_scale.x, m_scale.y, m_scale.z, 0.0f); }
void Object::SetHeight(float height) { m_scale.y = height / 2.0f; }
void Object::SetWidth(float width) { m_scale.x = width / 2.0f; }
void Object::SetDepth(float depth) { m_scale.z = depth / 2.0f; }

// An object that is not in the list is left alone, so its link to another parent survives. The
// removed child stays alive.
void Object::RemoveChild(Object* child) {
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) return;
    m_children.erase(found);
    child->SetParent(nullptr);
}

// Does not look for an earlier parent. Detach the child first if it has one, or both lists will
// hold it.
void Object::AddChild(Object* child) {
    m_children.push_back(child);
    child->SetParent(this);
}

void Object::SetParent(Object* parent) {
    m_parent = parent;
    m_hasParent = parent != nullptr;
}

void Object::Detach() {
    if (m_parent != nullptr) m_parent->RemoveChild(this);
}

std::vector<Object*>& Object::GetChildren() { return m_children; }

void Object::KillChildren() {
    while (!m_children.empty()) {
        Object* child = m_children.front();
        // Removing the child before killing it shortens the list on every pass, so the loop ends
        // even when the child is already dead and Kill does nothing.
        RemoveChild(child);
        child->Kill();
    }
}

// Compares upright boxes and ignores the object's angle. For an object 4 wide at x = 10 and a half
// width of 1, x hits from 7 to 13. The type query is sent last, only for objects that overlap.
bool Object::HitTest(float x, float y, float, float halfWidth, float halfHeight) {
    if (!HasFlag(ObjectFlags::Pickable) || m_disabled) return false;
    if (std::fabs(x - m_position.x) > halfWidth + GetWidth() / 2.0f) return false;
    if (std::fabs(y - m_position.y) > halfHeight + GetHeight() / 2.0f) return false;
    auto selectable = MakeMessage<MsgIsTypeSelectable>();
    selectable.type = m_type;
    Broadcast(selectable);
    return selectable.selectable != 0;
}

// Unlike HitTest this respects the angle: the cursor ray is cut with the plane through the
// object's position, and the hit point is tested against the turned box. Use t only when the
// result is not null.
Object* Object::RayPick(float& t) {
    if (!HasFlag(ObjectFlags::Pickable)) return nullptr;
    Vector3 point;
    if (!PickOnPlane(point, t, m_position.x, m_position.y, m_position.z, 0.0f, 0.0f, -1.0f)) return nullptr;
    if (!PointInOrientedBox(Vector4(point, 0.0f), kPickMargin, m_position, GetWidth() / 2.0f, GetHeight() / 2.0f,
                            m_angle)) {
        return nullptr;
    }
    return this;
}

void Object::SetPersistent() {
    m_persistent = true;
    for (Object* child : m_children) child->SetPersistent();
}

void Object::ClearPersistent() {
    m_persistent = false;
    for (Object* child : m_children) child->ClearPersistent();
}

bool Object::HasParent() { return m_parent != nullptr; }

void Object::ForwardMessage(void* listener, Message& message) {
    // Subscribe registers this as an Object pointer, so the cast back must name Object and not a
    // derived kind.
    static_cast<Object*>(listener)->HandleMessage(message);
}

SoundEntry* Object::FindLoadedSound(const char* name) const {
    if (name == nullptr) return nullptr;
    auto query = MakeMessage<MsgGetSound>();
    query.name = name;
    Broadcast(query);
    return query.sound;
}

void Object::AddSound(const char* name) {
    if (name == nullptr || m_sounds.count(name) != 0) return;
    // Only loaded sounds join the map, so every entry in it can be played.
    SoundEntry* entry = FindLoadedSound(name);
    if (entry != nullptr) m_sounds.emplace(name, entry);
}

// Looks the name up afresh and does not need AddSound first. PauseSounds, however, reaches only
// the sounds that AddSound put in the map.
void Object::PlaySound(const char* name) {
    SoundEntry* entry = FindLoadedSound(name);
    if (entry != nullptr) entry->Play(false);
}

void Object::StopSound(const char* name, bool fade) {
    SoundEntry* entry = FindLoadedSound(name);
    if (entry == nullptr) return;
    if (fade) {
        entry->StopWithFade();
    } else {
        entry->Stop();
    }
}

void Object::LoopSound(const char* name) {
    SoundEntry* entry = FindLoadedSound(name);
    if (entry != nullptr) entry->SetLoop(true);
}

void Object::SetCannonShotFade(float factor) {
    SoundEntry* entry = FindLoadedSound("VultureCannonShot");
    if (entry != nullptr) entry->m_gain = factor;
}

void Object::PauseSounds() {
    for (auto& [name, entry] : m_sounds) {
        if (entry != nullptr) entry->SetPaused(true);
    }
}

void Object::AddTweakFloat(const char* path, float* variable) {
    auto add = MakeMessage<MsgAddTweakVar>();
    add.variable = variable;
    add.path = path;
    add.mode[0] = 'w';
    add.type = TweakBar::kFloat;
    Broadcast(add);
}

bool Object::IsEditorOn() {
    auto query = MakeMessage<MsgGetEditorMode>();
    Broadcast(query);
    return query.value != 0;
}

// Derives the angle from the up vector, counted from straight up and growing towards negative x:
// up (-1, 0) gives 90 and (1, 0) gives 270. Close to vertical it snaps to exactly 0 or 180, which
// removes rounding noise.
void Object::UpdateAngleFromUp() {
    float absY = std::fabs(m_up.y);
    if (absY >= 0.9999f && absY <= 1.0001f) {
        m_angle = m_up.y > 0.0f ? 0.0f : 180.0f;
        return;
    }
    m_angle = ClampedAcos(m_up.y) * kRadiansToDegrees;
    // The arc cosine covers only 0 to 180, so the sign of x tells the two sides apart.
    if (m_up.x > 0.0f) m_angle = 360.0f - m_angle;
}

// Casts a long segment from the camera along the cursor's vector and cuts it with the given plane.
// The answer is false when they do not meet.
bool Object::PickOnPlane(Vector3& point, float& t, float planeX, float planeY, float planeZ, float normalX,
                         float normalY, float normalZ) {
    auto cursor = MakeMessage<MsgGetCursor>();
    Broadcast(cursor);
    auto camera = MakeMessage<MsgGetCameraPosition>();
    Broadcast(camera);
    Vector3 start(camera.x, camera.y, camera.z);
    Vector3 end(camera.x + kPickRayLength * cursor.x, camera.y + kPickRayLength * cursor.y,
                camera.z + kPickRayLength * cursor.z);
    return IntersectSegmentPlane(t, point, start, end, Vector3(planeX, planeY, planeZ),
                                 Vector3(normalX, normalY, normalZ));
}

void Object::Subscribe() { EngineBus(*m_engine).Subscribe(this, &Object::ForwardMessage); }

void Object::Unsubscribe() { EngineBus(*m_engine).Unsubscribe(this); }

void Object::Broadcast(Message& message) const { EngineBus(*m_engine).Broadcast(message); }
