/*
 * Runs edit mode. Messages from the bus update the input flags, mouse position and cursor plane in
 * HandleMessage; Update then works out the world cursor, steps the tool box, moves a character
 * being placed, applies camera input and last drops the one-frame input. The tool box is given the
 * addresses of the cursor and the input flags rather than their values. SetActive saves the game
 * camera and swaps in a flat one, or the editor's own fallback when none answers, and asks for the
 * saved one on leaving; SwitchView trades flat for orbit through the same saved pose.
 */
#include "editor/LevelEditor.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>

#include "engine/MessageBus.h"

#include "characters/Character.h"
#include "editor/InputFlags.h"
#include "editor/Tool.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "logic/InputControlledCamera2D.h"
#include "logic/InputControlledCamera3D.h"
#include "logic/CameraType.h"
#include "logic/LevelState.h"
#include "logic/StaticCamera.h"
#include "logic/TargetCamera.h"
#include "objects/ObjectType.h"
#include "platform/Fatal.h"

namespace {

constexpr uint16_t kKeyTab = 9;
constexpr uint16_t kKeyE = 101;
constexpr uint16_t kKeyQ = 113;
constexpr uint16_t kKeyR = 114;
constexpr int32_t kFlatCameraType = 9;
constexpr int32_t kOrbitCameraType = 10;
constexpr float kOrbitCursorDistance = 1500.0f;
constexpr float kWheelZoomStep = 200.0f;
// The boost is added to kWheelZoomStep, so a wheel step grows from 200 through 210, 220 and so on
// to at most 265 units.
constexpr uint32_t kZoomBoostStep = 10;
constexpr uint32_t kZoomBoostMax = 65;
constexpr unsigned int kZoomPauseMs = 400;
// World units per pixel of vertical drag, about 36.4, so a drag of 10 pixels moves the camera by
// about 364.
constexpr float kDragZoomFactor = 200.0f / 5.5f;
constexpr float kOrbitWheelStep = 120.0f;
constexpr float kOverviewZoom = 14000.0f;
// A ray this close to parallel to the cursor plane meets it nowhere useful.
constexpr float kParallelRay = 1e-6f;

// OpenGL keeps an error until glGetError reads it, so a failure shows up at the first check after
// it. Update checks between its steps with its own __LINE__, which narrows the error down to the
// step before that line; the first check also catches whatever was left since the previous frame.
void CheckGlError(int line) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    char text[160];
    std::snprintf(text, sizeof text, "OpenGL error code 0x%x at line %i of %s. Game will now terminate.",
                  static_cast<unsigned>(error), line, "LevelEditor.cpp");
    FatalError(text, "OpengGL error");
}

}  // namespace

LevelEditor::LevelEditor(GameEngine& engine) : System(engine), m_toolBox(engine, &m_cursor, &m_inputFlags) {
    // The editor hears the bus only in edit mode; the tool box stays subscribed.
    Unsubscribe();
}

LevelEditor::~LevelEditor() = default;

void LevelEditor::Init() {
    Engine().GetGraphics().SetToolDrawHook(&Tool::DrawInFrame);
    m_toolBox.Init();
    BuildToolsBar();
    BuildLevelsBar();
    SetToolPreset(0);
    BuildParametersBar();
    BuildMusicBar();
    BuildNameBar();
}

void LevelEditor::Shutdown() {
    m_toolBox.Shutdown();
    Unsubscribe();
    m_toolButtons.clear();
    m_levelButtons.clear();
    m_musicButtons.clear();
    m_bars.clear();
}

// ---- Cameras -------------------------------------------------------------------

Camera* LevelEditor::ActiveCamera() const {
    // The query is answered inside the message itself, so the result is read only after Broadcast
    // returns. Callers treat null as no active camera.
    auto camera = MakeMessage<MsgGetCamera>();
    Broadcast(camera);
    return camera.camera;
}

