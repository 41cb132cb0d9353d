/*
 * Edits the collision shapes and physics values of a rigid body, on top of the model tool. In
 * collision mode, entered by the "Collision" tool itself or by the EditShape button, placing and
 * selected frames both run CollisionEditUpdate, which floats the body before the camera and lets
 * shapes be picked, dragged, copied and deleted. Gizmos draw new shapes, and their done callbacks
 * add them to the body. A basis is a list of shape offsets in the order of m_shapes, so adding or
 * removing a shape must change the bases as well. EditShape saves placement, direction, basis and
 * clip speed, which are put back when editing ends.
 */
#include "editor/RigidBodyTool.h"

#include <algorithm>
#include <cmath>

#include "editor/Gizmo.h"
#include "editor/InputFlags.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/PolygonShape.h"
#include "physics/RigidBody.h"
#include "physics/Shape.h"
#include "platform/BarLayer.h"
#include "rendering/AnimationClip.h"
#include "rendering/Camera.h"
#include "rendering/MeshRenderable.h"

using namespace InputFlags;

namespace {

// The distance along the camera's forward vector at which an edited body is held.
constexpr float kFloatDistance = 800.0f;
constexpr float kRadiansToDegrees = 57.2957763671875f;
// The body's mesh renderable when it has clips to step through, else null.
MeshRenderable* AnimatedMesh(RigidBody* body) {
    MeshRenderable* mesh = body != nullptr ? body->GetMeshRenderable() : nullptr;
    return mesh != nullptr && !mesh->m_clips.empty() ? mesh : nullptr;
}

// The buttons BuildBars hides and EditShape brings out; the end of editing hides them again
// through the same list. SwitchAnimation appears only for a mesh with clips.
const char* const kCollisionButtons[] = {"AddCircleShape", "AddBoxShape", "AddPolygonShape", "PhysicsStart",
                                         "SwitchBasis",    "AddBasis",    "RemoveBasis",     "SwitchAnimation",
                                         "SwitchDirection"};

}  // namespace

RigidBodyTool::RigidBodyTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : ModelTool(engine, cursor, input) {
    // The path is more than a label: BuildBars, InitNewObject and InCollisionMode compare it with
    // "Collision" to choose their behaviour.
    m_toolPath = "Collision";
    m_objectType = 10;
}

RigidBody* RigidBodyTool::GetBody() const { return dynamic_cast<RigidBody*>(CurrentObject()); }

// The pick is kept as an index and checked at each use, so an index past the end of the list gives
// null. -1 means no shape is picked.
Shape* RigidBodyTool::PickedShape() const {
    RigidBody* body = GetBody();
    if (body == nullptr || m_pickedShapeIndex < 0 || static_cast<std::size_t>(m_pickedShapeIndex) >= body->m_shapes.size()) {
        return nullptr;
    }
    return body->m_shapes[static_cast<std::size_t>(m_pickedShapeIndex)];
}

// Two ways lead here: the "Collision" tool is in this mode all the time, another body tool only
// between EditShape and the end of its editing.
bool RigidBodyTool::InCollisionMode() const { return m_toolPath == "Collision" || m_collisionEditing; }

// ---- Bars ----------------------------------------------------------------------

