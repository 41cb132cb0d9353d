/*
 * Gives a model its look in the editor and turns cursor motion into turns, moves and size changes
 * of it. BuildBars creates the panel and one art button per register entry. A press on a ground or
 * mesh button opens the art bar and blocks selection, and AssetButton passes the entry found to
 * OnArtChosen, which dresses the model and lifts the blocks. While a model is selected,
 * SelectedUpdate first lets the move handle act, then runs the base update. The flags in m_flags
 * and the value of m_renderKind (1 for a mesh, 3 for textured ground) decide which of these steps
 * apply.
 */
#include "editor/ModelTool.h"

#include <cmath>
#include <cstring>

#include "data/ArtRegister.h"
#include "editor/InputFlags.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "objects/Model.h"
#include "platform/BarLayer.h"
#include "rendering/ArtEntry.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/MeshRenderable.h"

namespace {

// The group of an edge: the folder that holds the model folder, the
// second-to-last component of a path whose components part at "//" or '/'.
std::string EdgeGroup(const std::string& folderPath) {
    // Works on a copy so that trailing slashes can go first; otherwise the last component would be
    // empty and the model folder itself would be taken for its parent.
    std::string path = folderPath;
    while (!path.empty() && path.back() == '/') path.pop_back();
    const std::size_t last = path.rfind('/');
    // A path of one component has no parent folder, and the empty group that results leaves the
    // button ungrouped in BuildBars.
    if (last == std::string::npos) return std::string();
    std::string parent = path.substr(0, last);
    while (!parent.empty() && parent.back() == '/') parent.pop_back();
    // Slashes are stripped again because a "//" leaves one at the end of the parent.
    // "art//Forest//rock/" becomes "art//Forest//rock", then "art//Forest/", then "art//Forest",
    // and the result is "Forest".
    const std::size_t before = parent.rfind('/');
    return before == std::string::npos ? parent : parent.substr(before + 1);
}

}  // namespace

ModelTool::ModelTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : Tool(engine, cursor, input) {
    m_handle.Init(&engine.Bus(), cursor, input);
}

// strncpy adds no terminator when the name fills the space, so the last byte is set by hand: a
// name of 300 characters keeps its first 255. A null name gives an empty text.
void ModelTool::CopyText(char (&text)[256], const char* name) {
    text[0] = '\0';
    if (name == nullptr) return;
    std::strncpy(text, name, sizeof(text) - 1);
    text[sizeof(text) - 1] = '\0';
}

// Null both when the tool holds no object and when the object is not a Model, so callers test the
// result before use.
Model* ModelTool::GetModel() const { return dynamic_cast<Model*>(CurrentObject()); }

void ModelTool::SetMeshName(const char* name) { CopyText(m_meshText, name); }

// ---- Bars ----------------------------------------------------------------------

