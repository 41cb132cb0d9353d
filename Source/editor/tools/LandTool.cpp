/*
 * Edits a land's outline, depth and blend zones through gizmos, bars and the input flags. A blend
 * zone exists twice: as outline fractions with texture and amount in the renderable, and as world
 * points in the land. The fractions lead, and RebuildWorldZones derives the points from them. Two
 * buttons start the same range gizmo, and m_selectObjectsMode tells its callbacks whether the
 * stretch selects children or makes a zone. A finished range only asks for the edit gizmo through
 * m_restartEditGizmo; SelectedUpdate starts it.
 */
#include "editor/tools/LandTool.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/Gizmo.h"
#include "editor/InputFlags.h"
#include "engine/GameEngine.h"
#include "physics/PolygonShape.h"
#include "platform/BarLayer.h"
#include "platform/Fatal.h"
#include "rendering/ArtEntry.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/Graphics.h"
#include "world/Land.h"

using namespace InputFlags;

namespace {

constexpr const char* kDefaultBlend = "DefaultGroundBlend";
constexpr float kDefaultBlendAmount = 0.5f;
// Outline fraction per unit of mouse movement, for each end: a movement of 100 shifts both ends by
// 0.01, so the zone grows by 0.02 of the perimeter.
constexpr float kZoneResizeRate = 0.0001f;
// The start is held at or above the first limit and the end at or below the last, which keeps a
// resized zone's ends off the seam where fractions 0 and 1 meet.
constexpr float kZoneFirst = 0.001f;
constexpr float kZoneLast = 0.999f;
// Largest difference, in outline fraction, at which SelectZone still takes a world zone and a
// texture zone for the same one.
constexpr float kZoneMatch = 0.001f;
// A child counts for an edge whose normal is within about 45 degrees of its
// up vector.
constexpr float kFacingEdge = 0.7f;
constexpr float kZoneLineWidth = 5.0f;
const Vector4 kOutlineColour(0.0f, 0.0f, 1.0f, 1.0f);

// glGetError reports errors raised by any earlier GL call, not just the nearest one, so the line
// given is where the error was noticed. It also clears the flag it returns.
void CheckGlError(int line) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    char text[160];
    std::snprintf(text, sizeof text, "OpenGL error code 0x%x at line %i of %s. Game will now terminate.",
                  static_cast<unsigned>(error), line, "LandTool.cpp");
    FatalError(text, "OpengGL error");
}

bool IsOrigin(const Vector3& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

}  // namespace

LandTool::LandTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : CollectionPolygonTool(engine, cursor, input) {
    m_toolPath = "Geometry/Land";
    m_objectType = ObjectType::Land;
    m_renderKind = 3;
    m_flags = ToolFlags::Model | ToolFlags::Path | ToolFlags::DepthDrag | ToolFlags::TurnDrag | ToolFlags::ResizeDrag;
    m_addEntries.push_back({this, ObjectType::ArtProp});
}

Land* LandTool::GetLand() const { return dynamic_cast<Land*>(m_land.Get()); }

TweakBar* LandTool::BlendHud() const {
    return m_blendHudIndex >= 0 ? m_bars[static_cast<std::size_t>(m_blendHudIndex)].get() : nullptr;
}

// Walks to the zone at m_textureZone and gives null for -1 or a place past the end. The pointer is
// meant for use at once: the place is what the tool keeps, since the list can be rebuilt or
// sorted.
TextureBlendZone* LandTool::CurrentTextureZone() const {
    Land* land = GetLand();
    GeometryRenderable* geometry = land != nullptr ? land->GetGeometryRenderable() : nullptr;
    if (geometry == nullptr || m_textureZone < 0 || m_textureZone >= static_cast<int>(geometry->m_blendZones.size())) {
        return nullptr;
    }
    return &*std::next(geometry->m_blendZones.begin(), m_textureZone);
}

// ---- Bars ----------------------------------------------------------------------