void RigidBodyTool::BuildBars() {
    const bool collisionTool = m_toolPath == "Collision";
    if (collisionTool) {
        // Set before ModelTool::BuildBars, which reads m_flags to decide whether to build the
        // model section. With Model as the only flag, the collision and physics sections below are
        // left out for this tool. CollisionEditUpdate skips the command "Void".
        m_shapeCommand = "Void";
        m_pickedShapeIndex = -1;
        m_flags = ToolFlags::Model;
        m_renderKind = 1;
        m_artCategory = 0;
    }
    ModelTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    TweakBar* buttons = m_bars[2].get();
    if (collisionTool || (m_flags & ToolFlags::Collision) != 0) {
        buttons->AddSeparator("PhysicsStart", "");
        bars::AddButton(buttons->GetBar(), "AddCircleShape", &RigidBodyTool::AddCircleShape, this, "");
        bars::AddButton(buttons->GetBar(), "AddBoxShape", &RigidBodyTool::AddBoxShape, this, "");
        bars::AddButton(buttons->GetBar(), "AddPolygonShape", &RigidBodyTool::AddPolygonShape, this, "");
    }
    if ((m_flags & ToolFlags::Collision) != 0) {
        parameters->AddSeparator("CollisionStart", "");
        bars::AddVarRO(parameters->GetBar(), "Animation", bars::kTypeStdString, &m_animation, "");
        parameters->AddFloat("AnimationTime", &m_animationTime, "w");
        parameters->SetMin("AnimationTime", 0);
        parameters->SetStep("AnimationTime", 0.01f);
        parameters->AddInt("ShapeBasis", &m_shapeBasis, "r");
        buttons->AddSeparator("CollisionStart", "");
        bars::AddButton(buttons->GetBar(), "EditShape", &RigidBodyTool::EditShape, this, "");
        bars::AddButton(buttons->GetBar(), "SwitchBasis", &RigidBodyTool::SwitchBasis, this, "");
        bars::AddButton(buttons->GetBar(), "AddBasis", &RigidBodyTool::AddBasis, this, "");
        bars::AddButton(buttons->GetBar(), "RemoveBasis", &RigidBodyTool::RemoveBasis, this, "");
        bars::AddButton(buttons->GetBar(), "SwitchAnimation", &RigidBodyTool::SwitchAnimation, this, "");
        bars::AddButton(buttons->GetBar(), "SwitchDirection", &RigidBodyTool::SwitchDirection, this, "");
        // These stay hidden until EditShape starts editing, since they act on a basis or a clip
        // chosen there.
        for (const char* name : {"CollisionStart", "Animation", "AnimationTime", "ShapeBasis"}) {
            parameters->SetVarVisible(name, false);
        }
        for (const char* name : kCollisionButtons) buttons->SetVarVisible(name, false);
    }
    if ((m_flags & ToolFlags::Physics) != 0) {
        parameters->AddSeparator("PhysicsStart", "");
        parameters->AddFloat("InverseMass", &m_inverseMass, "w");
        parameters->SetMin("InverseMass", 0);
        // The limits act on what the user types: both restitution and friction run from 0 to 1 in
        // steps of 0.01.
        parameters->AddFloat("Restitution", &m_restitution, "w");
        parameters->SetMin("Restitution", 0);
        parameters->SetMax("Restitution", 1);
        parameters->SetStep("Restitution", 0.01f);
        parameters->AddFloat("Friction", &m_friction, "w");
        parameters->SetMin("Friction", 0);
        parameters->SetMax("Friction", 1);
        parameters->SetStep("Friction", 0.01f);
    }
}

// ---- Objects -------------------------------------------------------------------

void RigidBodyTool::InitNewObject() {
    // The base gives the body its mesh first, so BuildShapes below runs with the mesh already set.
    ModelTool::InitNewObject();
    RigidBody* body = GetBody();
    if (body == nullptr) return;
    m_restitution = 0.0f;
    m_friction = 0.0f;
    // Panel field and body get the same number, so that the next ApplyValues does not change a
    // fresh body.
    m_inverseMass = 200.0f;
    body->m_inverseMass = 200.0f;
    body->SetRestitution(0.0f);
    body->SetFriction(0.0f);
    body->BuildShapes();
    // Category 0 offers all art, since any of it may need a collision body.
    if (m_toolPath == "Collision") ShowArtBar(true, 0);
}

void RigidBodyTool::Select(Object* object) {
    ModelTool::Select(object);
    RigidBody* body = GetBody();
    if (body == nullptr) return;
    // Restitution and friction are read from the first shape, which stands for the whole body in
    // the panel; a body without shapes shows 0.
    m_restitution = body->m_shapes.empty() ? 0.0f : body->m_shapes.front()->m_restitution;
    m_friction = body->m_shapes.empty() ? 0.0f : body->m_shapes.front()->m_friction;
    m_inverseMass = body->m_inverseMass;
}

void RigidBodyTool::ApplyValues() {
    ModelTool::ApplyValues();
    RigidBody* body = GetBody();
    if (body == nullptr || (m_flags & ToolFlags::Physics) == 0) return;
    // The bar's bounds hold what is typed; a value read from the body is
    // written back as it was read.
    body->SetRestitution(m_restitution);
    body->SetFriction(m_friction);
    body->m_inverseMass = m_inverseMass;
}

