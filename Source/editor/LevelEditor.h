#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/ToolBox.h"
#include "engine/CheckedPtr.h"
#include "engine/FrameTimer.h"
#include "engine/System.h"
#include "engine/TweakBar.h"
#include "engine/Vector4.h"
#include "rendering/Camera.h"

class Character;
class LevelState;
class Tool;

// The level editor: one input word and one cursor for the tool box and the
// tools, the editor camera, the five panels and the editor keys. The engine
// calls Update in place of the physics update while edit mode is on. The
// editor listens on the bus only in edit mode; its tool box listens always.
class LevelEditor : public System {
public:
    static constexpr float kDefaultCursorDepth = -200.0f;
    static constexpr float kMinimumZoom = -300.0f;

    explicit LevelEditor(GameEngine& engine);
    ~LevelEditor() override;

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    // Called by the engine after each edit-mode toggle with the new value.
    void SetActive(bool on);
    bool IsActive() const { return m_active; }

    ToolBox& GetToolBox() { return m_toolBox; }
    const Vector4& Cursor() const { return m_cursor; }
    const Vector4& CursorRay() const { return m_cursorRay; }
    uint32_t InputFlags() const { return m_inputFlags; }
    float Zoom() const { return m_zoom; }
    float CursorDepth() const { return m_cursorDepth; }
    bool IsFlatCamera() const { return m_flatCamera; }
    // The camera the editor looks through when no flat editor camera answers
    // the camera switch.
    Camera& FallbackCamera() { return m_fallbackCamera; }
    const std::vector<std::unique_ptr<TweakBar>>& Bars() const { return m_bars; }
    int ToolPreset() const { return m_toolPreset; }
    bool IsPlacingCharacter() const { return m_placingCharacter; }
    const std::string& LevelName() const { return m_levelName; }
    std::string& NewLevelName() { return m_newLevelName; }
    bool IsNamingLevel() const { return m_namingLevel; }
    bool IsEditingParameters() const { return m_editingParameters; }
    float& ParameterMinutes() { return m_minutes; }
    float& ParameterSeconds() { return m_seconds; }
    float& ParameterDeaths() { return m_deaths; }
    float& ParameterZepaballs() { return m_zepaballs; }

    // Button callbacks of the panels.
    static void PlaceCharacter(void* editor);
    static void SwitchCharacter(void* editor);
    static void ToolButton(void* pair);
    static void SelectAll(void* editor);
    static void LevelButton(void* triple);
    static void SetStartLevel(void* editor);
    static void SetParameters(void* editor);
    static void AddLevel(void* editor);
    static void SetMusic(void* editor);
    static void MusicButton(void* pair);

private:
    struct ToolButtonData {
        Tool* tool;
        LevelEditor* editor;
        bool visible = true;
    };
    struct LevelButtonData {
        LevelEditor* editor;
        LevelState* level;
        int32_t index;
    };
    struct MusicButtonData {
        LevelEditor* editor;
        std::string track;
    };
    struct SavedCamera {
        int32_t type = 0;
        float zoom = 0.0f;
        float angle = 0.0f;
        Camera* camera = nullptr;
        // The object a target camera (types 4 to 8) followed.
        ObjectPtr<Object> followed;
        float pose[12] = {};
    };

    void ComputeCursor();
    void HandleEditorKey(uint16_t key);
    void SwitchView();
    void ToggleOverview();
    void SaveLevel();
    void SaveCamera(Camera* camera);
    Camera* ActiveCamera() const;
    Camera* SwitchToCamera(int32_t type);
    void CameraInput();
    void EndCharacterPlacing();
    Character* FetchPlayer();

    // Panels.
    TweakBar* AddBar(const char* name);
    void BuildToolsBar();
    void AddToolButton(ToolButtonData& data);
    void BuildLevelsBar();
    void AddLevelButtons();
    void BuildParametersBar();
    void BuildMusicBar();
    void BuildNameBar();
    void PanelStep();
    void CycleToolPreset();
    void SetToolsVisible(bool show, const std::vector<std::string>& names);
    void RefreshToolGroups();
    void SetToolPreset(int preset);

    ToolBox m_toolBox;
    Vector4 m_cursor;
    Vector4 m_cursorRay;
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    float m_motionX = 0.0f;
    float m_motionY = 0.0f;
    float m_zoom = 0.0f;
    float m_cursorDepth = kDefaultCursorDepth;
    uint32_t m_inputFlags = 0;
    uint32_t m_zoomBoost = 0;
    FrameTimer m_zoomTimer;
    bool m_wheelZooming = false;
    ObjectPtr<Character> m_player;
    Camera* m_editorCamera = nullptr;
    Camera m_fallbackCamera;
    bool m_usingFallback = false;
    bool m_flatCamera = true;
    SavedCamera m_saved;
    bool m_firstViewSwitch = true;
    bool m_overview = false;
    float m_overviewZoom = 0.0f;
    Vector4 m_overviewPosition;
    float m_planeValue = 0.0f;
    bool m_planeZ = false;
    bool m_planeY = false;
    bool m_planeX = false;
    bool m_placingCharacter = false;
    bool m_cameraInputClaimed = false;
    bool m_active = false;

    std::vector<std::unique_ptr<TweakBar>> m_bars;
    std::vector<std::unique_ptr<ToolButtonData>> m_toolButtons;
    std::vector<std::unique_ptr<LevelButtonData>> m_levelButtons;
    std::vector<std::unique_ptr<MusicButtonData>> m_musicButtons;
    std::vector<std::string> m_selectFilterNames;
    std::string m_levelName;
    float m_minutes = 0.0f;
    float m_seconds = 0.0f;
    float m_deaths = 0.0f;
    float m_zepaballs = 0.0f;
    float m_totalZepaballs = 0.0f;
    std::string m_music;
    std::string m_newLevelName;
    bool m_namingLevel = false;
    bool m_editingParameters = false;
    bool m_choosingMusic = false;
    // The level the parameters panel was opened for; it writes into no other.
    std::string m_parametersLevel;
    bool m_selectAllToggle = true;
    int m_toolPreset = 0;
};
