#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "editor/Tool.h"
#include "editor/TransformHandle.h"

class Model;
struct ArtEntry;

// The tool layer for objects drawn by a model: it gives a new or selected
// model its look, chosen from the art register in the tool's ArtBar.
class ModelTool : public Tool {
public:
    ModelTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Stop() override;
    void ApplyValues() override;
    void SetObject(Object* object) override;
    void Select(Object* object) override;
    bool PlacingUpdate() override;
    bool SelectedUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;
    void TweakCtrlKeyMouseMotion() override;
    void TweakAltKeyMouseMotion() override;
    void TweakShiftKeyMouseMotion() override;
    void TweakZKeyMouseMotion() override;
    void TweakXKeyMouseMotion() override;
    // No drag of the object while the model's own handle moves it.
    void MoveObject() override;
    // An entry of the ArtBar was chosen.
    virtual void OnArtChosen(ArtEntry* entry);

    void ShowArtBar(bool show, int category);
    void ShowModelSection(int32_t renderKind);
    void ShowGroundVars();
    void SetMeshName(const char* name);
    // The button callbacks, with the tool as client data (the art buttons
    // with their entry).
    static void Mesh(void* clientData);
    // Opens the "Collision" tool on a body with the model's mesh.
    static void Collision(void* clientData);
    static void TopGround(void* clientData);
    static void FrontGround(void* clientData);
    static void AssetButton(void* clientData);

    // One per ArtBar button; the entry is looked up by name at the click, so
    // a rescan of the register never leaves a button pointing at nothing.
    struct ArtButtonEntry {
        int index;
        std::string name;
        int category;
        std::string group;
        ModelTool* tool;
    };

    Model* GetModel() const;
    TweakBar* ArtBar() const { return m_artBarIndex >= 0 ? m_bars[static_cast<std::size_t>(m_artBarIndex)].get() : nullptr; }
    bool IsArtChoiceOpen() const { return m_artChoiceOpen; }
    const char* MeshText() const { return m_meshText; }

    int32_t m_renderKind = 0;
    std::string m_meshName = "Default";
    int m_artCategory = 0;
    std::list<ArtButtonEntry> m_artButtons;
    float m_topTileHorizontal = 1.0f;
    float m_topTileVertical = 1.0f;
    float m_frontTileHorizontal = 1.0f;
    float m_frontTileVertical = 1.0f;
    int m_groundSlot = 0;
    char m_meshText[256] = {};
    char m_topGroundText[256] = {};
    char m_frontGroundText[256] = {};
    bool m_artChoiceOpen = false;
    bool m_heldLong = false;
    // Frames the left button has been held, toward the long press.
    int m_heldFrames = 0;
    int m_tweakCounter = -1;
    // The model's own move handle, switched on and off with the c key.
    TransformHandle m_handle;
    bool m_drawHandle = false;

protected:
    void CloseArtChoiceOnRelease();
    void OpenArtChoice(int category);
    void ReadTiling();
    void WriteTiling();
    void ResetGround();
    // Turns the model about an axis by degrees; a zero axis turns nothing.
    void TurnAbout(const Vector3& axis, float degrees);
    void FollowLongPress();
    // Copies a name into one of the 256-character texts, cut to fit.
    static void CopyText(char (&text)[256], const char* name);
    // The handle's part of the selected frame: it moves the model while
    // grabbed and follows it otherwise.
    void FollowHandle();
    // A red arrow from the model along a, its head square on b and c.
    void DrawAxisArrow(const Vector3& a, const Vector3& b, const Vector3& c, float length);
    void DrawUpArrow();
    void DrawDirectionArrow();
    void DrawSideArrow();

    int m_artBarIndex = -1;
    // The handle's grab blocks selection until the frame after its release.
    bool m_handleBlocking = false;
    // Frames of a square grab and the cursor of the previous one: the model
    // follows the cursor once the cursor runs on the square's plane.
    int m_squareDragFrames = 0;
    Vector3 m_squareDragCursor;
};
