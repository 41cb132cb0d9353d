/*
 * Edits one tube, held in m_tube, and runs one of two modes along a stretch of its curve: tiling
 * or deleting. A button calls StartRange, which starts the range gizmo and sets the mode.
 * OnCurveRangeFrame then refreshes the preview, which is the tube's pending objects when tiling
 * and m_deleteList when deleting, and OnCurveRangeDone commits or removes them. OnCurveRangeClosed
 * and Stop end a mode without committing and put the lane back to 0.
 */
#include "editor/tools/BoosterTubeTool.h"

#include <algorithm>

#include "editor/Gizmo.h"
#include "engine/GameEngine.h"
#include "logic/LogicItem.h"
#include "logic/TubeLaneEffect.h"
#include "physics/CurveShape.h"
#include "platform/BarLayer.h"
#include "rendering/Graphics.h"
#include "world/BoosterTube.h"

namespace {

constexpr float kSampleStep = 0.01f;

// A place on the curve: the segment, then the parameter.
bool Before(const CurveRangePoint& a, const CurveRangePoint& b) {
    // Segments are compared first: segment 1 at 0.9 comes before segment 2 at 0.1. Equal places
    // are not before each other.
    return a.segment < b.segment || (a.segment == b.segment && a.parameter < b.parameter);
}

}  // namespace

BoosterTubeTool::BoosterTubeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : CollectionCurveTool(engine, cursor, input) {
    m_toolPath = "Toys/BoosterTube";
    m_objectType = ObjectType::BoosterTube;
    m_memberType = ObjectType::Model;
    m_liveRebuild = true;
    m_flags = 0;
    m_extraItemKinds.push_back(LogicItemType::TubeLaneEffect);
}

BoosterTube* BoosterTubeTool::GetTube() const { return dynamic_cast<BoosterTube*>(m_tube.Get()); }

void BoosterTubeTool::BuildBars() {
    CollectionCurveTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    TweakBar* buttons = m_bars[2].get();
    parameters->AddSeparator("TubeBeg", "");
    parameters->AddFloat("START_RING_Z", &m_startRingZ, "w");
    buttons->AddSeparator("TubeBeg", "");
    bars::AddButton(buttons->GetBar(), "TileZepaball", &BoosterTubeTool::TileZepaball, this, "");
    bars::AddButton(buttons->GetBar(), "TileDeathTriggerButton", &BoosterTubeTool::TileDeathTriggerButton, this, "");
    bars::AddButton(buttons->GetBar(), "DeleteObjects", &BoosterTubeTool::DeleteObjects, this, "");
}

void BoosterTubeTool::InitNewObject() {
    CollectionCurveTool::InitNewObject();
    m_tube = CurrentObject();
    m_separation = kTubeSeparation;
    if (BoosterTube* tube = GetTube()) {
        // The globals are applied first, so the depth read back next is the one the new tube
        // really has.
        ApplyObjectGlobals(tube);
        m_startRingZ = tube->m_startRingZOffset;
    }
}

void BoosterTubeTool::Select(Object* object) {
    CollectionCurveTool::Select(object);
    m_tube = object;
    m_separation = kTubeSeparation;
    // ApplyValues writes the tool's depth to the live tubes, so it is loaded from the selected one
    // here; a stale value would otherwise overwrite theirs.
    if (BoosterTube* tube = GetTube()) m_startRingZ = tube->m_startRingZOffset;
}

void BoosterTubeTool::Stop() {
    CollectionCurveTool::Stop();
    // An active gizmo keeps the mode running, and without a mode there is no preview or lane to
    // reset.
    if (IsGizmoActive() || (!m_tiling && !m_deleting)) return;
    if (BoosterTube* tube = GetTube()) {
        tube->SetLane(0.0f);
        tube->DiscardPendingObjects();
    }
    m_tiling = false;
    m_deleting = false;
    m_deleteList.clear();
}

void BoosterTubeTool::ForgetKilledObjects() {
    CollectionCurveTool::ForgetKilledObjects();
    // Killed objects read as null through their ObjectPtr and are dropped even while the tube
    // itself lives on.
    std::erase_if(m_deleteList, [](const ObjectPtr<Object>& object) { return object.Get() == nullptr; });
    if (GetTube() != nullptr) return;
    m_tiling = false;
    m_deleting = false;
    m_deleteList.clear();
}