void LandTool::BuildBars() {
    // The base call has to come first, because the bars at places 1 and 2 are used right after it.
    CollectionPolygonTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    TweakBar* buttons = m_bars[2].get();
    parameters->AddSeparator("LandBeg", "");
    parameters->AddFloat("Depth", &m_depth, "r");
    parameters->AddBool("DeathTrigger", &m_deathTriggersOn, "w");
    parameters->AddBool("Edge", &m_edgesOn, "w");
    buttons->AddSeparator("LandBeg", "");
    bars::AddButton(buttons->GetBar(), "SelectObjects", &LandTool::SelectObjects, this, "");
    bars::AddButton(buttons->GetBar(), "BlendTexture", &LandTool::BlendTexture, this, "");

    TweakBar* hud = AddBar("BlendHud");
    m_blendHudIndex = static_cast<int>(m_bars.size()) - 1;
    hud->SetSize(200, 125);
    hud->SetColor(0);
    // Puts the bar directly left of the parameters bar with their far edges level. With parameters
    // at (1000, 100) and 400 high, this 200 by 125 bar lands at (800, 375).
    hud->SetPosition(parameters->Position(0) - hud->Size(0),
                     parameters->Position(1) + parameters->Size(1) - hud->Size(1));
    hud->AddFloat("BlendAmount", &m_blendAmount, "w");
    hud->SetMin("BlendAmount", 0);
    hud->SetMax("BlendAmount", 1);
    hud->SetStep("BlendAmount", 0.001f);
    bars::AddVarRO(hud->GetBar(), "Texture", bars::kTypeStdString, &m_textureName, "");
    bars::AddButton(hud->GetBar(), "ChooseTexture", &LandTool::ChooseTexture, this, "");
    // Stays hidden until SelectZone shows it; DeselectZone hides it again.
    hud->SetVisible(false);
}

// ---- Objects -------------------------------------------------------------------

void LandTool::InitNewObject() {
    CollectionPolygonTool::InitNewObject();
    // The outline is drawn on the plane the land's front face stands on.
    if (m_drawingNew) {
        auto depth = MakeMessage<MsgSetCursorDepth>();
        depth.value = kNewCursorDepth;
        Broadcast(depth);
    }
    m_depth = kNewDepth;
    // GetLand reads m_land, so it must be set before the depth is passed on. If the current object
    // is not a land, GetLand gives null and only the tool's own depth changes.
    m_land = CurrentObject();
    if (Land* land = GetLand()) land->SetDepth(kNewDepth);
    ShowArtBar(false, 0);
}

void LandTool::Select(Object* object) {
    CollectionPolygonTool::Select(object);
    m_land = object;
    if (Land* land = GetLand()) m_depth = land->GetDepth();
}

void LandTool::AddMember(Object* object) {
    Land* land = GetLand();
    if (land == nullptr || object == nullptr) return;
    land->AddChild(object);
    HandOverObject(true, object);
}

void LandTool::Stop() {
    CollectionPolygonTool::Stop();
    // Zone editing survives the stop while a gizmo is still active after the base call; otherwise
    // it ends here, which also lifts the selection and right-click blocks.
    if (IsGizmoActive() || !m_zoneEditing) return;
    DeselectZone();
}

void LandTool::ForgetKilledObjects() {
    CollectionPolygonTool::ForgetKilledObjects();
    // Dead objects read as null through their ObjectPtr. Their entries are dropped even when the
    // land itself is still alive.
    std::erase_if(m_selectedObjects, [](const ObjectPtr<Object>& object) { return object.Get() == nullptr; });
    if (GetLand() != nullptr) return;
    if (m_zoneEditing) {
        // The texture choice is closed before the places are reset, so that the art bar does not
        // stay open for a zone that no longer exists.
        CloseTextureChoice();
        DeselectZone();
    }
    m_selectedZone = m_hoveredZone = m_textureZone = -1;
    m_selectObjectsMode = false;
}

void LandTool::ApplyValues() {
    CollectionPolygonTool::ApplyValues();
    // Only a land with a path moves.
    if (Land* land = GetLand(); land != nullptr && CurrentObject() == land) land->SetFrozen(m_pathType == 0);
}

void LandTool::LinkObject(Object* other) {
    if (other == nullptr || other->GetType() != ObjectType::Land || m_tweakCounter >= 0) return;
    AddToBasis("Geometry/LandSet", other, ObjectType::LandBasis);
}

