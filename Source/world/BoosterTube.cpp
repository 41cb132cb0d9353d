/*
 * Lays out a tube along a curve, lets the pelican in at its mouth and manages objects placed
 * inside it. MakeMember supplies the pieces for both kinds of layout: the start piece and tiles
 * for the tube itself, or pending objects for a stretch of it. Pending objects stay in their list
 * until they are either committed, which frees them from the tube, or discarded, which kills them.
 * Update keeps the entry line on the start piece and sends a touching pelican into the tube, while
 * SetLane shifts the curve itself.
 */
#include "world/BoosterTube.h"

#include <algorithm>

#include "characters/Pelican.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "rendering/Graphics.h"
#include "rendering/MeshRenderable.h"
#include "world/ZepaBall.h"

namespace {

const Vector4 kTubeColour(0.0f, 0.0f, 1.0f, 1.0f);

// The segment moved sideways by the offset, as the lanes run beside it.
BezierSegment Beside(const BezierSegment& segment, float offset) {
    Vector3 points[4];
    // Each control point moves along the side vector of the tangent near it, sampled at 0,
    // 0.33333, 0.66666 and 0.99999, so a bent segment keeps its bend.
    for (int k = 0; k < 4; ++k) {
        const Vector3 t = segment.TangentAt(static_cast<float>(k) * 0.33333f);
        points[k] = segment.m_controlPoints[k] + Pelican::Side(t) * offset;
    }
    return BezierSegment(points[0], points[1], points[2], points[3]);
}

void MarkInTube(Object* object) {
    if (auto* ball = dynamic_cast<ZepaBall*>(object)) ball->m_inBoosterTube = true;
}

}  // namespace

BoosterTube::BoosterTube(GameEngine& engine) : CurveCollection(engine) {
    m_type = ObjectType::BoosterTube;
    m_name = "BoosterTube";
    SetFlag(ObjectFlags::Solid, false);
    SetFlag(ObjectFlags::Sensor, true);
}

void BoosterTube::Init() {
    ComputeBoundingRadius();
    QueryPlayer();
    SetStatic(true);
    RemoveGravity();
    SetNoCollide(true);
    SetNoCollide(false);
}

void BoosterTube::Start() {
    CurveCollection::Start();
    if (Object* start = m_startPiece.Get()) {
        auto* model = dynamic_cast<Model*>(start);
        MeshRenderable* mesh = model != nullptr ? model->GetMeshRenderable() : nullptr;
        if (mesh != nullptr && !mesh->m_clips.empty()) {
            // The start piece's first clip is set back to its beginning, so it plays in full from
            // the start of the level.
            mesh->PlayAnimationIndex(0, 0.0f);
            mesh->m_time = 0.0f;
            mesh->m_finished = false;
        }
    }
}

LineShape* BoosterTube::EntryLine() const {
    // The entry line is found by its index: it is the second shape, after the curve. With fewer
    // shapes or another kind at that index the result is null, which Update allows for.
    return m_shapes.size() >= 2 ? dynamic_cast<LineShape*>(m_shapes[1]) : nullptr;
}

void BoosterTube::Update(float dt) {
    Interactable::Update(dt);
    if (m_inSensorContact) {
        // Only the pelican in play rides, and only when its own shapes touch
        // the mouth.
        auto* pelican = dynamic_cast<Pelican*>(GetPlayer());
        bool touched = false;
        if (pelican != nullptr) {
            for (Shape* shape : m_sensorContacts) touched = touched || Character::IsPlayerContact(pelican, shape);
        }
        if (touched) pelican->EnterBoosterTube(this);
    }
    // A tube with no segment has no start piece and so no mouth.
    Object* start = m_startPiece.Get();
    LineShape* line = EntryLine();
    if (start == nullptr || line == nullptr) return;
    const Vector3 at = start->m_position.Xyz();
    const Vector3 up = start->m_up.Xyz();
    // The line follows the start piece each frame. Its half length of 650 is half the 1300 height
    // MakeMember gives that piece, so it spans the whole mouth.
    line->SetEndPoints(at + up * kEntryHalfLength, at - up * kEntryHalfLength);
    line->Recompute();
}

void BoosterTube::BuildShapes() {
    CurveCollection::BuildShapes();
    // The line has to be added after the base's shapes, because EntryLine looks for it at index 1.
    AddShape(ShapeKind::Line);
}