void BoosterTubeTool::ApplyValues() {
    CollectionCurveTool::ApplyValues();
    // Reset after the base call, so a separation changed there does not last.
    m_separation = kTubeSeparation;
    for (Object* object : FetchObjects(ObjectType::BoosterTube)) {
        auto* tube = dynamic_cast<BoosterTube*>(object);
        if (tube == nullptr || tube->IsDead()) continue;
        tube->m_separation = kTubeSeparation;
        tube->m_startRingZOffset = m_startRingZ;
    }
}

// ---- Lanes ---------------------------------------------------------------------

void BoosterTubeTool::RebuildLanes() {
    BoosterTube* tube = GetTube();
    if (tube == nullptr) return;
    // A tube without a lane effect has nothing to rebuild and is left alone.
    if (auto* lanes = dynamic_cast<TubeLaneEffect*>(tube->FindItem(LogicItemType::TubeLaneEffect))) {
        lanes->BuildLanes(tube->GetCurve());
    }
}

void BoosterTubeTool::OnCurveDrawDone(GizmoStatus& status) {
    // The base call comes first so that the lanes are built from the curve as it leaves it. The
    // same order holds in OnCurveEditFrame.
    CollectionCurveTool::OnCurveDrawDone(status);
    RebuildLanes();
}

void BoosterTubeTool::OnCurveEditFrame(GizmoStatus& status) {
    CollectionCurveTool::OnCurveEditFrame(status);
    RebuildLanes();
}

void BoosterTubeTool::StepLane(float step) {
    BoosterTube* tube = GetTube();
    if (tube == nullptr || (!m_tiling && !m_deleting)) return;
    const float lane = tube->m_lane + step;
    // A step past an outer lane is refused, neither clamped nor wrapped: from 0 one step up gives
    // 1, and the next, to 2, changes nothing.
    if (lane < -1.0f || lane > 1.0f) return;
    tube->SetLane(lane);
}

void BoosterTubeTool::TweakAltKeyMouseWheelUp() { StepLane(1.0f); }
void BoosterTubeTool::TweakAltKeyMouseWheelDown() { StepLane(-1.0f); }

// ---- Ranges --------------------------------------------------------------------

void BoosterTubeTool::StartRange(bool tiling, int32_t tileType) {
    BoosterTube* tube = GetTube();
    if (tube == nullptr) return;
    StartGizmo(GizmoType::Curve, GizmoMode::Range, tube->GetCurve());
    // Exactly one of the two flags is set, and only after the gizmo has started: should starting
    // it close an earlier range, OnCurveRangeClosed would clear them.
    m_tiling = tiling;
    m_deleting = !tiling;
    m_tileType = tileType;
}

void BoosterTubeTool::TileZepaball(void* clientData) {
    static_cast<BoosterTubeTool*>(clientData)->StartRange(true, ObjectType::ZepaBall);
}

void BoosterTubeTool::TileDeathTriggerButton(void* clientData) {
    static_cast<BoosterTubeTool*>(clientData)->StartRange(true, ObjectType::DeathBall);
}

void BoosterTubeTool::DeleteObjects(void* clientData) {
    auto* tool = static_cast<BoosterTubeTool*>(clientData);
    // Passing the current type back in keeps the last tiled type unchanged by a delete.
    tool->StartRange(false, tool->m_tileType);
}

