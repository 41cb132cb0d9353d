#include "world/BoosterTube.h"

#include "characters/Pelican.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "rendering/MeshRenderable.h"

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
    Interactable::Start();
    if (Object* start = m_startPiece.Get()) {
        auto* model = dynamic_cast<Model*>(start);
        MeshRenderable* mesh = model != nullptr ? model->GetMeshRenderable() : nullptr;
        if (mesh != nullptr && !mesh->m_clips.empty()) {
            mesh->PlayAnimationIndex(0, 0.0f);
            mesh->m_time = 0.0f;
            mesh->m_finished = false;
        }
    }
}

LineShape* BoosterTube::EntryLine() const {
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
    line->SetEndPoints(at + up * kEntryHalfLength, at - up * kEntryHalfLength);
    line->Recompute();
}

void BoosterTube::BuildShapes() {
    CurveCollection::BuildShapes();
    AddShape(ShapeKind::Line);
}

Object* BoosterTube::MakeMember(Object* member, bool first) {
    if (member == nullptr) return nullptr;
    if (m_inRange) {
        Object* made = first ? member : member->Clone();
        if (made != nullptr) m_pendingObjects.push_back(made);
        return made;
    }
    if (first) {
        if (auto* model = dynamic_cast<Model*>(member)) model->SetMesh("BoosterTubeStart");
        member->SetFlag(ObjectFlags::PathAligned, true);
        member->SetHeight(1300.0f);
        member->m_scale.x = member->m_scale.y;
        member->m_scale.z = member->m_scale.y;
        member->SetDirection(0.0f, 0.0f, 1.0f, 0.0f);
        member->ComputeBounds();
        m_startPiece = member;
        return member;
    }
    Object* tile = member->Clone();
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
        if (mesh == nullptr || mesh->GetArtName() != "BoosterTubeTile") continue;
        child->SetPosition(child->m_position.x, child->m_position.y, start->m_position.z + m_startRingZOffset, 0.0f);
    }
}

void BoosterTube::SetLane(float lane) {
    CurveShape* curve = GetCurve();
    if (curve == nullptr) return;
    auto shift = [](BezierSegment& segment, float offset) {
        Vector3 points[4];
        for (int k = 0; k < 4; ++k) {
            const Vector3 t = segment.TangentAt(static_cast<float>(k) * 0.33333f);
            points[k] = segment.m_controlPoints[k] + Pelican::Side(t) * offset;
        }
        segment.SetControlPoints(points[0], points[1], points[2], points[3]);
    };
    for (BezierSegment& segment : curve->m_segments) shift(segment, -m_lane * kLaneOffset);
    m_lane = lane;
    for (BezierSegment& segment : curve->m_segments) shift(segment, m_lane * kLaneOffset);
}