void RigidBodyTool::OnArtChosen(ArtEntry* entry) {
    ModelTool::OnArtChosen(entry);
    RigidBody* body = GetBody();
    if (body == nullptr || entry == nullptr) return;
    if (m_renderKind == 1) {
        // The old shapes belonged to the previous mesh. The bases go with them, because their
        // entries are matched to shapes by index, and -1 records that no basis is current before
        // the shapes are built anew.
        body->RemoveAllShapes();
        body->m_bases.clear();
        body->m_currentBasis = -1;
        body->BuildShapes();
        // The old index would now pick an unrelated new shape.
        m_pickedShapeIndex = -1;
    }
    if (InCollisionMode()) FloatBeforeCamera();
}

// ---- Frames --------------------------------------------------------------------

bool RigidBodyTool::PlacingUpdate() {
    // Both kinds of frame share one editing routine, so a body can be edited while it is still
    // being placed.
    if (InCollisionMode() && GetBody() != nullptr) return CollisionEditUpdate();
    return ModelTool::PlacingUpdate();
}

bool RigidBodyTool::SelectedUpdate() {
    if (InCollisionMode() && GetBody() != nullptr) return CollisionEditUpdate();
    return ModelTool::SelectedUpdate();
}

void RigidBodyTool::FloatBeforeCamera() {
    RigidBody* body = GetBody();
    auto camera = MakeMessage<MsgGetCamera>();
    Broadcast(camera);
    if (body == nullptr || camera.camera == nullptr) return;
    // A camera at z 1000 looking along (0, 0, -1) puts the body at z 200.
    const Vector4 p = camera.camera->m_position + camera.camera->m_forward * kFloatDistance;
    body->SetPosition(p.x, p.y, p.z, p.w);
}