void LandTool::OnArtChosen(ArtEntry* entry) {
    // The art bar serves two purposes. Outside zone editing the choice belongs to the base tool;
    // during it, the chosen folder name becomes the zone's texture and the text shown in the blend
    // bar.
    if (!m_zoneEditing) {
        CollectionPolygonTool::OnArtChosen(entry);
        return;
    }
    TextureBlendZone* zone = CurrentTextureZone();
    Land* land = GetLand();
    if (entry == nullptr || zone == nullptr || land == nullptr) return;
    zone->m_textureName = entry->folderName;
    m_textureName = entry->folderName;
    land->RefreshGeometry();
    ShowArtBar(false, 0);
    if (TweakBar* hud = BlendHud()) hud->SetVarVisible("ChooseTexture", true);
}

// ---- Depth ---------------------------------------------------------------------

void LandTool::TweakZKeyMouseMotion() {
    if (Land* land = GetLand()) land->SetDepth(land->GetDepth() + m_cursorDelta.y);
}

void LandTool::TweakXKeyMouseMotion() {
    if (Land* land = GetLand()) land->ChangeDepth(m_cursorDelta.y);
}

// ---- Outline editing -----------------------------------------------------------

void LandTool::RebuildWorldZones() {
    Land* land = GetLand();
    GeometryRenderable* geometry = land != nullptr ? land->GetGeometryRenderable() : nullptr;
    PolygonShape* polygon = land != nullptr ? land->GetPolygon() : nullptr;
    if (geometry == nullptr || polygon == nullptr || polygon->m_edges.empty()) return;
    // A zone's point is read back from its fraction of a perimeter measured
    // in floats, a hair off the point the file holds: a land only looked at
    // keeps the points it has.
    std::vector<float> from;
    // Flattens the outline and the zone fractions into one list to compare with the last call's:
    // three floats a point, two a zone, so four points and one zone give 14. Texture and amount
    // are left out, as they do not move a zone's ends.
    for (const Vector3& point : polygon->m_points) from.insert(from.end(), {point.x, point.y, point.z});
    for (const TextureBlendZone& zone : geometry->m_blendZones) {
        from.insert(from.end(), {zone.m_startBlendZone, zone.m_endBlendZone});
    }
    // Both tests must be made before the two members are overwritten. The members are stored even
    // when nothing is rebuilt, so a land just taken up becomes the base for later comparisons.
    const bool takenUp = m_zonesLand.Get() != land;
    const bool unchanged = from == m_zonesFrom;
    m_zonesLand = land;
    m_zonesFrom = std::move(from);
    if (takenUp || unchanged) return;
    land->m_blendZones.clear();
    for (const TextureBlendZone& zone : geometry->m_blendZones) {
        // The points are stored in start-to-end order, so the direction flag is always true here.
        // SelectZone handles the opposite flag by swapping the two ends.
        land->m_blendZones.push_back(
            {polygon->PointAtFraction(zone.m_startBlendZone), polygon->PointAtFraction(zone.m_endBlendZone), true});
    }
}

void LandTool::OnPolygonEditFrame(GizmoStatus& status) {
    Land* land = GetLand();
    if (m_pathEditing) {
        CollectionPolygonTool::OnPolygonEditFrame(status);
    } else if (land != nullptr) {
        PolygonShape* polygon = land->GetPolygon();
        GeometryRenderable* geometry = land->GetGeometryRenderable();
        // The terrain is rebuilt when the outline moved, not every frame.
        if (polygon != nullptr && (geometry == nullptr || geometry->m_points != polygon->m_points)) {
            land->RefreshGeometry();
        }
        if (polygon != nullptr) {
            // The scale holds half the outline's width and height, so an outline 400 wide gives
            // 200.
            land->m_scale.x = polygon->GetWidth() / 2.0f;
            land->m_scale.y = polygon->GetHeight() / 2.0f;
        }
    }
    RebuildWorldZones();
    // Kept for SelectedUpdate, where a mouse release that ends a vertex drag must not deselect the
    // zone.
    m_vertexHeld = static_cast<const PolygonGizmoStatus&>(status).vertexGrabbed;
}

void LandTool::StartRange() {
    if (Land* land = GetLand()) StartGizmo(GizmoType::Polygon, GizmoMode::Range, land->GetPolygon());
}

