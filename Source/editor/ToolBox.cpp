/*
 * Keeps the editor's tools alive, steers one current tool at a time and answers the bus messages
 * that concern them. Init builds the tools from the catalogue into pool blocks and Shutdown
 * destroys them there, so the two belong together. In a frame, Update runs the current tool first
 * and SelectionStep second, so the selection logic sees what the tool has just reported.
 * SelectObject is the route by which a picked object changes the current tool, while HandleMessage
 * sets flags such as m_busy and m_suspended that the frame steps read.
 */
#include "editor/ToolBox.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

#include "editor/InputFlags.h"
#include "editor/RigidBodyTool.h"
#include "editor/Tool.h"
#include "editor/ToolCatalogue.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "objects/Object.h"
#include "objects/ObjectType.h"
#include "platform/Fatal.h"

namespace {

constexpr std::size_t kToolsPerBlock = 128;

// glGetError hands back one recorded error and resets it, so an error found here may come from any
// GL call since the last check, not just the nearest one. The line comes in as an argument because
// __LINE__ must expand at the call to name it.
void CheckGlError(int line) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    char text[160];
    std::snprintf(text, sizeof text, "OpenGL error code 0x%x at line %i of %s. Game will now terminate.",
                  static_cast<unsigned>(error), line, "ToolBox.cpp");
    FatalError(text, "OpengGL error");
}

bool IsArtType(int32_t type) {
    return type == ObjectType::ArtProp || type == ObjectType::Land || type == ObjectType::Light ||
           type == ObjectType::Edge;
}

// Whether the tool preset lets a pick take an art object of this type.
bool PresetTakesArt(int preset, int32_t type) {
    // Together with the non-art test in PickObject, preset 0 takes everything, 1 takes only Land,
    // 2 takes the other art types, and 3 takes only objects that are not art.
    switch (preset) {
        case 0: return true;
        case 1: return type == ObjectType::Land;
        case 2: return type != ObjectType::Land;
        default: return false;
    }
}

}  // namespace