bool RigidBodyTool::CollisionEditUpdate() {
    RigidBody* body = GetBody();
    FloatBeforeCamera();
    // Puts the cursor on the body's plane, since the hit tests and drags below compare it directly
    // with shape positions.
    SetCursorDepth(body->m_position.z);
    if (!m_shapeCommand.empty() && m_shapeCommand != "Void") RunCommand(m_shapeCommand);
    // A command may leave the tool without its body, so the pointer is fetched again after
    // commands and null ends the frame.
    body = GetBody();
    if (body == nullptr) return false;
    if (!m_collisionEditing) {
        RunCommand("Stop");
        if (GetBody() == nullptr) return false;
        // m_selected is on only for this one call, so that the tweaks act on a body still being
        // placed; the old value is put back straight after.
        const bool wasSelected = m_selected;
        m_selected = true;
        RunTweakCommands();
        m_selected = wasSelected;
    } else {
        RunTweakCommands();
    }
    body = GetBody();
    if (body == nullptr) return false;
    const Vector3 cursor = m_cursor->Xyz();

    // A release counts as a pick only if it ends neither a shape's drawing nor a drag. After a
    // drag it just clears the flag, so the release does not pick whatever lies under the cursor.
    if (Held(LeftMouseReleased) && !m_shapeBeingAdded) {
        if (m_shapeDragged) {
            m_shapeDragged = false;
        } else {
            // Where shapes overlap, the first in the body's order that contains the cursor is
            // picked, because the loop stops there.
            for (std::size_t i = 0; i < body->m_shapes.size(); ++i) {
                Shape* shape = body->m_shapes[i];
                const int32_t kind = shape->GetType();
                if (kind != ShapeKind::Circle && kind != ShapeKind::Box && kind != ShapeKind::Polygon) continue;
                if (!shape->ContainsPoint(*m_cursor)) continue;
                m_pickedShapeIndex = static_cast<int>(i);
                m_shapeCommand = kind == ShapeKind::Circle ? "Circle" : kind == ShapeKind::Box ? "Box" : "Polygon";
                if (kind == ShapeKind::Polygon) {
                    Gizmo* gizmo = CreatePolygonGizmo();
                    gizmo->Start(GizmoMode::Edit);
                    gizmo->SetShape(shape);
                }
                break;
            }
        }
    }
    if (Shape* picked = PickedShape()) {
        if (Held(LeftMouseHeld) && !m_copyFollows) {
            // The hit test is needed only to start a drag. After that the shape follows even if
            // the cursor runs out of it.
            if (!m_shapeDragged && picked->ContainsPoint(*m_cursor)) {
                const Vector4 position = picked->GetPosition();
                // The offset keeps the shape from jumping its centre onto the cursor: a shape at x
                // 100 grabbed at x 90 has offset 10, and moving the cursor to 95 puts it at 105.
                m_grabOffset = Vector3(position.x - cursor.x, position.y - cursor.y, position.z - cursor.z);
                m_shapeDragged = true;
            }
            if (m_shapeDragged) picked->SetPosition(Vector4(cursor.x + m_grabOffset.x, cursor.y + m_grabOffset.y,
                                                            cursor.z + m_grabOffset.z, 0.0f));
        }
        if (m_copyFollows) {
            picked->SetPosition(Vector4(cursor.x, cursor.y, cursor.z, 0.0f));
            // The copy is dropped where the left button is released; until then it sits centred on
            // the cursor.
            if (Held(LeftMouseReleased)) m_copyFollows = false;
        }
        if (Held(DeleteKeyHeld)) {
            // picked is not used again after this, as the shape has left the body.
            DeletePickedShape();
        } else if (Held(CtrlKeyHeld | CKeyHeld) && !m_copyFollows) {
            if (Shape* copy = body->AddShape(picked->GetType())) {
                GrowBases();
                copy->CopyFrom(*picked);
                // The new shape is last in the list, and picking it makes the follow step above
                // move the copy and not the original.
                m_pickedShapeIndex = static_cast<int>(body->m_shapes.size()) - 1;
                m_copyFollows = true;
            }
        }
    }
    if (MeshRenderable* mesh = AnimatedMesh(body)) {
        // Keeps a typed time within the clip: 3.0 on a clip of 2.5 becomes 2.5, which the panel
        // then shows too.
        if (mesh->m_currentClip != nullptr) m_animationTime = std::min(m_animationTime, mesh->m_currentClip->m_duration);
        // The clip stands still at the chosen time. A time chosen before the
        // last one is no clip running out: the playback forgets its last time.
        mesh->m_speed = 0.0f;
        mesh->m_time = m_animationTime;
        mesh->m_previousClipTime = 0.0f;
    }
    // Runs after the shape edits of this frame and before the exit below, which switches to
    // another basis; a later call would record the shapes under the wrong one.
    WriteBackBasis();

    if (Held(RightMouseReleased) && m_collisionEditing) {
        m_collisionEditing = false;
        SetSelectionBlocked(false);
        SetRightClickBlocked(false);
        for (const char* name : kCollisionButtons) m_bars[2]->SetVarVisible(name, false);
        for (const char* name : {"Animation", "AnimationTime", "ShapeBasis"}) m_bars[1]->SetVarVisible(name, false);
        // The body returns to the basis it had before editing, then to its place, facing and clip
        // speed. EditShape is shown last, ready for another round.
        body->SwitchBasis(m_basisBeforeEditing);
        RestoreSavedPlacement();
        RestoreMeshSpeed();
        m_bars[2]->SetVarVisible("EditShape", true);
    }
    return RunTweakCommands();
}