void ModelTool::BuildBars() {
    // The base must run first: m_bars[1] and m_bars[2] are read below without a check and have to
    // exist by then.
    Tool::BuildBars();
    m_handle.m_enabled = false;
    if ((m_flags & ToolFlags::Model) == 0) return;
    TweakBar* parameters = m_bars[1].get();
    TweakBar* buttons = m_bars[2].get();
    parameters->AddSeparator("ModelBeg", "");
    // The bar is given the arrays themselves, and the size in the type must match their 256
    // characters. A new text is therefore copied into the same array with CopyText.
    bars::AddVarRO(parameters->GetBar(), "Mesh", bars::CharBufferType(256), m_meshText, "");
    bars::AddVarRO(parameters->GetBar(), "TopGround", bars::CharBufferType(256), m_topGroundText, "");
    bars::AddVarRO(parameters->GetBar(), "FrontGround", bars::CharBufferType(256), m_frontGroundText, "");
    parameters->AddFloat("TopTileHorizontal", &m_topTileHorizontal, "w");
    parameters->AddFloat("TopTileVertical", &m_topTileVertical, "w");
    parameters->AddFloat("FrontTileHorizontal", &m_frontTileHorizontal, "w");
    parameters->AddFloat("FrontTileVertical", &m_frontTileVertical, "w");
    for (const char* name : {"TopTileHorizontal", "TopTileVertical", "FrontTileHorizontal", "FrontTileVertical"}) {
        parameters->SetMin(name, 1);
    }
    bars::AddButton(buttons->GetBar(), "TopGround", &ModelTool::TopGround, this, "");
    bars::AddButton(buttons->GetBar(), "FrontGround", &ModelTool::FrontGround, this, "");
    bars::AddButton(buttons->GetBar(), "Mesh", &ModelTool::Mesh, this, "");
    // The button leads to the tool whose path is "Collision", so that tool does not offer it for
    // itself.
    if (m_toolPath != "Collision") bars::AddButton(buttons->GetBar(), "Collision", &ModelTool::Collision, this, "");
    m_meshText[0] = m_topGroundText[0] = m_frontGroundText[0] = '\0';

    TweakBar* art = AddBar("Art" + GetShortName());
    // The index is taken straight after AddBar, while the art bar is still the last one; ArtBar()
    // finds the bar through it later.
    m_artBarIndex = static_cast<int>(m_bars.size()) - 1;
    auto registerAnswer = MakeMessage<MsgGetArtRegister>();
    Broadcast(registerAnswer);
    // If nobody answers with a register, the art bar is still made, only without new buttons.
    if (registerAnswer.art != nullptr) {
        int index = 0;
        for (const auto& [name, entry] : registerAnswer.art->Entries()) {
            std::string group;
            // Categories 1 and 2 are grouped by environment and category 3 by folder; other
            // categories stay ungrouped.
            if (entry.category == 1 || entry.category == 2) group = entry.environment;
            if (entry.category == 3) group = EdgeGroup(entry.folderPath);
            m_artButtons.push_back({index++, name, entry.category, group, this});
        }
    }
    // The address of an element goes to its button as client data. m_artButtons is a std::list, so
    // adding further elements does not move those already handed out; a vector could.
    for (ArtButtonEntry& button : m_artButtons) {
        bars::AddButton(art->GetBar(), button.name.c_str(), &ModelTool::AssetButton, &button, "");
        if (!button.group.empty()) art->SetGroup(button.name, button.group);
    }
    art->SetVisible(false);
    PlaceLeftOfParameters(*art, *parameters);
    art->SetColor(0);
}

// Hides the whole section first and then shows what the render kind needs, so nothing stays over
// from the previous kind. A kind other than 1 or 3 leaves the section hidden.
void ModelTool::ShowModelSection(int32_t renderKind) {
    if (m_bars.size() < 3 || (m_flags & ToolFlags::Model) == 0) return;
    TweakBar* parameters = m_bars[1].get();
    TweakBar* buttons = m_bars[2].get();
    for (const char* name : {"TopGround", "FrontGround", "TopTileHorizontal", "TopTileVertical", "FrontTileHorizontal",
                             "FrontTileVertical", "Mesh"}) {
        parameters->SetVarVisible(name, false);
    }
    for (const char* name : {"TopGround", "FrontGround", "Mesh", "Collision"}) buttons->SetVarVisible(name, false);
    if (renderKind == 1) {
        parameters->SetVarVisible("Mesh", true);
        buttons->SetVarVisible("Mesh", true);
        buttons->SetVarVisible("Collision", true);
    } else if (renderKind == 3) {
        ShowGroundVars();
    }
}

void ModelTool::ShowGroundVars() {
    if (m_bars.size() < 3) return;
    for (const char* name : {"TopTileHorizontal", "TopTileVertical", "FrontTileHorizontal", "FrontTileVertical"}) {
        m_bars[1]->SetVarVisible(name, true);
    }
    m_bars[2]->SetVarVisible("TopGround", true);
    m_bars[2]->SetVarVisible("FrontGround", true);
}