// The cursor and input pointers are kept and read every frame, so both must outlive the tool box.
// The pool's element size is only a starting value; Init sets the one the tools need.
ToolBox::ToolBox(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : System(engine), m_cursor(cursor), m_input(input), m_toolPool(sizeof(void*), kToolsPerBlock) {
    m_selectionBox.Init(&engine.Bus(), cursor);
    m_handle.Init(&engine.Bus(), cursor, input);
}

ToolBox::~ToolBox() { Shutdown(); }

void ToolBox::Init() {
    // A second Init without a Shutdown in between does nothing, so the tools are not built twice.
    if (!m_tools.empty()) return;
    // Must come before the first Allocate: each block has to hold whichever tool class its row
    // builds.
    m_toolPool.SetElementSize({LargestToolSize()});
    for (int row = 0; row < kToolCount; ++row) {
        m_tools.push_back(BuildTool(row, m_toolPool.Allocate(), Engine(), m_cursor, m_input));
    }
    // A separate loop, so that no Setup runs before every catalogue tool has been built and
    // listed.
    for (Tool* tool : m_tools) tool->Setup();
    // The rigid body layer's own tool ("Collision", type 10), which authors
    // the shape files of model folders for meshes of every art category.
    m_collisionTool = std::make_unique<RigidBodyTool>(Engine(), m_cursor, m_input);
    m_collisionTool->Setup();
    m_currentTool = m_tools.front();
    m_handle.m_enabled = false;
    std::memset(m_selectFilter, 0, sizeof m_selectFilter);
}

// The tools were made with placement new in pool blocks, so the destructor is called by hand
// before the block goes back. The destructor of the tool box calls this again, which is harmless
// because the list is then empty and the collision tool null.
void ToolBox::Shutdown() {
    for (Tool* tool : m_tools) {
        tool->Shutdown();
        tool->~Tool();
        m_toolPool.Release(tool);
    }
    m_tools.clear();
    if (m_collisionTool != nullptr) m_collisionTool->Shutdown();
    m_collisionTool.reset();
    m_currentTool = nullptr;
    m_group.clear();
}

Tool* ToolBox::FindTool(const char* path) const {
    if (path == nullptr) return nullptr;
    for (Tool* tool : m_tools) {
        if (tool->m_toolPath == path) return tool;
    }
    if (m_collisionTool != nullptr && m_collisionTool->m_toolPath == path) return m_collisionTool.get();
    return nullptr;
}

Tool* ToolBox::ToolFor(Object* object) const {
    if (object == nullptr) return nullptr;
    for (Tool* tool : m_tools) {
        if (tool->IsToolFor(object)) return tool;
    }
    return nullptr;
}

void ToolBox::StopCurrentTool() {
    if (m_currentTool == nullptr) return;
    m_currentTool->StopGizmos();
    m_currentTool->Stop();
    m_armed = true;
}

// The outgoing tool is stopped even when it is the same one, and selection ends up armed. The new
// tool is only made current here; neither Init nor Select is called on it.
void ToolBox::SetCurrentTool(Tool* tool) {
    if (tool == nullptr) return;
    StopCurrentTool();
    m_currentTool = tool;
}

void ToolBox::Update(float dt) {
    // Cleared before the tool runs, so a tool that wants to stay busy has to say so again in each
    // frame.
    m_busy = false;
    if (m_currentTool != nullptr) m_currentTool->Update(dt);
    CheckGlError(__LINE__);
    SelectionStep();
    m_cursorMotion = m_cursor->Xyz() - m_previousCursor;
    m_previousCursor = m_cursor->Xyz();
    // Cleared only after SelectionStep, so one MsgSuspendBoxSelection holds back presses through
    // the next selection step and then lapses.
    m_suspended = false;
    m_selectionBox.Draw();
    if (m_handle.m_enabled) {
        m_handle.Draw();
        if (!m_handle.m_grabbed) m_handle.ClearHover();
    }
    // The queue is sent again every frame and not emptied here; its lines stay until a
    // MsgQueueEditorLine with add equal to 0 arrives.
    for (msg::RenderCommandRecord& line : m_drawQueue) {
        auto command = MakeMessage<MsgQueueRenderCommand>();
        // Copies just the record part, leaving the rest of the message as MakeMessage set it up.
        static_cast<msg::RenderCommandRecord&>(command) = line;
        Broadcast(command);
    }
}

void ToolBox::SelectObject(Object* object, Tool* tool, bool startPlacing) {
    if (m_currentTool == nullptr) return;
    if (object != nullptr && m_currentTool->IsSelected() && m_currentTool->CurrentObject() == object) return;
    // An object decides its own tool through ToolFor; the tool argument counts only when object is
    // null. The lookup comes before anything is stopped, so a failed one leaves the group and
    // current tool untouched.
    Tool* next = object != nullptr ? ToolFor(object) : tool;
    if (next == nullptr) {
        // Nothing edits this kind (or no tool was named): nothing is taken,
        // and the current tool keeps what it does.
        if (object != nullptr) ConsoleLine("ToolBox", "no tool edits objects of type %d", object->GetType());
        return;
    }
    ClearGroup();
    m_currentTool->StopGizmos();
    m_currentTool->Stop();
    m_currentTool = next;
    if (startPlacing) {
        m_currentTool->Init();
    } else {
        m_currentTool->Select(object);
    }
    // While disarmed, PickObject passes over the current object, so another click at the same
    // place can reach what lies behind or around it.
    m_armed = false;
}

std::vector<Object*> ToolBox::AllObjects() const {
    auto all = MakeMessage<MsgGetAllObjects>();
    Broadcast(all);
    // A copy: a walk that picks or kills asks the object manager again.
    return all.objects != nullptr ? std::vector<Object*>(all.objects, all.objects + all.count)
                                  : std::vector<Object*>();
}

// Ranks hits in two ways: art by the shortest ray distance, the rest by the smaller half-extent,
// so small objects win over large ones. An object 40 by 10 scores 5 and beats one 100 by 100,
// which scores 50. A typeFilter of 0 admits every type; otherwise the type of the hit, not of the
// walked object, must match.
Object* ToolBox::PickObject(int32_t typeFilter) {
    const std::vector<Object*> objects = AllObjects();
    float bestSize = 1e9f;
    float bestDistance = 1e10f;
    bool smallFound = false;
    Object* result = nullptr;
    Object* currentObject = m_currentTool != nullptr ? m_currentTool->CurrentObject() : nullptr;
    for (Object* object : objects) {
        if (object->IsDead()) continue;
        float distance = 1e6f;
        Object* hit = object->RayPick(distance);
        if (hit == nullptr) continue;
        const int32_t hitType = hit->GetType();
        if (typeFilter != 0 && hitType != typeFilter) continue;
        if (hitType == ObjectType::LineCollection || hitType == ObjectType::CircleCollection ||
            hitType == ObjectType::CurveCollection || hitType == ObjectType::ArtPropBasis ||
            hitType == ObjectType::LandBasis) {
            continue;
        }
        if (hit == currentObject && !m_armed) continue;
        const int32_t type = object->GetType();
        if (IsArtType(type)) {
            if (!PresetTakesArt(m_toolPreset, type)) continue;
            // Once an object that is not art has been found, later art cannot replace it, except a
            // light nearer than the best art distance so far.
            if (smallFound && hitType != ObjectType::Light) continue;
            if (distance < bestDistance) {
                result = hit;
                bestDistance = distance;
            }
            continue;
        }
        if (m_toolPreset != 0 && m_toolPreset != 3) continue;
        const float smaller = std::min(object->GetWidth() / 2.0f, object->GetHeight() / 2.0f);
        if (smaller < bestSize) {
            bestSize = smaller;
            smallFound = true;
            result = hit;
        }
    }
    return result;
}

// The collision tool is not in m_tools, so it has to be told separately. The group loses its dead
// members but stays active, even if none remain.
void ToolBox::DropKilledReferences() {
    for (Tool* tool : m_tools) tool->ForgetKilledObjects();
    if (m_collisionTool != nullptr) m_collisionTool->ForgetKilledObjects();
    std::erase_if(m_group, [](const ObjectPtr<Object>& member) { return member.Get() == nullptr; });
}

void ToolBox::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgGoToLevel:
            // The active group then follows the cursor in the new level until a press inside its
            // box puts it down; a right release deletes it instead.
            if (m_groupActive) m_carriedOver = true;
            break;
        case MsgObjectKilled:
            DropKilledReferences();
            break;
        case MsgSetToolBusy:
            m_busy = As<MsgSetToolBusy>(message).on != 0;
            break;
        case MsgBlockGroupClear:
            m_groupClearBlocked = As<MsgBlockGroupClear>(message).on != 0;
            break;
        case MsgBlockBoxSelection:
            m_boxSelectionBlocked = As<MsgBlockBoxSelection>(message).on != 0;
            break;
        case MsgSelectWithTool: {
            auto& m = As<MsgSelectWithTool>(message);
            Object* object = m.object;
            Tool* sender = m.sender;
            SelectObject(object, nullptr, m.activate != 0);
            if (m_currentTool != nullptr && object != nullptr && !object->IsDead()) {
                m_currentTool->TakeObject(object, sender);
            }
            break;
        }
        case MsgInitWithTool: {
            Object* object = As<MsgInitWithTool>(message).object;
            if (object == nullptr) break;
            // Every tool made for the kind gives its defaults first; the
            // object is then set up once, with all of them in place.
            bool accepted = false;
            for (Tool* tool : m_tools) {
                if (!tool->IsToolFor(object)) continue;
                // The tool's own current object is swapped out just for InitNewObject and put
                // back, so setting up a new object does not disturb what the tool is editing.
                ObjectPtr<Object> previous = tool->m_currentObject;
                tool->m_currentObject = object;
                tool->InitNewObject();
                tool->m_currentObject = previous;
                accepted = true;
            }
            if (accepted && !object->IsDead()) object->Init();
            break;
        }
        case MsgSetHandleGrabbed:
            if (m_currentTool != nullptr) m_currentTool->m_handleGrabbed = As<MsgSetHandleGrabbed>(message).on != 0;
            break;
        case MsgPickObject: {
            auto& m = As<MsgPickObject>(message);
            m.object = PickObject(m.typeFilter);
            break;
        }
        case MsgFindTool: {
            auto& m = As<MsgFindTool>(message);
            // With no match, m.tool keeps the value the sender gave it.
            if (Tool* tool = FindTool(m.path)) m.tool = tool;
            break;
        }
        case MsgSetCurrentTool:
            SetCurrentTool(As<MsgSetCurrentTool>(message).tool);
            break;
        case MsgSuspendBoxSelection:
            m_suspended = true;
            break;
        case MsgQueueEditorLine: {
            auto& m = As<MsgQueueEditorLine>(message);
            if (m.add == 0) {
                m_drawQueue.clear();
                break;
            }
            msg::RenderCommandRecord line = m.line;
            line.kind = 5;
            line.line.width = 2.0f;
            m_drawQueue.push_back(line);
            break;
        }
        case MsgIsTypeSelectable: {
            auto& m = As<MsgIsTypeSelectable>(message);
            // Types outside 0 to 93 report 0 instead of reading past the filter. Init zeroes the
            // filter, so nothing is selectable until someone writes through SelectFilter.
            m.selectable = (m.type >= 0 && m.type < kTypeCount) ? m_selectFilter[m.type] : 0;
            break;
        }
        case MsgSetVertexDragging:
            if (m_currentTool != nullptr) {
                m_currentTool->m_vertexDragging = As<MsgSetVertexDragging>(message).on != 0;
            }
            break;
        default:
            break;
    }
}