void RigidBodyTool::WriteBackBasis() {
    RigidBody* body = GetBody();
    // Nothing is written unless m_shapeBasis names an existing basis, so a body without bases
    // passes through unchanged.
    if (body == nullptr || m_shapeBasis < 0 || static_cast<std::size_t>(m_shapeBasis) >= body->m_bases.size()) return;
    body->UpdateAngleFromUp();
    ShapeBasis& basis = body->m_bases[static_cast<std::size_t>(m_shapeBasis)];
    // Every shape has an entry, so a written shape file never runs short.
    while (basis.size() < body->m_shapes.size()) basis.push_back(ShapeOffset{});
    // A basis holds the shapes as they lie on the body turned upright. The
    // turn is read from the up vector itself: the body's angle stands at 0
    // for the slight tilts a character takes on a slope, while its shapes
    // turn with it.
    const float tilt = std::atan2(-body->m_up.x, body->m_up.y) * kRadiansToDegrees;
    const Matrix4 upright = Matrix4::TurnAboutZ(-tilt);
    const Matrix4 turned = Matrix4::TurnAboutZ(tilt);
    // Brings an angle into the range from 0 up to 360, so that equal directions compare equal: -30
    // becomes 330 and 725 becomes 5. fmod keeps the sign of its input, hence the addition.
    auto wrapped = [](float degrees) {
        degrees = std::fmod(degrees, 360.0f);
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    };
    for (std::size_t i = 0; i < body->m_shapes.size(); ++i) {
        Shape* shape = body->m_shapes[i];
        const Vector3 position = shape->GetPosition().Xyz() - body->m_position.Xyz();
        ShapeOffset& offset = basis[i];
        // A shape that lies where its entry puts it keeps the entry as it
        // was read: turning it upright and back in floats would leave a
        // trace in the file of a save with no edit.
        const Vector3 placed = turned.RotateVector(Vector3(offset.x, offset.y, offset.z));
        // A shape's own angle follows the body's angle, which the body keeps
        // at 0 through those tilts.
        const float angleOff = std::fabs(wrapped(offset.angle + body->m_angle) - wrapped(shape->GetAngle()));
        // The second angle test covers the seam at 360: 359.9995 and 0.0004 differ by 359.9991 but
        // are the same direction within the tolerance.
        if ((placed - position).Length() < 1e-3f && (angleOff < 1e-3f || angleOff > 360.0f - 1e-3f)) continue;
        const Vector3 local = upright.RotateVector(position);
        // Angle and position are stored relative to the body. A shape at 10 degrees on a body at
        // 30 is stored as 340, and a shape 50 along the up vector (-1, 0) is stored at y 50.
        offset = ShapeOffset{wrapped(shape->GetAngle() - body->m_angle), local.x, local.y, local.z};
    }
}

// Has to follow each successful AddShape, so that entry i goes on describing shape i in all bases.
// WriteBackBasis later fills in the entry of the basis being edited.
void RigidBodyTool::GrowBases() {
    RigidBody* body = GetBody();
    if (body == nullptr) return;
    for (ShapeBasis& basis : body->m_bases) basis.push_back(ShapeOffset{});
}

void RigidBodyTool::DeletePickedShape() {
    RigidBody* body = GetBody();
    Shape* picked = PickedShape();
    if (body == nullptr || picked == nullptr) return;
    // The index is taken before anything is removed. With shape 1 of three gone, the old shape 2
    // becomes shape 1, and its entry has to move up in the same way.
    const auto index = static_cast<std::size_t>(m_pickedShapeIndex);
    // The body drops the entry of its current basis; every other basis
    // drops its entry here, so all stay aligned with the shapes.
    for (std::size_t b = 0; b < body->m_bases.size(); ++b) {
        if (static_cast<int>(b) == body->m_currentBasis) continue;
        ShapeBasis& basis = body->m_bases[b];
        if (index < basis.size()) basis.erase(basis.begin() + static_cast<std::ptrdiff_t>(index));
    }
    body->RemoveShape(picked);
    // A polygon gizmo may have been started on this shape, so it is stopped once the shape is
    // gone.
    StopGizmos();
    m_pickedShapeIndex = -1;
    // Both flags are cleared so that a drag or copy under way does not carry over to the next
    // shape picked.
    m_shapeDragged = false;
    m_copyFollows = false;
}

void RigidBodyTool::RestoreSavedPlacement() {
    RigidBody* body = GetBody();
    if (body == nullptr) return;
    body->SetPosition(m_savedPosition.x, m_savedPosition.y, m_savedPosition.z, 0.0f);
    // The saved vector is the body's facing; SetDirection turns the up
    // vector, and would turn the body a quarter about z.
    body->m_direction = m_savedDirection;
}

void RigidBodyTool::RestoreMeshSpeed() {
    // The flag makes the restore happen once per save of the speed; a second call from Stop after
    // a normal exit does nothing.
    if (!m_meshSpeedSaved) return;
    m_meshSpeedSaved = false;
    if (MeshRenderable* mesh = AnimatedMesh(GetBody())) mesh->m_speed = m_savedMeshSpeed;
}