void LevelEditor::SaveCamera(Camera* camera) {
    // A null camera leaves the earlier saved state untouched.
    if (camera == nullptr) return;
    m_saved.type = camera->GetType();
    m_saved.camera = camera;
    // Only target cameras follow something; for the other types the followed object is cleared, so
    // leaving edit mode does not ask for a stale one.
    auto* target = CameraType::IsTargetType(m_saved.type) ? dynamic_cast<TargetCamera*>(camera) : nullptr;
    m_saved.followed = target != nullptr ? target->GetTarget() : nullptr;
    // The zoom and roll of a cut or transition camera are not in its pose:
    // without them leaving edit mode would bring it back level and unzoomed.
    if (m_saved.type == CameraType::Cut || m_saved.type == CameraType::Transition) {
        if (const auto* still = dynamic_cast<const StaticCamera*>(camera)) {
            m_saved.zoom = still->m_zoom;
            m_saved.angle = still->m_rollAngle;
        }
    }
    // The pose is packed as three groups of four floats: position in 0 to 3, forward in 4 to 7, up
    // in 8 to 11. SetActive and SwitchView read it by these indices, so the layout must stay in
    // step with them.
    const Vector4* parts[3] = {&camera->m_position, &camera->m_forward, &camera->m_up};
    for (int i = 0; i < 3; ++i) {
        m_saved.pose[i * 4 + 0] = parts[i]->x;
        m_saved.pose[i * 4 + 1] = parts[i]->y;
        m_saved.pose[i * 4 + 2] = parts[i]->z;
        m_saved.pose[i * 4 + 3] = parts[i]->w;
    }
}

// Asks the camera switch for a camera type and answers the camera that is
// active afterwards when it is of that type. With no camera of that type the
// flat view goes on through the editor's own camera.
Camera* LevelEditor::SwitchToCamera(int32_t type) {
    auto setup = MakeMessage<MsgSwitchCamera>();
    setup.cameraType = type;
    // The outgoing camera is read before the request is sent, because afterwards ActiveCamera may
    // already answer the new one. Its position travels along as the starting point.
    Camera* before = ActiveCamera();
    if (before != nullptr) {
        setup.x = before->m_position.x;
        setup.y = before->m_position.y;
        setup.z = before->m_position.z;
    }
    setup.speed = 1.0f;
    setup.cutTime = -1;
    Broadcast(setup);
    Camera* camera = ActiveCamera();
    // The request itself reports no result, so success is judged by the type that is active now. A
    // null answer does not mean that nothing changed: callers have to put their own camera back.
    if (camera != nullptr && camera->GetType() == type) return camera;
    return nullptr;
}