void LandTool::SelectObjects(void* clientData) {
    auto* tool = static_cast<LandTool*>(clientData);
    if (tool->GetLand() == nullptr) return;
    tool->StartRange();
    tool->m_bars[2]->SetVarVisible("SelectObjects", false);
    // Starts with an empty selection. The mode flag has to be set before range frames arrive,
    // since OnPolygonRangeFrame ignores them without it; EndRange clears it and shows the button
    // again.
    tool->m_selectedObjects.clear();
    tool->m_selectObjectsMode = true;
}

void LandTool::BlendTexture(void* clientData) {
    auto* tool = static_cast<LandTool*>(clientData);
    if (tool->GetLand() == nullptr) return;
    tool->StartRange();
    // Leaves m_selectObjectsMode alone: when it is false, EndRange takes the finished stretch as a
    // new blend zone.
    tool->m_bars[2]->SetVarVisible("BlendTexture", false);
}

void LandTool::ChooseTexture(void* clientData) {
    auto* tool = static_cast<LandTool*>(clientData);
    tool->ShowArtBar(true, 1);
    if (TweakBar* hud = tool->BlendHud()) hud->SetVarVisible("ChooseTexture", false);
    tool->m_choosingTexture = true;
}

// ---- Ranges --------------------------------------------------------------------

void LandTool::SelectAlongRange(const GizmoStatus& status) {
    const auto& range = static_cast<const PolygonGizmoStatus&>(status);
    Land* land = GetLand();
    PolygonShape* polygon = land != nullptr ? land->GetPolygon() : nullptr;
    if (!range.rangeStartPicked) {
        m_selectedObjects.clear();
        return;
    }
    if (polygon == nullptr || polygon->m_edges.empty()) return;
    // SignedDistance is called for its side effect: GetNearestEdge afterwards gives the edge
    // closest to that point. The start edge's index must therefore be taken before the second call
    // replaces it.
    polygon->SignedDistance(range.outlinePoint);
    const LineShape* nearStart = polygon->GetNearestEdge();
    const int startEdge = nearStart != nullptr ? polygon->EdgeIndex(*nearStart) : -1;
    polygon->SignedDistance(range.rangeEndPoint);
    const LineShape* nearEnd = polygon->GetNearestEdge();
    const int endEdge = nearEnd != nullptr ? polygon->EdgeIndex(*nearEnd) : -1;
    // An end point at exactly the origin is treated as not set. The selection then stays as it
    // was.
    if (IsOrigin(range.rangeEndPoint) || startEdge < 0 || endEdge < 0) return;
    const bool forward = range.rangeDirection;
    const int count = static_cast<int>(polygon->m_edges.size());
    for (Object* child : land->GetChildren()) {
        const int32_t type = child->GetType();
        if (!((type == ObjectType::Edge && m_edgesOn) || (type == ObjectType::DeathTrigger && m_deathTriggersOn))) {
            continue;
        }
        const Vector3 up = child->m_up.Xyz();
        const float w = child->GetWidth();
        // The tested point lies half the child's width to the side of its position, at right
        // angles to its up vector. With up (0, 1) and width 100 it is 50 further along x.
        const Vector3 test(child->m_position.x + up.y * w / 2.0f, child->m_position.y - up.x * w / 2.0f,
                           child->m_position.z);
        bool inside = false;
        int n = startEdge;
        // Walks from the start edge to the end edge in the picked direction. The visit count
        // limits the walk to one round, even if the end edge is never met.
        for (int visited = 0; visited < count && !inside; ++visited) {
            const LineShape& edge = polygon->m_edges[static_cast<std::size_t>(n)];
            if (edge.m_normal.Dot(up) > kFacingEdge) {
                const Vector3 ahead = forward ? edge.m_end : edge.m_begin;
                const Vector3 behind = forward ? edge.m_begin : edge.m_end;
                Vector3 from = behind;
                Vector3 to = ahead;
                // The first edge counts only from the picked start and the last only up to the
                // picked end. If both are the same edge, only the piece between the two points
                // counts; edges between count in full.
                if (n == startEdge) {
                    from = range.outlinePoint;
                    to = n == endEdge ? range.rangeEndPoint : ahead;
                } else if (n == endEdge) {
                    to = range.rangeEndPoint;
                }
                const Vector3 middle = (from + to) * 0.5f;
                const float length = (to - from).Length();
                // Measures along the edge only, so distance away from it does not matter. For a
                // stretch from x 100 to 300 the middle is 200 and the half length 100: a point at
                // 250 is inside, one at 320 is not.
                inside = std::fabs((test - middle).Dot(edge.m_direction)) < length / 2.0f;
            }
            // The end edge is tested before the walk stops, so it belongs to the stretch.
            if (n == endEdge) break;
            n = polygon->EdgeIndex(polygon->AdjacentEdge(edge, forward));
            if (n < 0) break;
        }
        const auto held = std::find_if(m_selectedObjects.begin(), m_selectedObjects.end(),
                                       [child](const ObjectPtr<Object>& entry) { return entry.Get() == child; });
        // Adding only when not held keeps the list free of duplicates, and a child the stretch no
        // longer covers is taken out.
        if (inside && held == m_selectedObjects.end()) m_selectedObjects.emplace_back(child);
        if (!inside && held != m_selectedObjects.end()) m_selectedObjects.erase(held);
    }
}