void RigidBodyTool::Stop() {
    // The body is put back while the tool still holds it: the tool's own
    // stop lets it go.
    if (m_collisionEditing && !IsGizmoActive()) {
        RestoreSavedPlacement();
        RestoreMeshSpeed();
        m_collisionEditing = false;
    }
    ModelTool::Stop();
}

// ---- Adding shapes --------------------------------------------------------------

void RigidBodyTool::StartAdding(int32_t kind, const char* command) {
    // Keeps the mouse releases made while drawing from picking a shape, until a done callback
    // clears it. Dropping the old pick keeps the same mouse motion from dragging that shape.
    m_shapeBeingAdded = true;
    m_pickedShapeIndex = -1;
    Gizmo* gizmo = kind == GizmoType::Polygon ? CreatePolygonGizmo() : GetGizmo(kind);
    if (gizmo == nullptr) return;
    gizmo->Start(GizmoMode::Draw);
    // CollisionEditUpdate runs this command in its frames until the done callback clears it.
    m_shapeCommand = command;
}

void RigidBodyTool::AddCircleShape(void* clientData) {
    static_cast<RigidBodyTool*>(clientData)->StartAdding(GizmoType::Circle, "Circle");
}
void RigidBodyTool::AddBoxShape(void* clientData) {
    static_cast<RigidBodyTool*>(clientData)->StartAdding(GizmoType::Box, "Box");
}
void RigidBodyTool::AddPolygonShape(void* clientData) {
    static_cast<RigidBodyTool*>(clientData)->StartAdding(GizmoType::Polygon, "Polygon");
}

void RigidBodyTool::OnCircleDrawDone(GizmoStatus& status) {
    // The cast is unchecked, so this callback relies on being called with the status of a circle
    // gizmo. The box and polygon callbacks depend on theirs in the same way.
    auto& circle = static_cast<CircleGizmoStatus&>(status);
    if (RigidBody* body = GetBody()) {
        if (auto* shape = dynamic_cast<CircleShape*>(body->AddShape(ShapeKind::Circle))) {
            // Called only once the shape exists; an entry without a shape would put the bases out
            // of step.
            GrowBases();
            shape->SetPosition(Vector4(circle.centre.x, circle.centre.y, circle.centre.z, 0.0f));
            shape->m_radius = circle.radius;
        }
    }
    // Done even when no shape was added, or the tool would go on running the command and ignoring
    // picks.
    m_shapeCommand.clear();
    m_shapeBeingAdded = false;
}

void RigidBodyTool::OnBoxDrawDone(GizmoStatus& status) {
    auto& box = static_cast<BoxGizmoStatus&>(status);
    if (RigidBody* body = GetBody()) {
        if (auto* shape = dynamic_cast<BoxShape*>(body->AddShape(ShapeKind::Box))) {
            GrowBases();
            shape->SetPosition(Vector4(box.centre.x, box.centre.y, box.centre.z, 0.0f));
            // The gizmo reports half extents and the shape stores half extents, so no scaling is
            // needed.
            shape->m_halfWidth = box.halfWidth;
            shape->m_halfHeight = box.halfHeight;
        }
    }
    m_shapeCommand.clear();
    m_shapeBeingAdded = false;
}

void RigidBodyTool::OnPolygonDrawDone(GizmoStatus& status) {
    auto& polygon = static_cast<PolygonGizmoStatus&>(status);
    if (RigidBody* body = GetBody()) {
        if (auto* shape = dynamic_cast<PolygonShape*>(body->AddShape(ShapeKind::Polygon))) {
            GrowBases();
            for (const Vector3& point : polygon.drawnPolygon.m_points) shape->AddPoint(point);
            // Closed only after all the points are in.
            shape->Close(false);
        }
    }
    m_shapeCommand.clear();
    m_shapeBeingAdded = false;
}

// ---- Collision editing buttons ---------------------------------------------------