void LevelEditor::SetActive(bool on) {
    // Stopped first in both directions, while the cameras and the bus subscription the tool worked
    // with are still in place.
    m_toolBox.StopCurrentTool();
    if (on) {
        m_active = true;
        // A key or button released outside edit mode was never seen: no held
        // bit may carry over into this session.
        m_inputFlags = 0;
        m_motionX = m_motionY = 0.0f;
        auto reset = MakeMessage<MsgResetLevel>();
        Broadcast(reset);
        Subscribe();
        m_player = FetchPlayer();

        Camera* game = ActiveCamera();
        // Nothing of an earlier session's camera may come back on leaving.
        m_saved = SavedCamera{};
        // Saving comes before the next line turns the camera to look along -Z, so that the pose
        // keeps the direction the game had, and before the switch below changes which camera is
        // active.
        SaveCamera(game);
        if (game != nullptr) game->m_forward = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
        // Zoom is the camera's z position, so the flat view starts at the height the game camera
        // had.
        m_zoom = game != nullptr ? game->m_position.z : m_fallbackCamera.m_position.z;

        m_editorCamera = SwitchToCamera(kFlatCameraType);
        m_usingFallback = m_editorCamera == nullptr;
        if (m_usingFallback) {
            if (game != nullptr) m_fallbackCamera.m_position = game->m_position;
            m_fallbackCamera.m_forward = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
            m_fallbackCamera.m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
            m_fallbackCamera.m_position.z = m_zoom;
            m_editorCamera = &m_fallbackCamera;
            // The fallback is not known to the camera switch, so the renderer is pointed at it
            // directly.
            auto render = MakeMessage<MsgSetRenderCamera>();
            render.camera = &m_fallbackCamera;
            Broadcast(render);
        }
        // The flat camera is given the address of m_zoom, so later changes to the zoom need no
        // message. The fallback has its z copied from m_zoom in Update instead.
        if (auto* flat = dynamic_cast<InputControlledCamera2D*>(m_editorCamera)) flat->SetZoom(&m_zoom);
        m_flatCamera = true;
        m_toolBox.SetOrbitView(false);

        // Only the first two bars open with edit mode, so the order in which m_bars is filled
        // decides which ones show. Leaving hides all of them.
        for (std::size_t i = 0; i < m_bars.size() && i < 2; ++i) m_bars[i]->SetVisible(true);

        auto recording = MakeMessage<MsgIsRecording>();
        Broadcast(recording);
        if (recording.value != 0) {
            auto stop = MakeMessage<MsgSetRecording>();
            stop.on = 0;
            Broadcast(stop);
        }
        auto current = MakeMessage<MsgGetCurrentLevel>();
        Broadcast(current);
        if (current.level != nullptr) m_levelName = current.level->GetName();
        // Gives the tools a valid cursor for the new camera before the first Update.
        ComputeCursor();
        return;
    }

    m_active = false;
    // A depth or plane that a tool asked for must not constrain the cursor of the next session.
    m_cursorDepth = kDefaultCursorDepth;
    m_planeX = m_planeY = m_planeZ = false;
    Unsubscribe();
    auto started = MakeMessage<MsgLevelStarted>();
    Broadcast(started);

    if (m_usingFallback) {
        // Nothing switched cameras on the way in; the game camera comes back
        // as it was.
        auto render = MakeMessage<MsgSetRenderCamera>();
        render.camera = m_saved.camera;
        Broadcast(render);
    } else {
        auto restore = MakeMessage<MsgSwitchCamera>();
        restore.cameraType = m_saved.type;
        restore.x = m_saved.pose[0];
        restore.y = m_saved.pose[1];
        restore.z = m_saved.pose[2];
        // SaveCamera fills zoom and angle for cut and transition cameras only; for other types
        // they go out as they stood in m_saved.
        restore.zoom = m_saved.zoom;
        restore.angle = m_saved.angle;
        restore.speed = 1.0f;
        restore.cutTime = -1;
        restore.target = m_saved.followed.Get();
        Broadcast(restore);
    }
    m_usingFallback = false;
    m_editorCamera = nullptr;
    auto clearLines = MakeMessage<MsgQueueEditorLine>();
    clearLines.add = 0;
    Broadcast(clearLines);
    for (auto& bar : m_bars) bar->SetVisible(false);
    m_flatCamera = true;
    m_toolBox.SetOrbitView(false);
}

Character* LevelEditor::FetchPlayer() {
    auto character = MakeMessage<MsgGetCharacter>();
    character.kind = 0;
    Broadcast(character);
    return character.character;
}

// ---- Cursor --------------------------------------------------------------------

void LevelEditor::ComputeCursor() {
    // Casts a ray from the camera through the mouse and cuts it with one axis-aligned plane: a Y
    // or X plane when set, otherwise a Z plane at the set value or at m_cursorDepth. Needs the
    // camera to be in its place already, since both the ray and its origin are asked for here.
    auto camera = MakeMessage<MsgGetCameraPosition>();
    Broadcast(camera);
    const Vector4 p(camera.x, camera.y, camera.z, 0.0f);
    auto unproject = MakeMessage<MsgScreenToWorld>();
    unproject.x = m_mouseX;
    unproject.y = m_mouseY;
    Broadcast(unproject);
    const Vector4 w(unproject.x, unproject.y, unproject.z, unproject.w);
    m_cursorRay = w;

    // A ray parallel to the plane meets it nowhere: the cursor stays where
    // it was, so no infinity reaches an object or a level file.
    Vector4 cursor = m_cursor;
    if (m_planeY) {
        if (std::fabs(w.y) > kParallelRay) {
            // Scaled so that y is 1, the direction times the height difference lands exactly on
            // the plane: with the camera at y 300 and the plane at 100, t is 200 and the cursor
            // gets y 100. The X case works the same way.
            const Vector4 d = w * (1.0f / w.y);
            const float t = p.y - m_planeValue;
            cursor = p - d * t;
        }
    } else if (m_planeX) {
        if (std::fabs(w.x) > kParallelRay) {
            const Vector4 d = w * (1.0f / w.x);
            const float t = p.x - m_planeValue;
            cursor = p - d * t;
        }
    } else if (std::fabs(w.z) > kParallelRay) {
        const float plane = m_planeZ ? m_planeValue : m_cursorDepth;
        // Here the ray is scaled to z -1, as it normally points down -Z. From (0, 0, 1000) with
        // ray (0.5, 0, -1) and a plane at 0, t is 1000 and the cursor becomes (500, 0, 0).
        const Vector4 d = w * (1.0f / -w.z);
        const float t = p.z - plane;
        cursor = p + d * t;
    }
    // One bad component rejects the whole point, so the cursor is never a mix of old and new
    // coordinates.
    if (std::isfinite(cursor.x) && std::isfinite(cursor.y) && std::isfinite(cursor.z)) m_cursor = cursor;
    m_cursor.w = 0.0f;
}