void LandTool::OnPolygonRangeFrame(GizmoStatus& status) {
    if (m_selectObjectsMode) SelectAlongRange(status);
}

// Common end for finished and closed ranges. Either way the button returns and the edit gizmo is
// requested; a closed range drops the selected objects or makes no zone.
void LandTool::EndRange(const GizmoStatus& status, bool done) {
    if (m_selectObjectsMode) {
        if (done) SelectAlongRange(status);
        if (!done) m_selectedObjects.clear();
        m_bars[2]->SetVarVisible("SelectObjects", true);
        m_selectObjectsMode = false;
        m_restartEditGizmo = true;
        return;
    }
    m_bars[2]->SetVarVisible("BlendTexture", true);
    m_restartEditGizmo = true;
    Land* land = GetLand();
    GeometryRenderable* geometry = land != nullptr ? land->GetGeometryRenderable() : nullptr;
    PolygonShape* polygon = land != nullptr ? land->GetPolygon() : nullptr;
    if (!done || geometry == nullptr || polygon == nullptr || polygon->m_edges.empty()) return;
    const auto& range = static_cast<const PolygonGizmoStatus&>(status);
    TextureBlendZone* zone = geometry->AddTextureBlendZone();
    if (zone == nullptr) return;
    m_textureName = kDefaultBlend;
    zone->m_textureName = kDefaultBlend;
    const float a = polygon->PerimeterFraction(range.outlinePoint);
    const float b = polygon->PerimeterFraction(range.rangeEndPoint);
    // A zone runs from start to end in the forward direction, so a stretch picked backwards has
    // its ends swapped. Picked backwards from 0.6 to 0.2, it is stored as 0.2 to 0.6.
    zone->m_startBlendZone = range.rangeDirection ? a : b;
    zone->m_endBlendZone = range.rangeDirection ? b : a;
    zone->m_blendAmount = kDefaultBlendAmount;
    // Sorting can change the zone's place, so the place is found again by comparing addresses with
    // the record that the sort returns.
    const TextureBlendZone* placed = geometry->SortTextureBlendZone(zone);
    int index = 0;
    m_textureZone = -1;
    for (const TextureBlendZone& each : geometry->m_blendZones) {
        if (&each == placed) m_textureZone = index;
        ++index;
    }
    land->RefreshGeometry();
    // Runs after the new fractions are set, because it is their change that makes it rebuild the
    // land's world points.
    RebuildWorldZones();
}

void LandTool::OnPolygonRangeDone(GizmoStatus& status) { EndRange(status, true); }
void LandTool::OnPolygonRangeClosed(GizmoStatus& status) { EndRange(status, false); }

// ---- Blend zones ---------------------------------------------------------------

