/*
 * Edits edges and prepares the set of art pieces that is laid along a picked range. GatherPieces
 * fills m_pieces with the edited edge and a temporary clone for each other art of its group, and
 * OnPolygonRangeDone removes the clones once the base class has handled the range. The incline is
 * read from the edge that is created or selected, and ApplyValues writes it to every edge.
 */
#include "editor/tools/EdgeTool.h"

#include "objects/ObjectType.h"
#include "rendering/MeshRenderable.h"
#include "world/Edge.h"

namespace {

constexpr int kEdgeArt = 3;

}  // namespace

EdgeTool::EdgeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Art/Edge";
    m_objectType = ObjectType::Edge;
    m_renderKind = 1;
    m_artCategory = kEdgeArt;
    m_flags = ToolFlags::Model | ToolFlags::GroundSnapping;
    m_offerTileOnGround = false;
    m_offerScotchOnGround = false;
    m_tilesWhenNew = true;
}

Edge* EdgeTool::GetEdge() const { return dynamic_cast<Edge*>(CurrentObject()); }

void EdgeTool::BuildBars() {
    InteractableTool::BuildBars();
    m_bars[1]->AddSeparator("EdgeBeg", "");
    m_bars[1]->AddFloat("InclineValue", &m_incline, "w");
    m_bars[1]->SetMin("InclineValue", 0);
    m_bars[1]->SetMax("InclineValue", 90);
}

void EdgeTool::InitNewObject() {
    InteractableTool::InitNewObject();
    Edge* edge = GetEdge();
    if (edge == nullptr) return;
    ApplyObjectGlobals(edge);
    m_incline = edge->m_incline;
}

void EdgeTool::Select(Object* object) {
    InteractableTool::Select(object);
    if (Edge* edge = GetEdge()) m_incline = edge->m_incline;
}

void EdgeTool::ApplyValues() {
    InteractableTool::ApplyValues();
    if (GetEdge() == nullptr) return;
    for (Object* object : FetchObjects(ObjectType::Edge)) {
        if (auto* edge = dynamic_cast<Edge*>(object)) edge->m_incline = m_incline;
    }
}

void EdgeTool::AttachToObject(Object* target) {
    InteractableTool::AttachToObject(target);
    Object* edge = CurrentObject();
    // The base class may not have attached the edge, so the depth is taken over only when the
    // target really became its parent.
    if (edge == nullptr || target == nullptr || edge->m_parent != target) return;
    edge->SetPosition(edge->m_position.x, edge->m_position.y, target->m_position.z, 0.0f);
}

void EdgeTool::GatherPieces() {
    m_pieces.clear();
    m_groupCopies.clear();
    Edge* edge = GetEdge();
    if (edge == nullptr) return;
    const MeshRenderable* mesh = edge->GetMeshRenderable();
    const std::string shown = mesh != nullptr ? mesh->GetArtName() : std::string();
    // An edge with no middle mesh recorded is matched by the art it currently shows.
    const std::string middle = edge->m_middleMesh.empty() ? shown : edge->m_middleMesh;
    std::string group;
    for (const ArtButtonEntry& button : m_artButtons) {
        if (button.category == kEdgeArt && button.name == middle) group = button.group;
    }
    bool ownAdded = false;
    for (const ArtButtonEntry& button : m_artButtons) {
        // An empty group matches nothing here, otherwise all ungrouped arts would be taken as one
        // group.
        if (button.category != kEdgeArt || group.empty() || button.group != group) continue;
        if (button.name == middle) {
            // The middle art is represented by the edited edge itself, at its place in the button
            // order. With arts A, B and C in a group and B as the middle, the pieces are a clone
            // with A, the edge, and a clone with C.
            m_pieces.emplace_back(edge);
            ownAdded = true;
            continue;
        }
        Object* copy = edge->Clone();
        auto* copied = dynamic_cast<Edge*>(copy);
        if (copied == nullptr) continue;
        copied->SetMesh(button.name.c_str());
        m_pieces.emplace_back(copied);
        // Only clones are listed here, so the later clean-up cannot kill the edited edge, which
        // sits in m_pieces alone.
        m_groupCopies.emplace_back(copied);
    }
    // An art outside every group is laid alone.
    if (!ownAdded) m_pieces.emplace_back(edge);
}

void EdgeTool::OnPolygonRangeDone(GizmoStatus& status) {
    // The base class runs first because the clones must still be alive while the range is handled.
    InteractableTool::OnPolygonRangeDone(status);
    for (const ObjectPtr<Object>& copy : m_groupCopies) {
        if (Object* live = copy.Get()) live->Kill();
    }
    m_groupCopies.clear();
}