// Category 0 shows all art buttons; another category shows its own and hides the rest. Hiding the
// bar leaves the visibility of the buttons as it was, since the next opening sets it again.
void ModelTool::ShowArtBar(bool show, int category) {
    TweakBar* art = ArtBar();
    if (art == nullptr) return;
    if (!show) {
        if (art->IsVisible()) art->SetVisible(false);
        return;
    }
    art->SetVisible(true);
    for (const ArtButtonEntry& button : m_artButtons) {
        if (category == 0) {
            art->SetVarVisible(button.name, true);
        } else if (button.category == category) {
            art->SetVarVisible(button.name, true);
            if (!button.group.empty() && category >= 1 && category <= 3) art->SetVarVisible(button.group, true);
        } else {
            art->SetVarVisible(button.name, false);
            // Categories 1 and 2 both use the environment as group and may share one. With
            // category 1 chosen, a category 2 button in "Forest" must not hide the "Forest" group
            // that a category 1 button has just shown.
            if (!button.group.empty() && button.category != 1 && button.category != 2) {
                art->SetVarVisible(button.group, false);
            }
        }
    }
}

// ---- Objects -------------------------------------------------------------------

void ModelTool::SetObject(Object* object) { m_currentObject = object; }

void ModelTool::InitNewObject() {
    Tool::InitNewObject();
    Model* model = GetModel();
    if (model == nullptr) return;
    // The renderable type comes before the mesh and the ground, because ResetGround reaches only a
    // geometry renderable that the model already has. Kind 0 leaves the model's own type alone.
    if (m_renderKind != 0) model->SetRenderableType(m_renderKind);
    if (m_renderKind == 1) model->SetMesh(m_meshName.c_str());
    // Without the Model flag the look set above still applies, but BuildBars made no model section
    // or art bar to show.
    if ((m_flags & ToolFlags::Model) == 0) return;
    ShowModelSection(m_renderKind);
    if (m_renderKind == 1) SetMeshName(m_meshName.c_str());
    if (m_renderKind == 3) ResetGround();
    // The bar is shown directly, not through OpenArtChoice, so m_artChoiceOpen is not set and a
    // mouse release alone does not close it. It stays up while the object is placed, until art is
    // chosen or the tool stops.
    ShowArtBar(true, m_artCategory);
}

void ModelTool::Select(Object* object) {
    Tool::Select(object);
    Model* model = GetModel();
    if (model == nullptr) return;
    if ((m_flags & ToolFlags::Model) != 0) {
        ShowModelSection(m_renderKind);
        if (m_renderKind == 1) {
            // The text comes from the mesh the object really carries; m_meshName is only the name
            // given to new objects.
            if (const MeshRenderable* mesh = model->GetMeshRenderable()) SetMeshName(mesh->GetArtName().c_str());
        }
        // The tiling fields have to be loaded before ApplyValues next runs, since that writes them
        // to the current model, which would otherwise take over the tiling of the one selected
        // before.
        if (m_renderKind == 3) ReadTiling();
        m_handle.SetPosition(model->m_position.x, model->m_position.y, model->m_position.z);
    }
}

void ModelTool::ReadTiling() {
    Model* model = GetModel();
    GeometryRenderable* geometry = model != nullptr ? model->GetGeometryRenderable() : nullptr;
    if (geometry == nullptr) return;
    m_topTileHorizontal = geometry->m_topTileX;
    m_topTileVertical = geometry->m_topTileY;
    m_frontTileHorizontal = geometry->m_frontTileX;
    m_frontTileVertical = geometry->m_frontTileY;
}

// The counterpart of ReadTiling. Without a geometry renderable neither changes anything, so the
// fields then keep their last values.
void ModelTool::WriteTiling() {
    Model* model = GetModel();
    GeometryRenderable* geometry = model != nullptr ? model->GetGeometryRenderable() : nullptr;
    if (geometry == nullptr) return;
    geometry->m_topTileX = m_topTileHorizontal;
    geometry->m_topTileY = m_topTileVertical;
    geometry->m_frontTileX = m_frontTileHorizontal;
    geometry->m_frontTileY = m_frontTileVertical;
}