void BoosterTubeTool::FindObjectsToDelete(const GizmoStatus& status) {
    // The list is built anew on each call, so objects drop out again when the stretch shrinks.
    m_deleteList.clear();
    BoosterTube* tube = GetTube();
    CurveShape* curve = tube != nullptr ? tube->GetCurve() : nullptr;
    if (curve == nullptr || curve->m_segments.empty()) return;
    const auto& range = static_cast<const BezierGizmoStatus&>(status);
    CurveRangePoint low = range.rangeStartOnCurve;
    CurveRangePoint high = range.rangeEndOnCurve;
    // The end may be picked before the start on the curve; swapping makes the loop run forwards
    // either way.
    if (Before(high, low)) std::swap(low, high);
    // Keeps the indices inside the curve: with 4 segments the last one visited is 3, whatever the
    // gizmo reports.
    const int last = std::min(high.segment, static_cast<int>(curve->m_segments.size()) - 1);
    for (int i = std::max(low.segment, 0); i <= last; ++i) {
        const BezierSegment& segment = curve->m_segments[static_cast<std::size_t>(i)];
        // 101 samples cover a segment from 0 to 1 with both ends. For a stretch from segment 1 at
        // 0.25 to segment 3 at 0.5, roughly the last three quarters of 1, the whole of 2 and the
        // first half of 3 are tested.
        for (int step = 0; step <= 100; ++step) {
            const float t = static_cast<float>(step) * kSampleStep;
            if ((i == low.segment && t < low.parameter) || (i == high.segment && t > high.parameter)) continue;
            const Vector3 p = segment.PointAt(t);
            for (const ObjectPtr<Object>& kept : tube->m_committedObjects) {
                Object* object = kept.Get();
                if (object == nullptr || (object->m_position.Xyz() - p).Length() >= kDeleteReach) continue;
                // Neighbouring samples often reach the same object; without this test it would be
                // listed, and later removed, more than once.
                const bool listed = std::any_of(m_deleteList.begin(), m_deleteList.end(),
                                                [object](const ObjectPtr<Object>& e) { return e.Get() == object; });
                if (!listed) m_deleteList.emplace_back(object);
            }
        }
    }
}

void BoosterTubeTool::OnCurveRangeFrame(GizmoStatus& status) {
    BoosterTube* tube = GetTube();
    if (tube == nullptr) return;
    const auto& range = static_cast<const BezierGizmoStatus&>(status);
    // Until the start is picked there is no stretch, so no preview may remain.
    if (!range.rangeStartPicked) {
        tube->DiscardPendingObjects();
        return;
    }
    if (m_tiling) {
        ObjectPtr<Object> tile = CreateThroughItsTool(m_tileType);
        // The previous frame's preview goes before the new one is laid out, or the tiles would
        // pile up. It goes even when no tile could be made.
        tube->DiscardPendingObjects();
        if (tile.Get() == nullptr) return;
        const CurveRangePoint& a = range.rangeStartOnCurve;
        const CurveRangePoint& b = range.rangeEndOnCurve;
        // Negative segments are raised to 0 before the cast, since -1 would become 4294967295 as a
        // uint32_t.
        tube->LayOutMembersInRange(tile.Get(), m_separation, static_cast<uint32_t>(std::max(a.segment, 0)),
                                   static_cast<uint32_t>(std::max(b.segment, 0)), a.parameter, b.parameter);
    } else if (m_deleting) {
        FindObjectsToDelete(status);
    }
}

void BoosterTubeTool::OnCurveRangeDone(GizmoStatus&) {
    BoosterTube* tube = GetTube();
    if (tube == nullptr) return;
    tube->SetLane(0.0f);
    if (m_tiling) {
        tube->CommitPendingObjects();
        m_tiling = false;
        return;
    }
    // Removes what the last range frame listed; the stretch is not searched again here.
    for (const ObjectPtr<Object>& object : m_deleteList) tube->RemoveObject(object.Get());
    m_deleteList.clear();
    m_deleting = false;
}

void BoosterTubeTool::OnCurveRangeClosed(GizmoStatus&) {
    BoosterTube* tube = GetTube();
    if (tube != nullptr) {
        tube->SetLane(0.0f);
        // A cancelled tiling leaves none of its preview objects behind.
        tube->DiscardPendingObjects();
    }
    m_tiling = false;
    m_deleting = false;
    m_deleteList.clear();
}

// ---- Drawing -------------------------------------------------------------------

void BoosterTubeTool::Draw(Graphics& graphics) {
    CollectionCurveTool::Draw(graphics);
    if (!m_deleting) return;
    for (const ObjectPtr<Object>& entry : m_deleteList) {
        Object* object = entry.Get();
        // An object can die after it was listed, so null entries are skipped.
        if (object == nullptr) continue;
        graphics.DrawCornerMarks(object->GetWidth() / 2.0f, object->GetHeight() / 2.0f, object->m_angle, 1.0f,
                                 object->m_position, 1.0f, 1.0f, 1.0f, 1.0f);
    }
}