// ---- Update --------------------------------------------------------------------

void LevelEditor::Update(float dt) {
    // Takes over the zoom set at the end of the last frame before the cursor is computed, because
    // the cursor ray depends on where the camera stands.
    if (m_usingFallback) m_fallbackCamera.m_position.z = m_zoom;
    ComputeCursor();
    // A claim is made in CameraInput near the end of Update and has to outlast the messages that
    // arrive before the next one, so it is dropped here and not at the frame's end.
    m_cameraInputClaimed = false;
    CheckGlError(__LINE__);

    m_toolBox.Update(dt);
    CheckGlError(__LINE__);

    if (m_placingCharacter) {
        Character* player = FetchPlayer();
        m_player = player;
        if (player != nullptr) {
            // A Snake is moved first so that its fixed 16 ms step runs from the new place; the
            // second SetPosition then puts it on the cursor again, whatever that step did.
            if (player->GetType() == ObjectType::Snake) {
                player->SetPosition(m_cursor.x, m_cursor.y, m_cursor.z, m_cursor.w);
                player->Update(0.016f);
            }
            player->SetPosition(m_cursor.x, m_cursor.y, m_cursor.z, m_cursor.w);
        }
    }
    CheckGlError(__LINE__);

    // The orbit camera turns about the selected object, or about nothing.
    if (!m_flatCamera) {
        if (auto* orbit = dynamic_cast<InputControlledCamera3D*>(m_editorCamera)) {
            Tool* tool = m_toolBox.CurrentTool();
            orbit->SetPivot(tool != nullptr && tool->IsSelected() ? tool->CurrentObject() : nullptr);
        }
    }
    CheckGlError(__LINE__);

    PanelStep();
    CheckGlError(__LINE__);

    // The timer must know the current time before CameraInput asks whether the zoom pause has run
    // out.
    m_zoomTimer.Advance(SDL_GetTicks());
    CameraInput();
    CheckGlError(__LINE__);

    // The floor is applied after all zoom changes of the frame, so the wheel and drag code need no
    // check of their own.
    if (m_zoom < kMinimumZoom) m_zoom = kMinimumZoom;
    // Everything that reads input has run by now. Bits outside the mask last one frame, and the
    // motion is zeroed because a resting mouse sends no message: the last drag step would
    // otherwise be applied again each frame.
    m_inputFlags &= InputFlags::kKeptAtFrameEnd;
    m_motionX = m_motionY = 0.0f;
    CheckGlError(__LINE__);
}