void ModelTool::ResetGround() {
    // The fields are reset along with the geometry, so the panel agrees with the model and the
    // next ApplyValues writes the same 1.0 back.
    m_topTileHorizontal = m_topTileVertical = m_frontTileHorizontal = m_frontTileVertical = 1.0f;
    WriteTiling();
    Model* model = GetModel();
    if (GeometryRenderable* geometry = model != nullptr ? model->GetGeometryRenderable() : nullptr) {
        geometry->SetFrontTexture("DefaultGround");
        geometry->SetTopTexture("DefaultGround");
    }
    // The panel shows the short text "Default", while the texture set above is named
    // "DefaultGround".
    CopyText(m_topGroundText, "Default");
    CopyText(m_frontGroundText, "Default");
}

void ModelTool::ApplyValues() {
    Tool::ApplyValues();
    if ((m_flags & ToolFlags::Model) != 0 && m_renderKind == 3) WriteTiling();
}

void ModelTool::CloseArtChoiceOnRelease() {
    using namespace InputFlags;
    // The test of m_artChoiceOpen matters as much as the release: without it any click would lift
    // selection blocks that the handle or another part of the tool had set.
    if (!m_artChoiceOpen || (*m_input & (LeftMouseReleased | RightMouseReleased)) == 0) return;
    SetSelectionBlocked(false);
    SetRightClickBlocked(false);
    m_artChoiceOpen = false;
    ShowArtBar(false, 0);
}

bool ModelTool::PlacingUpdate() {
    CloseArtChoiceOnRelease();
    // The bounds are computed before the base update, so that it works with the object as it
    // stands in this frame.
    if (Object* object = CurrentObject()) object->ComputeBounds();
    return Tool::PlacingUpdate();
}

void ModelTool::FollowLongPress() {
    using namespace InputFlags;
    if (Held(LeftMouseHeld)) {
        // The flag is set in the tenth frame of a hold, and the count then rests at 10. If Stop
        // clears the flag after that, the same hold cannot set it again; the button has to be let
        // go first.
        if (m_heldFrames < 10 && ++m_heldFrames >= 10) m_heldLong = true;
    } else {
        m_heldFrames = 0;
        m_heldLong = false;
    }
}

void ModelTool::FollowHandle() {
    using namespace InputFlags;
    Model* model = GetModel();
    // The hover flags say what this frame's ray test found.
    if (!m_handle.m_grabbed) m_handle.ClearHover();
    const Vector3 delta = m_handle.Update();
    if (m_handle.m_grabbed) {
        if (model != nullptr) {
            // The handle reports the motion of this frame, not a target position, so it is added
            // to the model once per frame.
            model->Translate(delta.x, delta.y, delta.z);
            if (m_handle.m_squareGrabbed) {
                // The cursor runs on the square's plane from the frame after
                // the grab; the model follows its motion there.
                const Vector3 cursor = m_cursor->Xyz();
                // The first two grabbed frames only record the cursor, which keeps its jump onto
                // the plane out of the motion. With cursor x at 10, 40 and 43, the model moves by
                // 3 in the third frame and not by 33.
                if (m_squareDragFrames >= 2) {
                    const Vector3 step = cursor - m_squareDragCursor;
                    model->Translate(step.x, step.y, step.z);
                    // This step did not come from the handle's own update, so the handle has to be
                    // brought along to the model.
                    m_handle.m_position = model->m_position.Xyz();
                }
                m_squareDragCursor = cursor;
                ++m_squareDragFrames;
            }
        }
        // The block is requested once per grab, and m_handleBlocking remembers that this grab has
        // to lift it again.
        if (!m_handleBlocking) SetSelectionBlocked(true);
        m_handleBlocking = true;
        // Ends a drag by the base tool, which would otherwise move the model a second time.
        m_dragging = false;
        return;
    }
    // The square's plane ends with its grab: the cursor goes back to the
    // model's depth.
    if (m_squareDragFrames > 0 && model != nullptr) SetCursorDepth(model->m_position.z);
    m_squareDragFrames = 0;
    if (model != nullptr) m_handle.SetPosition(model->m_position.x, model->m_position.y, model->m_position.z);
    // The release itself must not reach the selection as a click.
    if (m_handleBlocking && !Held(LeftMouseReleased)) {
        SetSelectionBlocked(false);
        m_handleBlocking = false;
    }
}

