#pragma once

#include <cstdint>
#include <vector>

#include "editor/tools/CollectionCurveTool.h"
#include "objects/ObjectType.h"

class BoosterTube;

// Draws and edits booster tubes as curve collections of rings, and along a
// picked stretch of a tube tiles collectible balls or death balls into one
// of its three lanes, or deletes the objects tiled there. The start-ring
// depth is shared by every booster tube.
class BoosterTubeTool : public CollectionCurveTool {
public:
    // Every booster tube lays its rings this far apart.
    static constexpr float kTubeSeparation = 320.0f;
    // Objects this near a point of the stretch are deleted.
    static constexpr float kDeleteReach = 100.0f;

    BoosterTubeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A tiling left unfinished takes its preview objects away.
    void Stop() override;
    // A tube that died ends its tiling or deleting.
    void ForgetKilledObjects() override;
    void ApplyValues() override;
    void Draw(Graphics& graphics) override;
    void TweakAltKeyMouseWheelUp() override;
    void TweakAltKeyMouseWheelDown() override;
    void OnCurveDrawDone(GizmoStatus& status) override;
    void OnCurveEditFrame(GizmoStatus& status) override;
    void OnCurveRangeFrame(GizmoStatus& status) override;
    void OnCurveRangeDone(GizmoStatus& status) override;
    void OnCurveRangeClosed(GizmoStatus& status) override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    static void TileZepaball(void* clientData);
    static void TileDeathTriggerButton(void* clientData);
    static void DeleteObjects(void* clientData);

    BoosterTube* GetTube() const;
    const std::vector<ObjectPtr<Object>>& DeleteList() const { return m_deleteList; }

    ObjectPtr<Object> m_tube;
    float m_startRingZ = 0.0f;
    int32_t m_tileType = ObjectType::ZepaBall;
    bool m_tiling = false;
    bool m_deleting = false;

private:
    // The Bezier gizmo picks a stretch of the tube, to tile objects of the
    // type or to delete.
    void StartRange(bool tiling, int32_t tileType);
    void RebuildLanes();
    void StepLane(float step);
    // The tube's kept objects near the stretch.
    void FindObjectsToDelete(const GizmoStatus& status);

    std::vector<ObjectPtr<Object>> m_deleteList;
};
