#pragma once

#include <string>
#include <vector>

#include "editor/tools/CollectionPolygonTool.h"
#include "objects/ObjectType.h"

class Land;
struct TextureBlendZone;

// Places and edits lands, the textured ground polygons: on top of drawing
// and editing the outline it shows the depth (changed with Z and X and the
// mouse), selects the edge pieces and death triggers along a picked stretch
// of the outline (Delete removes them), makes texture blend zones along
// picked stretches and edits them (click, Alt-resize, texture, amount,
// Delete), and Ctrl-click groups two lands into a land set.
class LandTool : public CollectionPolygonTool {
public:
    static constexpr float kNewDepth = 750.0f;
    static constexpr float kNewCursorDepth = -50.0f;

    LandTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Stop() override;
    void ApplyValues() override;
    // A land that died takes its zone editing and selection with it.
    void ForgetKilledObjects() override;
    void Draw(Graphics& graphics) override;
    void TweakAltKeyMouseMotion() override;
    void TweakZKeyMouseMotion() override;
    void TweakXKeyMouseMotion() override;
    void LinkObject(Object* other) override;
    void OnPolygonEditFrame(GizmoStatus& status) override;
    void OnPolygonRangeFrame(GizmoStatus& status) override;
    void OnPolygonRangeDone(GizmoStatus& status) override;
    void OnPolygonRangeClosed(GizmoStatus& status) override;
    void Select(Object* object) override;
    bool SelectedUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;
    void OnArtChosen(ArtEntry* entry) override;
    void AddMember(Object* object) override;

    static void SelectObjects(void* clientData);
    static void BlendTexture(void* clientData);
    static void ChooseTexture(void* clientData);

    Land* GetLand() const;
    TweakBar* BlendHud() const;
    // The selected zone's two records, resolved from their places in their
    // lists; null when the zone (or the land) is gone.
    TextureBlendZone* CurrentTextureZone() const;
    int SelectedZone() const { return m_selectedZone; }
    int HoveredZone() const { return m_hoveredZone; }
    const std::vector<ObjectPtr<Object>>& SelectedObjects() const { return m_selectedObjects; }

    ObjectPtr<Object> m_land;
    float m_depth = kNewDepth;
    float m_blendAmount = 0.0f;
    std::string m_textureName;
    bool m_selectObjectsMode = false;
    bool m_deathTriggersOn = false;
    bool m_edgesOn = false;
    bool m_zoneEditing = false;
    bool m_zoneChanged = false;
    bool m_choosingTexture = false;
    bool m_restartEditGizmo = false;
    bool m_vertexHeld = false;

private:
    // Rebuilds the land's world zones from its texture zones, so that they
    // follow the outline, once the outline or a zone has changed.
    void RebuildWorldZones();
    // What the world zones were last built from (or found with, for a land
    // just taken up): its outline and its zones' fractions.
    ObjectPtr<Object> m_zonesLand;
    std::vector<float> m_zonesFrom;
    // The outline selection of one range frame.
    void SelectAlongRange(const GizmoStatus& status);
    void EndRange(const GizmoStatus& status, bool done);
    void SelectZone(int index);
    void DeselectZone();
    void CloseTextureChoice();
    // Zone resize; the zone never shrinks past nothing.
    void ResizeZone(float dy);
    void DrawZone(Graphics& graphics, int index, const Vector4& colour);
    void StartRange();

    std::vector<ObjectPtr<Object>> m_selectedObjects;
    // Places in the land's zone list and its renderable's zone list: both
    // are rebuilt while the outline is edited, so they are looked up again
    // every frame; -1 for none.
    int m_selectedZone = -1;
    int m_hoveredZone = -1;
    int m_textureZone = -1;
    int m_blendHudIndex = -1;
};