void RigidBodyTool::EditShape(void* clientData) {
    auto* tool = static_cast<RigidBodyTool*>(clientData);
    RigidBody* body = tool->GetBody();
    if (body == nullptr) return;
    tool->m_bars[2]->SetVarVisible("EditShape", false);
    tool->m_collisionEditing = true;
    tool->SetSelectionBlocked(true);
    tool->SetRightClickBlocked(true);
    // Position, basis and facing are saved before editing changes them; the next frame already
    // moves the body before the camera.
    tool->m_savedPosition = body->m_position.Xyz();
    for (const char* name : {"AddCircleShape", "AddBoxShape", "AddPolygonShape", "PhysicsStart", "SwitchBasis",
                             "AddBasis", "RemoveBasis", "SwitchDirection"}) {
        tool->m_bars[2]->SetVarVisible(name, true);
    }
    tool->m_bars[1]->SetVarVisible("CollisionStart", true);
    tool->m_bars[1]->SetVarVisible("ShapeBasis", true);
    tool->m_basisBeforeEditing = body->m_currentBasis;
    tool->m_savedDirection = body->m_direction;
    // Editing needs a basis to write into, so a body without one gets one and index 0 is valid
    // from here on.
    if (body->m_bases.empty()) body->AddBasis();
    tool->m_shapeBasis = 0;
    body->SwitchBasis(0);
    if (body->m_currentBasis < 0) body->m_currentBasis = 0;
    MeshRenderable* mesh = AnimatedMesh(body);
    for (const char* name : {"Animation", "AnimationTime"}) tool->m_bars[1]->SetVarVisible(name, mesh != nullptr);
    tool->m_bars[2]->SetVarVisible("SwitchAnimation", mesh != nullptr);
    if (mesh == nullptr) return;
    tool->m_animationTime = 0.0f;
    // Saves the speed only if none is held already; otherwise the 0 set below could be saved as
    // the mesh's own speed.
    if (!tool->m_meshSpeedSaved) {
        tool->m_savedMeshSpeed = mesh->m_speed;
        tool->m_meshSpeedSaved = true;
    }
    // The first clip is started and then held at time 0, so that shapes are fitted to a still pose
    // that AnimationTime can step through.
    mesh->PlayAnimationIndex(0, 0.0f);
    mesh->m_speed = 0.0f;
    mesh->m_time = 0.0f;
    tool->m_animation = mesh->m_clips.front() != nullptr ? mesh->m_clips.front()->m_name : std::string();
}

void RigidBodyTool::SwitchAnimation(void* clientData) {
    auto* tool = static_cast<RigidBodyTool*>(clientData);
    MeshRenderable* mesh = AnimatedMesh(tool->GetBody());
    if (mesh == nullptr) return;
    const int count = static_cast<int>(mesh->m_clips.size());
    const int current = mesh->GetAnimationIndex();
    // Steps around the list: with three clips, index 2 is followed by 0. An index outside the list
    // also starts at 0.
    const int next = current >= 0 && current < count ? (current + 1) % count : 0;
    mesh->PlayAnimationIndex(next, 0.0f);
    mesh->m_speed = 0.0f;
    tool->m_animationTime = 0.0f;
    AnimationClip* clip = mesh->m_clips[static_cast<std::size_t>(next)];
    tool->m_animation = clip != nullptr ? clip->m_name : std::string();
}

void RigidBodyTool::SwitchBasis(void* clientData) {
    auto* tool = static_cast<RigidBodyTool*>(clientData);
    RigidBody* body = tool->GetBody();
    // Without a basis there is nothing to switch to.
    if (body == nullptr || body->m_bases.empty()) return;
    // Wraps to the first basis after the last: with two bases, 1 is followed by 0.
    tool->m_shapeBasis = (tool->m_shapeBasis + 1) % static_cast<int>(body->m_bases.size());
    body->SwitchBasis(tool->m_shapeBasis);
}

void RigidBodyTool::AddBasis(void* clientData) {
    auto* tool = static_cast<RigidBodyTool*>(clientData);
    RigidBody* body = tool->GetBody();
    if (body == nullptr) return;
    body->AddBasis();
    // The new basis becomes the one being edited, so WriteBackBasis writes to it from the next
    // frame on.
    tool->m_shapeBasis = static_cast<int>(body->m_bases.size()) - 1;
    ShapeBasis& basis = body->m_bases.back();
    for (Shape* shape : body->m_shapes) {
        const Vector4 position = shape->GetPosition();
        basis.push_back(ShapeOffset{shape->GetAngle(), position.x, position.y, position.z});
    }
}

