/*
 * Hangs a rope link by link, lays a model over the links and keeps both in step. BuildSegments is
 * the one place where links are made and counted, and Reset and CopyTo both go through it. A rope
 * of n links has n + 1 masses, so loops over masses run up to and including m_segmentCount, and
 * UpdateSegments pairs model i with masses i and i + 1. Mass returns null for an unbuilt rope or
 * an index out of range, and its callers check for that.
 */
#include "world/Vine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Matrix4.h"
#include "objects/ObjectType.h"
#include "physics/RigidBody.h"

namespace {

// The up vector that turns a segment model along its link.
Vector4 UpAlong(const Vector3& from, const Vector3& to) {
    // The link's direction is given a quarter turn in the xy plane: a link straight down, (0, -1,
    // 0), yields (-1, 0, 0). The model's width then runs along the link.
    const Vector3 link = to - from;
    // Two masses on the same spot give no direction to normalize, so plain up is used.
    if (link.LengthSquared() <= 0.0f) return Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    const Vector3 n = link.Normalized();
    return Vector4(n.y, -n.x, n.z, 0.0f);
}

}  // namespace

Vine::Vine(GameEngine& engine) : Interactable(engine) { m_type = ObjectType::Vine; }

Rope* Vine::CreateRope() {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Rope;
    Broadcast(create);
    m_rope = dynamic_cast<Rope*>(create.object);
    return m_rope.Get();
}

Rope* Vine::BuiltRope() const {
    Rope* rope = m_rope.Get();
    return rope != nullptr && rope->LinkCount() > 0 ? rope : nullptr;
}

RigidBody* Vine::Mass(int32_t index) const {
    Rope* rope = BuiltRope();
    // An index equal to the link count is still valid: three links have masses 0 to 3.
    if (rope == nullptr || index < 0 || index > static_cast<int32_t>(rope->LinkCount())) return nullptr;
    return rope->GetMass(static_cast<uint32_t>(index));
}

void Vine::Init() {
    Interactable::Init();
    if (Rope* rope = m_rope.Get()) rope->SetNoCollide(true);
}

void Vine::Start() {
    Interactable::Start();
    m_startUp = Vector4(m_hangDirection.y, -m_hangDirection.x, m_hangDirection.z, 0.0f);
    // This is the point Reset rebuilds from. Without a built rope the earlier value stays.
    if (RigidBody* top = Mass(0)) m_top = top->m_position.Xyz();
    m_angle = 0.0f;
}

void Vine::Update(float dt) {
    Interactable::Update(dt);
    UpdateSegments();
    UpdateBounds(true);
}

void Vine::Reset() {
    const float length = m_rope ? m_rope->m_segmentLength : 0.0f;
    // The full length is worked out before the call because BuildSegments sets m_segmentCount back
    // to zero. Eight links of 0.5 give a vector of length 4, which builds eight links again.
    BuildSegments(m_hangDirection * (length * static_cast<float>(m_segmentCount)), m_top);
    m_angle = 0.0f;
}

void Vine::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* vine = dynamic_cast<Vine*>(clone);
    Rope* rope = m_rope.Get();
    if (vine == nullptr || rope == nullptr) return;
    Rope* cloneRope = vine->CreateRope();
    if (cloneRope == nullptr) return;
    // The rope's settings go first, since BuildSegments reads the segment length to decide how
    // many links to make.
    cloneRope->SetRelaxation(rope->m_relaxation);
    cloneRope->m_segmentLength = rope->m_segmentLength;
    const RigidBody* top = Mass(0);
    // The clone hangs straight from where the top is now, whatever shape this vine has swung into.
    const Vector3 topPosition = top != nullptr ? top->m_position.Xyz() : m_top;
    vine->BuildSegments(m_hangDirection * (rope->m_segmentLength * static_cast<float>(m_segmentCount)), topPosition);
}

void Vine::OnDestroy() {
    Interactable::OnDestroy();
    ClearSegments(true);
}

void Vine::SetCulled(bool culled) {
    SetFlag(ObjectFlags::Culled, culled);
    if (Rope* rope = BuiltRope()) rope->SetCulled(culled);
}