void LevelEditor::CameraInput() {
    // A running tool command owns the wheel and the drag, and the overview keeps its fixed zoom
    // until it is toggled off.
    if (m_toolBox.IsBusy() || m_overview) return;
    using namespace InputFlags;
    if (m_flatCamera) {
        const bool down = (m_inputFlags & MouseWheelDown) != 0;
        const bool up = (m_inputFlags & MouseWheelUp) != 0;
        if (down || up) {
            // The boost grows when the wheel turns again within the pause. The first turn moves
            // 200; the next frame without wheel input starts the 400 ms timer; a turn before it
            // expires moves 210 and stops the timer, so the following pause is timed anew.
            // Unbroken wheel frames do not raise the boost, as no timer runs between them.
            if (!m_zoomTimer.IsIdle() && !m_zoomTimer.HasExpired()) {
                m_zoomBoost = std::min(m_zoomBoost + kZoomBoostStep, kZoomBoostMax);
                m_zoomTimer.Stop();
            }
            const float step = kWheelZoomStep + static_cast<float>(m_zoomBoost);
            if (down) m_zoom += step;
            if (up) m_zoom -= step;
            m_wheelZooming = true;
        } else if (m_wheelZooming) {
            m_wheelZooming = false;
            if (m_zoomTimer.IsIdle()) m_zoomTimer.Start(kZoomPauseMs);
        }
        if (m_zoomTimer.HasExpired()) {
            m_zoomBoost = 0;
            m_zoomTimer.Stop();
        }
        // Comparing with the full mask demands both Alt and the middle button; a plain non-zero
        // test would accept either one.
        if ((m_inputFlags & (AltKeyHeld | MiddleMouseHeld)) == (AltKeyHeld | MiddleMouseHeld)) {
            m_cameraInputClaimed = true;
            m_zoom += m_motionY * kDragZoomFactor;
        }
        return;
    }
    if (m_editorCamera == nullptr) return;
    Vector4 forward = m_editorCamera->m_forward;
    // A direction without length cannot be normalized and would spoil the camera position.
    if (forward.Xyz().Length() <= 0.0f) return;
    const Vector3 unit = forward.Xyz().Normalized();
    float move = 0.0f;
    if ((m_inputFlags & MouseWheelDown) != 0) move -= kOrbitWheelStep;
    if ((m_inputFlags & MouseWheelUp) != 0) move += kOrbitWheelStep;
    if ((m_inputFlags & (AltKeyHeld | LeftMouseHeld)) == (AltKeyHeld | LeftMouseHeld)) {
        // Upward motion is positive, so dragging up backs the camera away, which matches the flat
        // view, where it raises the zoom.
        move -= m_motionY * kDragZoomFactor;
    }
    m_editorCamera->m_position = m_editorCamera->m_position + Vector4(unit * move, 0.0f);
}

void LevelEditor::EndCharacterPlacing() {
    // Reached on every left click, so without this check an ordinary click would start the player
    // again.
    if (!m_placingCharacter) return;
    m_placingCharacter = false;
    if (Character* player = FetchPlayer()) player->Start();
}

// ---- Messages ------------------------------------------------------------------

void LevelEditor::HandleMessage(Message& message) {
    // The editor camera sees keys always, the mouse only while no tool
    // command runs, and nothing in a frame whose Alt drag zooms.
    const bool key = message.id == MsgKeyDown || message.id == MsgKeyUp;
    if (m_editorCamera != nullptr && (key || !m_toolBox.IsBusy()) && !m_cameraInputClaimed) {
        m_editorCamera->HandleInput(message);
    }
    // Runs for messages withheld from the camera too, so the held bits stay right while a tool is
    // busy.
    InputFlags::Apply(m_inputFlags, message);
    switch (message.id) {
        case MsgKeyDown:
            HandleEditorKey(As<MsgKeyDown>(message).key);
            break;
        case MsgMouseButtonDown:
            if (As<MsgMouseButtonDown>(message).button == 1) EndCharacterPlacing();
            break;
        case MsgMouseMotion: {
            auto& m = As<MsgMouseMotion>(message);
            m_mouseX = static_cast<float>(m.x);
            m_mouseY = static_cast<float>(m.y);
            m_motionX = static_cast<float>(m.dx);
            // Screen y grows downwards; the sign is turned so that moving the mouse up counts as
            // positive.
            m_motionY = static_cast<float>(-m.dy);
            break;
        }
        case MsgSetCursorDepth: {
            const float z = As<MsgSetCursorDepth>(message).value;
            // Zero is a request for the default depth and cannot be set as a depth itself. In the
            // orbit view the default lies 1500 below the camera's z, so a camera at z 2000 gives
            // 500.
            if (z != 0.0f) {
                m_cursorDepth = z;
            } else if (m_flatCamera || m_editorCamera == nullptr) {
                m_cursorDepth = kDefaultCursorDepth;
            } else {
                m_cursorDepth = m_editorCamera->m_position.z - kOrbitCursorDistance;
            }
            ComputeCursor();
            break;
        }
        case MsgGetCursor: {
            auto& m = As<MsgGetCursor>(message);
            // What is handed out is the ray through the mouse from the last ComputeCursor, not the
            // point in m_cursor.
            m.x = m_cursorRay.x;
            m.y = m_cursorRay.y;
            m.z = m_cursorRay.z;
            break;
        }
        case MsgSetCursorPlane: {
            auto& m = As<MsgSetCursorPlane>(message);
            m_planeValue = m.plane;
            // At most one plane is active: mode 1 fixes z, 2 fixes y and 3 fixes x. Any other mode
            // clears all three, and the cursor returns to the plane at m_cursorDepth.
            m_planeZ = m.mode == 1;
            m_planeY = m.mode == 2;
            m_planeX = m.mode == 3;
            ComputeCursor();
            break;
        }
        case MsgEditorSaveActiveCamera: {
            Camera* camera = ActiveCamera();
            if (camera != nullptr) {
                // Only type, camera and position are renewed; direction, zoom, roll and followed
                // object stay as they were in m_saved.
                m_saved.type = camera->GetType();
                m_saved.camera = camera;
                m_saved.pose[0] = camera->m_position.x;
                m_saved.pose[1] = camera->m_position.y;
                m_saved.pose[2] = camera->m_position.z;
                m_saved.pose[3] = camera->m_position.w;
            }
            m_player = FetchPlayer();
            m_toolBox.StopCurrentTool();
            break;
        }
        case MsgEditorSaveCamera:
            SaveCamera(As<MsgEditorSaveCamera>(message).camera);
            break;
        case MsgGetEditorZoom:
            As<MsgGetEditorZoom>(message).value = m_zoom;
            break;
        default:
            break;
    }
}