void LandTool::SelectZone(int index) {
    Land* land = GetLand();
    PolygonShape* polygon = land != nullptr ? land->GetPolygon() : nullptr;
    GeometryRenderable* geometry = land != nullptr ? land->GetGeometryRenderable() : nullptr;
    if (polygon == nullptr || index < 0 || index >= static_cast<int>(land->m_blendZones.size())) return;
    m_selectedZone = index;
    const LandBlendZone& world = land->m_blendZones[static_cast<std::size_t>(index)];
    const float a = polygon->PerimeterFraction(world.begin);
    const float b = polygon->PerimeterFraction(world.end);
    const float start = world.clockWise ? a : b;
    const float end = world.clockWise ? b : a;
    // With no zone of the two fractions the current one stays.
    if (geometry != nullptr) {
        int place = 0;
        for (const TextureBlendZone& zone : geometry->m_blendZones) {
            if (std::fabs(zone.m_startBlendZone - start) <= kZoneMatch &&
                std::fabs(zone.m_endBlendZone - end) <= kZoneMatch) {
                m_textureZone = place;
                break;
            }
            ++place;
        }
    }
    if (const TextureBlendZone* zone = CurrentTextureZone()) {
        m_blendAmount = zone->m_blendAmount;
        m_textureName = zone->m_textureName;
    }
    if (TweakBar* hud = BlendHud()) hud->SetVisible(true);
    m_zoneEditing = true;
    // Both blocks last until DeselectZone lifts them, so zone editing has to be left through that
    // method.
    SetSelectionBlocked(true);
    SetRightClickBlocked(true);
}

void LandTool::DeselectZone() {
    m_selectedZone = -1;
    m_textureZone = -1;
    if (TweakBar* hud = BlendHud()) hud->SetVisible(false);
    m_zoneEditing = false;
    m_zoneChanged = false;
    SetSelectionBlocked(false);
    SetRightClickBlocked(false);
}

void LandTool::CloseTextureChoice() {
    // Does nothing when no choice is open, so callers need not check first.
    if (!m_choosingTexture) return;
    ShowArtBar(false, 0);
    m_choosingTexture = false;
    if (TweakBar* hud = BlendHud()) hud->SetVarVisible("ChooseTexture", true);
}

void LandTool::ResizeZone(float dy) {
    TextureBlendZone* zone = CurrentTextureZone();
    Land* land = GetLand();
    if (zone == nullptr || land == nullptr) return;
    const float change = dy * kZoneResizeRate;
    float length = zone->m_endBlendZone - zone->m_startBlendZone;
    // A zone across the outline's seam has its end below its start: 0.98 to 0.04 gives -0.94, and
    // adding 1 gives the true length of 0.06.
    if (length < 0.0f) length += 1.0f;
    // Each end moves by change, so the length alters by twice that. A zone from 0.40 to 0.42 with
    // a change of -0.02 would reach -0.02, so both ends go to 0.41.
    if (length + 2.0f * change < 0.0f) {
        // A zone shrunk past nothing would turn inside out and cover the
        // rest of the outline: it stops at its middle.
        float middle = zone->m_startBlendZone + length / 2.0f;
        // Brings a middle beyond the seam back into range: 0.98 plus 0.03 is 1.01 and becomes
        // 0.01.
        middle -= std::floor(middle);
        zone->m_startBlendZone = zone->m_endBlendZone = middle;
    } else {
        zone->m_startBlendZone -= change;
        zone->m_endBlendZone += change;
    }
    zone->m_startBlendZone = std::max(zone->m_startBlendZone, kZoneFirst);
    zone->m_endBlendZone = std::min(zone->m_endBlendZone, kZoneLast);
    // Tells SelectedUpdate that the next mouse release ends a resize and must not deselect the
    // zone.
    m_zoneChanged = true;
    land->RefreshGeometry();
    RebuildWorldZones();
}

void LandTool::TweakAltKeyMouseMotion() {
    if (m_zoneEditing) {
        ResizeZone(m_cursorDelta.y);
        return;
    }
    CollectionPolygonTool::TweakAltKeyMouseMotion();
}

// ---- The selected frame ----------------------------------------------------------