void Vine::Translate(float dx, float dy, float dz) {
    Interactable::Translate(dx, dy, dz);
    if (Rope* rope = BuiltRope()) rope->Translate(dx, dy, dz);
    for (const ObjectPtr<Model>& segment : m_segments) {
        if (Model* model = segment.Get()) model->Translate(dx, dy, dz);
    }
}

void Vine::Rotate(float degrees) {
    Interactable::Rotate(degrees);
    Rope* rope = BuiltRope();
    if (rope == nullptr) return;
    const Matrix4 rotation = Matrix4::AxisAngle(Vector3(0.0f, 0.0f, 1.0f), degrees);
    const Vector3 centre = m_position.Xyz();
    for (int32_t i = 0; i <= m_segmentCount; ++i) {
        RigidBody* mass = Mass(i);
        if (mass == nullptr) continue;
        // Each mass turns about the vine's position, and w is passed through unchanged.
        const Vector3 turned = rotation.RotateVector(mass->m_position.Xyz() - centre) + centre;
        mass->SetPosition(turned.x, turned.y, turned.z, mass->m_position.w);
    }
    // The hang direction turns along with the masses, so a later Reset builds the vine at the new
    // angle.
    m_hangDirection = rotation.RotateVector(m_hangDirection);
    UpdateSegments();
    // The position was the pivot of the turn and must stay put. Recentring on the new box could
    // shift it, and repeated turns would then drift.
    UpdateBounds(false);
    m_angle = 0.0f;
}

void Vine::BuildSegments(const Vector3& vector, const Vector3& top) {
    // Old links and models go first so that the count starts from zero, while the rope object is
    // kept for the new links.
    ClearSegments(false);
    Rope* rope = m_rope.Get();
    const float length = vector.Length();
    // A segment length of 0 or less would never walk the length: no links.
    if (rope != nullptr && length > 0.0f && std::isfinite(length) && rope->m_segmentLength > 0.0f) {
        m_hangDirection = vector * (1.0f / length);
        float walked = 0.0f;
        // The walk stops at the first link that reaches the length, so the vine can overshoot by
        // less than one segment: length 1 with segments of 0.4 walks 0.4, 0.8, 1.2 and makes three
        // links. An infinite length would never be reached, hence the finite check above.
        do {
            if (!AddSegment(m_hangDirection, top)) break;
            ++m_segmentCount;
            walked += rope->m_segmentLength;
        } while (walked < length);
    }
    UpdateBounds(true);
    if (rope != nullptr) rope->SetNoCollide(true);
}

bool Vine::AddSegment(const Vector3& direction, const Vector3& top) {
    Rope* rope = m_rope.Get();
    const uint32_t before = rope->LinkCount();
    rope->AppendSegment(nullptr, direction.x, direction.y, direction.z, top.x, top.y, top.z);
    // The new link count is also the index of the newest mass: going from two links to three, the
    // new link joins masses 2 and 3.
    const uint32_t last = rope->LinkCount();
    // Only the masses the link brought are asked for.
    if (last != before + 1) return false;
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Model;
    Broadcast(create);
    auto* model = dynamic_cast<Model*>(create.object);
    // The link exists even without a model to draw it, so it still counts as made.
    if (model == nullptr) return true;
    model->SetMesh("FrogTongueMiddle");
    // The model is a third longer than its link, so neighbours overlap and hide the joints: a
    // segment of 0.6 gets a model 0.8 wide and 0.2 high.
    model->SetWidth(rope->m_segmentLength * 4.0f / 3.0f);
    model->SetHeight(rope->m_segmentLength / 3.0f);
    const RigidBody* from = rope->GetMass(last - 1);
    const RigidBody* to = rope->GetMass(last);
    if (from != nullptr && to != nullptr) {
        const Vector3 start = from->m_position.Xyz();
        const Vector3 end = to->m_position.Xyz();
        const Vector3 middle = (start + end) * 0.5f;
        model->SetPosition(middle.x, middle.y, middle.z, 0.0f);
        const Vector4 up = UpAlong(start, end);
        model->SetDirection(up.x, up.y, up.z, up.w);
    }
    m_segments.push_back(model);
    return true;
}