Object* BoosterTube::MakeMember(Object* member, bool first) {
    if (member == nullptr) return nullptr;
    if (m_inRange) {
        // The template is the first object of the range wherever it starts.
        Object* made = !m_rangeTemplateTaken ? member : member->Clone();
        m_rangeTemplateTaken = true;
        if (made != nullptr) {
            MarkInTube(made);
            m_pendingObjects.push_back(made);
        }
        return made;
    }
    if (first) {
        if (auto* model = dynamic_cast<Model*>(member)) model->SetMesh("BoosterTubeStart");
        member->SetFlag(ObjectFlags::PathAligned, true);
        member->SetHeight(1300.0f);
        // The other two scales take the y value that follows from the new height, which makes the
        // scale uniform; the bounds are computed after that.
        member->m_scale.x = member->m_scale.y;
        member->m_scale.z = member->m_scale.y;
        member->SetDirection(0.0f, 0.0f, 1.0f, 0.0f);
        member->ComputeBounds();
        m_startPiece = member;
        return member;
    }
    Object* tile = member->Clone();
    // The clone is made from the member that became the start piece, so its mesh has to be changed
    // to the tile's.
    if (auto* model = dynamic_cast<Model*>(tile)) model->SetMesh("BoosterTubeTile");
    return tile;
}

void BoosterTube::LayOutMembers(Object* member, float separation) {
    CurveCollection::LayOutMembers(member, separation);
    Object* start = m_startPiece.Get();
    if (start == nullptr) return;
    for (Object* child : GetChildren()) {
        if (child == nullptr || child == start) continue;
        auto* model = dynamic_cast<Model*>(child);
        const MeshRenderable* mesh = model != nullptr ? model->GetMeshRenderable() : nullptr;
        // The art name picks out the tube's own tiles, so other objects among the children keep
        // their depth.
        if (mesh == nullptr || mesh->GetArtName() != "BoosterTubeTile") continue;
        child->SetPosition(child->m_position.x, child->m_position.y, start->m_position.z + m_startRingZOffset, 0.0f);
    }
}

void BoosterTube::LayOutMembersInRange(Object* member, float separation, uint32_t segmentA, uint32_t segmentB,
                                       float parameterA, float parameterB) {
    if (member == nullptr) return;
    // MakeMember sets this flag when it uses the template, so if it is still false after the
    // layout nothing was placed.
    m_rangeTemplateTaken = false;
    CurveCollection::LayOutMembersInRange(member, separation, segmentA, segmentB, parameterA, parameterB);
    // A stretch with no room for an object would leave the template loose.
    if (!m_rangeTemplateTaken) member->Kill();
    m_rangeTemplateTaken = false;
    for (Object* child : GetChildren()) MarkInTube(child);
}

void BoosterTube::CommitPendingObjects() {
    for (const ObjectPtr<Object>& pending : m_pendingObjects) {
        Object* object = pending.Get();
        if (object == nullptr) continue;
        // The object leaves the tube's children before its member flag and lock are cleared, and
        // from then on only the committed list refers to it here.
        if (object->m_parent == this) RemoveChild(object);
        // On its own the object is no locked member of a collection.
        object->SetFlag(ObjectFlags::CollectionMember, false);
        object->m_locked = false;
        m_committedObjects.emplace_back(object);
    }
    m_pendingObjects.clear();
}

void BoosterTube::DiscardPendingObjects() {
    for (const ObjectPtr<Object>& pending : m_pendingObjects) {
        Object* object = pending.Get();
        if (object == nullptr) continue;
        if (object->m_parent == this) RemoveChild(object);
        object->Kill();
    }
    m_pendingObjects.clear();
}

void BoosterTube::RemoveObject(Object* object) {
    const auto kept = std::find_if(m_committedObjects.begin(), m_committedObjects.end(),
                                   [object](const ObjectPtr<Object>& entry) { return entry.Get() == object; });
    // The null test matters even when an entry was found: a null argument matches a slot whose
    // object is gone.
    if (object == nullptr || kept == m_committedObjects.end()) return;
    m_committedObjects.erase(kept);
    if (object->m_parent == this) RemoveChild(object);
    object->Kill();
}

void BoosterTube::DebugDraw(Graphics& graphics) {
    DrawShapes(graphics);
    CurveShape* curve = GetCurve();
    if (curve == nullptr) return;
    const Vector4& c = kTubeColour;
    for (const BezierSegment& segment : curve->m_segments) {
        graphics.DrawBezierSegment(segment, c.x, c.y, c.z, c.w);
        graphics.DrawBezierSegment(Beside(segment, kLaneOffset), c.x, c.y, c.z, c.w);
        graphics.DrawBezierSegment(Beside(segment, -kLaneOffset), c.x, c.y, c.z, c.w);
    }
}

void BoosterTube::SetLane(float lane) {
    CurveShape* curve = GetCurve();
    if (curve == nullptr) return;
    // The old lane's shift is taken back before the new one is applied, so m_lane must keep its
    // old value through this loop. Going from 1 to -1 shifts the curve by -475 twice.
    for (BezierSegment& segment : curve->m_segments) segment = Beside(segment, -m_lane * kLaneOffset);
    m_lane = lane;
    for (BezierSegment& segment : curve->m_segments) segment = Beside(segment, m_lane * kLaneOffset);
}