void ModelTool::MoveObject() {
    if (m_handle.m_grabbed) return;
    Tool::MoveObject();
}

// Expects a, b and c to be unit vectors at right angles. For a length of 120 the shaft ends at
// 120, the square around the tip reaches 30 to each side, and the apex lies 40 further on, at 160.
void ModelTool::DrawAxisArrow(const Vector3& a, const Vector3& b, const Vector3& c, float length) {
    Model* model = GetModel();
    if (model == nullptr) return;
    const Vector3 p = model->m_position.Xyz();
    const Vector3 tip = p + a * length;
    const float h = length / 4.0f;
    // The corners run around the square, so that neighbours in the array share a side and the
    // modulo joins the last to the first.
    const Vector3 corners[4] = {tip + b * h + c * h, tip + b * h - c * h, tip - b * h - c * h, tip - b * h + c * h};
    const Vector3 apex = tip + a * (length / 3.0f);
    SendLine(p, tip, 2.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i) SendLine(corners[i], corners[(i + 1) % 4], 2.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    for (const Vector3& corner : corners) {
        SendLine(corner, tip, 2.0f, 1.0f, 0.0f, 0.0f, 1.0f);
        SendLine(corner, apex, 2.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    }
}

void ModelTool::DrawUpArrow() {
    if (Model* model = GetModel()) {
        const Vector3 up = model->m_up.Xyz();
        const Vector3 direction = model->m_direction.Xyz();
        // Half the height plus 100 lets the shaft reach past the model whatever its size: a height
        // of 80 gives 140. The other two arrows do the same with depth and width.
        DrawAxisArrow(up, direction, up.Cross(direction), model->GetHeight() / 2.0f + 100.0f);
    }
}

void ModelTool::DrawDirectionArrow() {
    if (Model* model = GetModel()) {
        const Vector3 up = model->m_up.Xyz();
        const Vector3 direction = model->m_direction.Xyz();
        DrawAxisArrow(direction, up, up.Cross(direction), model->GetDepth() / 2.0f + 100.0f);
    }
}

void ModelTool::DrawSideArrow() {
    if (Model* model = GetModel()) {
        const Vector3 up = model->m_up.Xyz();
        const Vector3 direction = model->m_direction.Xyz();
        DrawAxisArrow(up.Cross(direction), direction, up, model->GetWidth() / 2.0f + 100.0f);
    }
}

bool ModelTool::SelectedUpdate() {
    using namespace InputFlags;
    // The handle goes before the base update, so that a grab has already blocked selection and
    // ended the drag when that update runs.
    FollowHandle();
    // A switched-off handle does nothing, so it is not shown either.
    if (m_drawHandle && m_handle.m_enabled) m_handle.Draw();
    // Reacts to the press and not to the held key, so one stroke switches the handle once. With
    // Ctrl down the key does not count.
    if (Held(CKeyPressed) && !Held(CtrlKeyHeld)) m_handle.m_enabled = !m_handle.m_enabled;
    CloseArtChoiceOnRelease();
    FollowLongPress();
    // The arrow shows the axis that the matching tweak turns about: the direction for Ctrl, up for
    // Z, the side for X. Ctrl wins over Z and Z over X. The handle makes way for it from the next
    // frame, as it was drawn above.
    if ((m_flags & ToolFlags::RotateDrag) != 0) {
        m_drawHandle = true;
        if (Held(CtrlKeyHeld)) {
            DrawDirectionArrow();
            m_drawHandle = false;
        } else if (Held(ZKeyHeld)) {
            DrawUpArrow();
            m_drawHandle = false;
        } else if (Held(XKeyHeld)) {
            DrawSideArrow();
            m_drawHandle = false;
        }
    }
    if (Object* object = CurrentObject()) object->ComputeBounds();
    const bool fired = Tool::SelectedUpdate();
    m_shapeCommandsHeld = false;
    // A tweak sets the counter to 1; it then falls to 0 and to -1, where it rests.
    if (m_tweakCounter >= 0) --m_tweakCounter;
    return fired;
}

// ---- Drags ---------------------------------------------------------------------

void ModelTool::TurnAbout(const Vector3& axis, float degrees) {
    Model* model = GetModel();
    // A zero axis has no direction to turn about.
    if (model == nullptr || !(axis.Length() > 1e-6f) || !std::isfinite(degrees)) return;
    model->Transform(Matrix4::AxisAngle(axis.Normalized(), degrees));
}

void ModelTool::TweakZKeyMouseMotion() {
    if ((m_flags & ToolFlags::RotateDrag) == 0) return;
    m_tweakCounter = 1;
    // 0.08 degrees per unit of vertical cursor motion: a motion of 100 turns the model by 8
    // degrees. Unlike the X and Ctrl tweaks, this one needs no long press.
    if (Model* model = GetModel()) TurnAbout(model->m_up.Xyz(), m_cursorDelta.y * 0.08f);
    m_shapeCommandsHeld = true;
}

void ModelTool::TweakXKeyMouseMotion() {
    if (!m_heldLong) return;
    m_tweakCounter = 1;
    if ((m_flags & ToolFlags::RotateDrag) == 0) return;
    if (Model* model = GetModel()) {
        const Vector3 back = model->m_direction.Xyz() * -1.0f;
        // The cross product of up and the reversed direction is the side axis, so this drag tips
        // the model forward or back.
        TurnAbout(model->m_up.Xyz().Cross(back), m_cursorDelta.y * 0.08f);
    }
    m_shapeCommandsHeld = true;
}

void ModelTool::TweakCtrlKeyMouseMotion() {
    if (!m_heldLong) return;
    m_tweakCounter = 1;
    Model* model = GetModel();
    if (model == nullptr) return;
    // The free turn about the facing axis takes precedence; TurnDrag counts only for a tool
    // without RotateDrag.
    if ((m_flags & ToolFlags::RotateDrag) != 0) {
        TurnAbout(model->m_direction.Xyz() * -1.0f, m_cursorDelta.y * 0.08f);
        m_shapeCommandsHeld = true;
    } else if ((m_flags & ToolFlags::TurnDrag) != 0) {
        model->Rotate(m_cursorDelta.y * 0.08f);
        m_shapeCommandsHeld = true;
    }
}

void ModelTool::TweakAltKeyMouseMotion() {
    Model* model = GetModel();
    if (model == nullptr) return;
    const float dy = m_cursorDelta.y;
    if ((m_flags & ToolFlags::GrowDrag) != 0) model->Grow(dy * 0.02f, dy * 0.02f, dy * 0.02f);
    if ((m_flags & ToolFlags::ResizeDrag) != 0) {
        // A step larger than half the height is skipped: at a height of 200 a dy of 120 does
        // nothing. The two lines below then hold height and width at 75 or more.
        if (model->GetHeight() / 2.0f - dy >= 0.0f) model->Grow(dy, dy, 0.0f);
        if (model->GetHeight() < 75.0f) model->SetHeight(75.0f);
        if (model->GetWidth() < 75.0f) model->SetWidth(75.0f);
    }
}

void ModelTool::TweakShiftKeyMouseMotion() {
    if ((m_flags & ToolFlags::DepthDrag) == 0) return;
    if (Model* model = GetModel()) model->Translate(0.0f, 0.0f, -m_cursorDelta.y);
}

void ModelTool::Stop() {
    Tool::Stop();
    // Tool::Stop has lifted every selection block.
    m_handleBlocking = false;
    m_squareDragFrames = 0;
    // The handle's state above is reset in any case; with a gizmo active, the art choice and the
    // long press are kept.
    if (IsGizmoActive()) return;
    if ((m_flags & ToolFlags::Model) != 0) {
        ShowArtBar(false, 0);
        m_artChoiceOpen = false;
        m_heldLong = false;
    }
}

// ---- Art choice ----------------------------------------------------------------

void ModelTool::OpenArtChoice(int category) {
    // The blocks keep a click on the art bar from also selecting something in the scene. They are
    // lifted by CloseArtChoiceOnRelease or by OnArtChosen, whichever comes first.
    m_artChoiceOpen = true;
    SetSelectionBlocked(true);
    SetRightClickBlocked(true);
    ShowArtBar(true, category);
}

void ModelTool::Mesh(void* clientData) {
    auto* tool = static_cast<ModelTool*>(clientData);
    tool->OpenArtChoice(tool->m_artCategory);
}

void ModelTool::Collision(void* clientData) {
    auto* tool = static_cast<ModelTool*>(clientData);
    auto find = MakeMessage<MsgFindTool>();
    // Cleared before the broadcast, so that null afterwards means no tool answered.
    find.tool = nullptr;
    find.path = "Collision";
    tool->Broadcast(find);
    auto* collision = dynamic_cast<ModelTool*>(find.tool);
    if (collision == nullptr || collision == tool) {
        ConsoleLine("ModelTool", "no \"Collision\" tool to open");
        return;
    }
    // The collision tool starts on a body with this model's mesh, which its
    // art panel can change.
    collision->m_meshName = "Default";
    if (Model* model = tool->GetModel()) {
        if (const MeshRenderable* mesh = model->GetMeshRenderable()) {
            if (!mesh->GetArtName().empty()) collision->m_meshName = mesh->GetArtName();
        }
    }
    auto current = MakeMessage<MsgSetCurrentTool>();
    current.tool = collision;
    tool->Broadcast(current);
    collision->Init();
}

void ModelTool::TopGround(void* clientData) {
    auto* tool = static_cast<ModelTool*>(clientData);
    // The slot tells OnArtChosen which side to texture: 0 is the top, 1 the front. Both sides
    // choose from category 1.
    tool->m_groundSlot = 0;
    tool->OpenArtChoice(1);
}

void ModelTool::FrontGround(void* clientData) {
    auto* tool = static_cast<ModelTool*>(clientData);
    tool->m_groundSlot = 1;
    tool->OpenArtChoice(1);
}

void ModelTool::AssetButton(void* clientData) {
    auto* button = static_cast<ArtButtonEntry*>(clientData);
    auto art = MakeMessage<MsgGetArt>();
    art.name = button->name.c_str();
    button->tool->Broadcast(art);
    // A name the register no longer knows changes nothing and leaves the choice open.
    if (art.entry == nullptr) return;
    button->tool->OnArtChosen(art.entry);
}

void ModelTool::OnArtChosen(ArtEntry* entry) {
    if ((m_flags & ToolFlags::Model) == 0 || entry == nullptr) return;
    // With no model (the tool went idle) a click has nothing to dress.
    Model* model = GetModel();
    if (model == nullptr) return;
    if (m_renderKind == 1) {
        model->SetMesh(entry->folderName.c_str());
        SetMeshName(entry->folderName.c_str());
        ShowArtBar(false, 0);
    } else if (m_renderKind == 3) {
        if (GeometryRenderable* geometry = model->GetGeometryRenderable()) {
            if (m_groundSlot == 0) {
                geometry->SetTopTexture(entry->folderName.c_str());
                CopyText(m_topGroundText, entry->folderName.c_str());
            } else {
                geometry->SetFrontTexture(entry->folderName.c_str());
                CopyText(m_frontGroundText, entry->folderName.c_str());
            }
        }
        ShowArtBar(false, 0);
    }
    // Ends the choice here, so that the mouse release that follows finds it closed and does not
    // lift the blocks again.
    m_artChoiceOpen = false;
    SetSelectionBlocked(false);
    SetRightClickBlocked(false);
}
