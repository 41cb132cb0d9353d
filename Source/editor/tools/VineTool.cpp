/*
 * Creates a vine in two stages and keeps the rope settings in step. InitNewObject makes the vine
 * with a rope, disables it and starts the line gizmo; OnLineDrawDone then builds the rope along
 * the drawn line, and OnLineDrawClosed drops the attempt. ApplyValues writes stretch and link
 * length to the ropes of the live vines.
 */
#include "editor/tools/VineTool.h"

#include "editor/Gizmo.h"
#include "objects/ObjectType.h"
#include "physics/Rope.h"
#include "world/Vine.h"

VineTool::VineTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Art/Vines";
    m_objectType = ObjectType::Vine;
    m_shapeCommand = "Line";
    m_flags = ToolFlags::TurnDrag;
}

Vine* VineTool::GetVine() const { return dynamic_cast<Vine*>(CurrentObject()); }

void VineTool::BuildBars() {
    InteractableTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("VineBeg", "");
    parameters->AddInt("Stretch", &m_stretch, "w");
    parameters->SetMin("Stretch", 1);
    parameters->AddFloat("Length", &m_length, "w");
    parameters->SetMin("Length", 1);
}

void VineTool::ReadRope() {
    Vine* vine = GetVine();
    const Rope* rope = vine != nullptr ? vine->GetRope() : nullptr;
    if (rope == nullptr) return;
    m_stretch = rope->m_relaxation;
    m_length = rope->m_segmentLength;
}

void VineTool::InitNewObject() {
    InteractableTool::InitNewObject();
    Vine* vine = GetVine();
    if (vine == nullptr) return;
    // The rope has to exist before ReadRope, which leaves the fields as they were when it finds
    // none.
    vine->CreateRope();
    ApplyObjectGlobals(vine);
    ReadRope();
    // The vine waits, out of play, until its line is drawn.
    vine->SetDisabled(true);
    StartGizmo(GizmoType::Line, GizmoMode::Draw, nullptr);
}

void VineTool::OnLineDrawDone(GizmoStatus& status) {
    Vine* vine = GetVine();
    if (vine == nullptr) return;
    auto& line = static_cast<LineGizmoStatus&>(status);
    // Direction times length is the whole span from the first point: direction (0, -1) and length
    // 300 give a vine reaching 300 down. The pin comes after the build so that it applies to the
    // rope as drawn.
    vine->BuildSegments(line.direction * line.length, line.points[0]);
    vine->PinMass(0);
    vine->SetDisabled(false);
    ReleaseObject();
}

void VineTool::OnLineDrawClosed(GizmoStatus&) {
    // A cancelled line leaves no vine: the stop removes the one being placed.
    StopGizmos();
    Stop();
}

void VineTool::Select(Object* object) {
    InteractableTool::Select(object);
    ReadRope();
}

void VineTool::ApplyValues() {
    InteractableTool::ApplyValues();
    if (GetVine() == nullptr) return;
    for (Object* object : FetchObjects(ObjectType::Vine)) {
        auto* vine = dynamic_cast<Vine*>(object);
        if (vine == nullptr || vine->IsDead()) continue;
        // A vine that has no rope yet gets one here, so it takes the shared values too.
        Rope* rope = vine->GetRope() != nullptr ? vine->GetRope() : vine->CreateRope();
        if (rope == nullptr) continue;
        if (rope->m_relaxation != m_stretch) rope->SetRelaxation(m_stretch);
        rope->m_segmentLength = m_length;
    }
}