void LevelEditor::HandleEditorKey(uint16_t key) {
    switch (key) {
        case kKeyTab:
            SwitchView();
            break;
        case kKeyE:
            CycleToolPreset();
            break;
        case kKeyQ:
            SaveLevel();
            break;
        case kKeyR:
            ToggleOverview();
            break;
        default:
            break;
    }
}

void LevelEditor::SaveLevel() {
    Tool* current = m_toolBox.CurrentTool();
    // The same tool is told before and after the save, hence the kept pointer. It is looked up
    // again for SaveData, so that call goes to whichever tool is current once the broadcasts are
    // done.
    if (current != nullptr) current->BeforeLevelSave();
    auto save = MakeMessage<MsgSaveLevel>();
    Broadcast(save);
    if (current != nullptr) current->AfterLevelSave();
    auto globals = MakeMessage<MsgWriteGameObjectGlobals>();
    Broadcast(globals);
    if (Tool* tool = m_toolBox.CurrentTool()) tool->SaveData();
}

namespace {

// The movement keys held when the view switches are let go.
void ReleaseMoveKeys(Camera* camera) {
    if (auto* flat = dynamic_cast<InputControlledCamera2D*>(camera)) flat->m_moveFlags = 0;
    if (auto* orbit = dynamic_cast<InputControlledCamera3D*>(camera)) orbit->m_moveFlags = 0;
}

void StopPan(Camera* camera) {
    if (auto* flat = dynamic_cast<InputControlledCamera2D*>(camera)) flat->m_panVelocityX = flat->m_panVelocityY = 0.0f;
}

}  // namespace