bool LandTool::SelectedUpdate() {
    CheckGlError(__LINE__);
    Land* land = GetLand();
    if (land == nullptr) return CollectionPolygonTool::SelectedUpdate();
    const int hovered = land->PickBlendZone();
    m_hoveredZone = hovered;
    if (hovered >= 0 && Held(LeftMouseReleased)) {
        SelectZone(hovered);
    } else if (m_selectedZone >= 0) {
        // The land's list may have become shorter since the zone was selected, so a place past its
        // end drops the selection.
        if (m_selectedZone >= static_cast<int>(land->m_blendZones.size())) {
            DeselectZone();
        } else {
            TextureBlendZone* zone = CurrentTextureZone();
            if (m_zoneEditing && zone != nullptr) zone->m_blendAmount = m_blendAmount;
            if (Held(DeleteKeyPressed)) {
                // Both records of the zone are removed, or the two lists would disagree. The
                // texture record was looked up beforehand, while m_textureZone was still set.
                land->RemoveBlendZone(m_selectedZone);
                GeometryRenderable* geometry = land->GetGeometryRenderable();
                if (geometry != nullptr && zone != nullptr) geometry->RemoveTextureBlendZone(zone);
                land->RefreshGeometry();
                CloseTextureChoice();
                DeselectZone();
                return false;
            }
            if ((*m_input & (LeftMouseReleased | RightMouseReleased)) != 0) {
                // With the art bar open, a release closes only the choice; the zone stays selected
                // until a later one.
                if (m_choosingTexture) {
                    CloseTextureChoice();
                    return false;
                }
                if (m_zoneChanged || m_vertexHeld) {
                    m_zoneChanged = false;
                } else {
                    DeselectZone();
                    return false;
                }
            }
        }
    }
    bool fired = false;
    CheckGlError(__LINE__);
    // Delete removes the selected children instead of reaching the base update, which is skipped
    // for this frame.
    if (!m_selectedObjects.empty() && Held(DeleteKeyPressed)) {
        for (const ObjectPtr<Object>& object : m_selectedObjects) {
            if (Object* live = object.Get()) live->Kill();
        }
        m_selectedObjects.clear();
    } else {
        fired = CollectionPolygonTool::SelectedUpdate();
    }
    CheckGlError(__LINE__);
    // Looked up again because the land may have gone during the update above.
    land = GetLand();
    // The request stays pending until a land is there and selected, then starts the gizmo once.
    if (land != nullptr && m_restartEditGizmo && m_selected) {
        StartGizmo(GizmoType::Polygon, GizmoMode::Edit, land->GetPolygon());
        m_restartEditGizmo = false;
    }
    if (land != nullptr) land->ExtendLevelBounds();
    CheckGlError(__LINE__);
    return fired;
}

// ---- Drawing -------------------------------------------------------------------

void LandTool::DrawZone(Graphics& graphics, int index, const Vector4& colour) {
    Land* land = GetLand();
    if (land == nullptr || index < 0 || index >= static_cast<int>(land->m_blendZones.size())) return;
    const LandBlendZone zone = land->m_blendZones[static_cast<std::size_t>(index)];
    const float depth = land->GetDepth();
    for (const Vector3& p : {zone.begin, zone.end}) {
        graphics.DrawLine(p.x, p.y, p.z, p.x, p.y, p.z - depth, kZoneLineWidth, colour.x, colour.y, colour.z, colour.w);
    }
    // The colour is a member of the land that is set for these two calls, then put back to the
    // outline colour rather than to its earlier value.
    land->m_pathColor = colour;
    land->DrawSurfacePath(graphics, zone.begin, zone.end, zone.clockWise, false);
    land->DrawSurfacePath(graphics, zone.begin, zone.end, zone.clockWise, true);
    land->m_pathColor = kOutlineColour;
}

void LandTool::Draw(Graphics& graphics) {
    // A hovered zone is drawn white, but not when it is also the selected one, which is drawn blue
    // below.
    if (m_hoveredZone >= 0 && m_hoveredZone != m_selectedZone) DrawZone(graphics, m_hoveredZone, Vector4(1, 1, 1, 1));
    if (m_selectedZone >= 0) DrawZone(graphics, m_selectedZone, Vector4(0, 0, 1, 1));
    for (const ObjectPtr<Object>& entry : m_selectedObjects) {
        Object* object = entry.Get();
        if (object == nullptr) continue;
        graphics.DrawCornerMarks(object->GetWidth() / 2.0f, object->GetHeight() / 2.0f, object->m_angle, 1.0f,
                                 object->m_position, 1.0f, 1.0f, 1.0f, 1.0f);
    }
}