void Vine::UpdateSegments() {
    if (BuiltRope() == nullptr) return;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        Model* model = m_segments[i].Get();
        RigidBody* from = Mass(static_cast<int32_t>(i));
        RigidBody* to = Mass(static_cast<int32_t>(i) + 1);
        if (model == nullptr || from == nullptr || to == nullptr) continue;
        const Vector3 a = from->m_position.Xyz(), b = to->m_position.Xyz();
        const Vector3 middle = (a + b) * 0.5f;
        model->SetPosition(middle.x, middle.y, middle.z, 0.0f);
        const Vector4 up = UpAlong(b, a);
        model->SetDirection(up.x, up.y, up.z, up.w);
    }
}

void Vine::UpdateBounds(bool recentre) {
    if (BuiltRope() == nullptr) return;
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = -minX, maxY = -minX, lastZ = 0.0f;
    for (int32_t i = 0; i <= m_segmentCount; ++i) {
        const RigidBody* mass = Mass(i);
        if (mass == nullptr) continue;
        minX = std::min(minX, mass->m_position.x);
        maxX = std::max(maxX, mass->m_position.x);
        minY = std::min(minY, mass->m_position.y);
        maxY = std::max(maxY, mass->m_position.y);
        lastZ = mass->m_position.z;
    }
    // The limits are still crossed when no mass was found, and the old bounds and position are
    // kept.
    if (minX > maxX) return;
    Model* first = m_segments.empty() ? nullptr : m_segments.front().Get();
    const float segmentWidth = first != nullptr ? first->GetWidth() : 0.0f;
    const float segmentHeight = first != nullptr ? first->GetHeight() : 0.0f;
    // Half the span of the masses plus half a model on each axis: a straight vertical vine
    // spanning 3, with models 0.8 by 0.2, gets half extents of 0.4 and 1.6.
    m_bounds = Vector4(std::fabs(maxX - minX) / 2.0f + segmentWidth / 2.0f,
                       std::fabs(maxY - minY) / 2.0f + segmentHeight / 2.0f, m_bounds.z, m_bounds.w);
    if (recentre) m_position = Vector4((minX + maxX) / 2.0f, (minY + maxY) / 2.0f, lastZ, 0.0f);
}

void Vine::ClearSegments(bool killRope) {
    if (Rope* rope = m_rope.Get()) {
        if (killRope) {
            rope->Kill();
            m_rope.Reset();
        } else {
            // On a rebuild m_rope must go on pointing to the same rope, so it is not killed.
            rope->OnDestroy();
        }
    }
    for (const ObjectPtr<Model>& segment : m_segments) {
        if (Model* model = segment.Get()) model->Kill();
    }
    m_segments.clear();
    m_segmentCount = 0;
}

void Vine::PinMass(int32_t index) {
    RigidBody* mass = Mass(index);
    if (mass == nullptr) return;
    for (const VinePin& pin : m_pins) {
        // Pinning twice would save the zero set by the first pin, and unpinning could then not
        // bring the real value back.
        if (pin.massIndex == index) return;
    }
    m_pins.push_back(VinePin{mass->m_inverseMass, index});
    // A mass with an inverse mass of zero is infinitely heavy to the solver, so forces do not move
    // it.
    mass->m_inverseMass = 0.0f;
}

void Vine::UnpinMass(int32_t index) {
    auto pin = std::find_if(m_pins.begin(), m_pins.end(), [index](const VinePin& p) { return p.massIndex == index; });
    if (pin == m_pins.end()) return;
    // The pin is dropped even when its mass no longer exists.
    if (RigidBody* mass = Mass(index)) mass->m_inverseMass = pin->savedInverseMass;
    m_pins.erase(pin);
}

Vector3 Vine::GetTopPosition() const {
    const RigidBody* top = Mass(0);
    return top != nullptr ? top->m_position.Xyz() : m_top;
}
