#pragma once

#include <vector>

#include "editor/InteractableTool.h"

class Edge;

// Lays border art along a stretch of a land's outline: a new edge waits at
// once for the stretch, and the land lays the edge arts of its group along
// it, picked by slope with the slope threshold every edge shares.
class EdgeTool : public InteractableTool {
public:
    EdgeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    // The edge sits on the land's depth where it was dropped.
    void AttachToObject(Object* target) override;
    void OnPolygonRangeDone(GizmoStatus& status) override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    // The edge and the other edge arts of its art group, in the register's
    // name order.
    void GatherPieces() override;

    Edge* GetEdge() const;

    float m_incline = 0.0f;

private:
    // The copies GatherPieces made for the other arts of the group; the land
    // lays copies of them, and they go once it has.
    std::vector<ObjectPtr<Object>> m_groupCopies;
};