void LevelEditor::SwitchView() {
    // Input goes to m_editorCamera alone, so once the view changes the old camera would miss the
    // key-up and still be moving when it comes back.
    ReleaseMoveKeys(m_editorCamera);
    if (m_flatCamera) {
        Camera* orbit = SwitchToCamera(kOrbitCameraType);
        if (orbit == nullptr) {
            ConsoleLine("LevelEditor", "no orbit camera answers; the view stays flat");
            // The switch may have changed the active camera; the flat one returns.
            if (m_usingFallback) {
                auto render = MakeMessage<MsgSetRenderCamera>();
                render.camera = &m_fallbackCamera;
                Broadcast(render);
            } else {
                SwitchToCamera(kFlatCameraType);
            }
            return;
        }
        m_editorCamera = orbit;
        m_flatCamera = false;
        // Copied before the lines below overwrite the camera: the pose it arrives with is stored
        // in exchange for the one it is given.
        const Vector4 pose[3] = {orbit->m_position, orbit->m_forward, orbit->m_up};
        // On the first switch m_saved still holds the game camera's pose and not one left by a
        // view, so the orbit camera keeps the pose it arrived with.
        if (!m_firstViewSwitch) {
            orbit->m_position = Vector4(m_saved.pose[0], m_saved.pose[1], m_saved.pose[2], m_saved.pose[3]);
            orbit->m_forward = Vector4(m_saved.pose[4], m_saved.pose[5], m_saved.pose[6], m_saved.pose[7]);
            orbit->m_up = Vector4(m_saved.pose[8], m_saved.pose[9], m_saved.pose[10], m_saved.pose[11]);
        }
        for (int i = 0; i < 3; ++i) {
            m_saved.pose[i * 4 + 0] = pose[i].x;
            m_saved.pose[i * 4 + 1] = pose[i].y;
            m_saved.pose[i * 4 + 2] = pose[i].z;
            m_saved.pose[i * 4 + 3] = 0.0f;
        }
        m_firstViewSwitch = false;
        // The cursor plane stays at least 1500 in front of the camera in z and never lies above
        // the default: a camera at z 1000 gives -500, used only if that is the lower of the two.
        m_cursorDepth = std::min(orbit->m_position.z - kOrbitCursorDistance, kDefaultCursorDepth);
        m_toolBox.SetOrbitView(true);
        return;
    }
    Camera* flat = SwitchToCamera(kFlatCameraType);
    if (flat == nullptr) {
        flat = &m_fallbackCamera;
        // From here on Update has to feed this camera its zoom, and leaving edit mode has to hand
        // the renderer the saved camera directly; both depend on this flag.
        m_usingFallback = true;
        auto render = MakeMessage<MsgSetRenderCamera>();
        render.camera = flat;
        Broadcast(render);
    }
    m_editorCamera = flat;
    m_cursorDepth = kDefaultCursorDepth;
    m_flatCamera = true;
    const Vector4 pose[3] = {flat->m_position, flat->m_forward, flat->m_up};
    flat->m_position = Vector4(m_saved.pose[0], m_saved.pose[1], m_saved.pose[2], m_saved.pose[3]);
    flat->m_forward = Vector4(m_saved.pose[4], m_saved.pose[5], m_saved.pose[6], m_saved.pose[7]);
    flat->m_up = Vector4(m_saved.pose[8], m_saved.pose[9], m_saved.pose[10], m_saved.pose[11]);
    for (int i = 0; i < 3; ++i) {
        m_saved.pose[i * 4 + 0] = pose[i].x;
        m_saved.pose[i * 4 + 1] = pose[i].y;
        m_saved.pose[i * 4 + 2] = pose[i].z;
        m_saved.pose[i * 4 + 3] = 0.0f;
    }
    if (auto* flatCamera = dynamic_cast<InputControlledCamera2D*>(flat)) flatCamera->SetZoom(&m_zoom);
    // Speed left from an earlier pan would carry the camera away from the pose just given to it.
    StopPan(flat);
    m_toolBox.SetOrbitView(false);
    auto clearLines = MakeMessage<MsgQueueEditorLine>();
    clearLines.add = 0;
    Broadcast(clearLines);
}

void LevelEditor::ToggleOverview() {
    // The overview works through m_zoom, which the orbit camera does not use.
    if (!m_flatCamera || m_editorCamera == nullptr) return;
    if (!m_overview) {
        m_overview = true;
        m_overviewZoom = m_zoom;
        m_overviewPosition = m_editorCamera->m_position;
        m_zoom = kOverviewZoom;
        StopPan(m_editorCamera);
        return;
    }
    m_overview = false;
    m_zoom = m_overviewZoom;
    // Only x and y are put back, since z follows from the zoom restored above.
    m_editorCamera->m_position.x = m_overviewPosition.x;
    m_editorCamera->m_position.y = m_overviewPosition.y;
    // Panning done during the overview must not push the view off the restored spot.
    StopPan(m_editorCamera);
}