void RigidBodyTool::RemoveBasis(void* clientData) {
    auto* tool = static_cast<RigidBodyTool*>(clientData);
    RigidBody* body = tool->GetBody();
    // The first basis cannot be removed, so the step down to removed - 1 does not go below 0.
    if (body == nullptr || tool->m_shapeBasis == 0) return;
    const int removed = tool->m_shapeBasis;
    tool->m_shapeBasis = removed - 1;
    body->RemoveBasis(removed);
    // The body's index may name the basis just taken out, so it is set to none before the switch.
    // Removing basis 2 leads to basis 1.
    body->m_currentBasis = -1;
    body->SwitchBasis(tool->m_shapeBasis);
}

void RigidBodyTool::SwitchDirection(void* clientData) {
    auto* tool = static_cast<RigidBodyTool*>(clientData);
    RigidBody* body = tool->GetBody();
    if (body == nullptr) return;
    // Only z changes, to exactly 1 or -1; a z of 0 becomes 1.
    body->m_direction.z = body->m_direction.z > 0.0f ? -1.0f : 1.0f;
}

// ---- Drawing, tweaks and saving --------------------------------------------------

void RigidBodyTool::Draw(Graphics& graphics) { DrawHelpers(graphics); }

void RigidBodyTool::DrawHelpers(Graphics& graphics) {
    RigidBody* body = GetBody();
    if (body == nullptr || !InCollisionMode()) return;
    Shape* picked = PickedShape();
    for (Shape* shape : body->m_shapes) {
        // The picked shape is drawn in red, the others in blue.
        shape->DebugDraw(graphics, shape == picked ? Vector4(1.0f, 0.0f, 0.0f, 1.0f) : Vector4(0.0f, 0.0f, 1.0f, 1.0f));
    }
}

// In collision mode the same keys act on the picked shape, and without one they do nothing; the
// body's own size is left alone.
void RigidBodyTool::TweakAltKeyMouseMotion() {
    if (!InCollisionMode()) {
        ModelTool::TweakAltKeyMouseMotion();
        return;
    }
    if (Shape* picked = PickedShape()) picked->Resize(m_cursorDelta.x, m_cursorDelta.y);
}

void RigidBodyTool::TweakCtrlKeyMouseMotion() {
    if (!InCollisionMode()) {
        ModelTool::TweakCtrlKeyMouseMotion();
        return;
    }
    // The vertical motion is passed on whole, without the 0.08 that the model's turns use.
    if (Shape* picked = PickedShape()) picked->Rotate(m_cursorDelta.y);
}

void RigidBodyTool::SaveData() {
    ModelTool::SaveData();
    RigidBody* body = GetBody();
    // Shapes are written only from the "Collision" tool or during editing, so an ordinary save
    // does not touch the shape data. A disabled body is passed over.
    if (body == nullptr || !(GetShortName() == "Collision" || m_collisionEditing)) return;
    if (body->m_disabled) return;
    auto write = MakeMessage<MsgWriteShape>();
    write.body = body;
    Broadcast(write);
}

void RigidBodyTool::BeforeLevelSave() {
    RigidBody* body = GetBody();
    // Cleared first, so that AfterLevelSave acts only when this call really moved the body.
    m_restoredForSave = false;
    if (body == nullptr || !m_collisionEditing) return;
    // The level keeps the body where it stood, not where it floats for editing.
    m_floatingPosition = body->m_position.Xyz();
    m_savedDirectionForSave = body->m_direction;
    RestoreSavedPlacement();
    m_restoredForSave = true;
}

void RigidBodyTool::AfterLevelSave() {
    RigidBody* body = GetBody();
    if (body == nullptr || !m_restoredForSave) return;
    // Puts the body back before the camera with the facing chosen during editing, so that a save
    // does not interrupt the work.
    body->SetPosition(m_floatingPosition.x, m_floatingPosition.y, m_floatingPosition.z, 0.0f);
    body->m_direction = m_savedDirectionForSave;
    m_restoredForSave = false;
}
