#include "editor/tools/DirectiveTool.h"

#include "engine/GameEngine.h"
#include "rendering/Renderable.h"
#include "world/Directive.h"

DirectiveTool::DirectiveTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : ModelTool(engine, cursor, input) {
    m_objectType = ObjectType::Directive;
    m_hiddenFromToolsBar = true;
    m_renderKind = RenderableType::Quad;
    m_flags = ToolFlags::ResizeDrag;
}

Directive* DirectiveTool::EditedDirective() const { return dynamic_cast<Directive*>(CurrentObject()); }

void DirectiveTool::BuildBars() {
    ModelTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddFloat("FrameTime", &m_frameTime, "w");
    parameters->SetStep("FrameTime", 0.01f);
    parameters->AddFloat("TotalTime", &m_totalTime, "w");
    parameters->SetStep("TotalTime", 0.1f);
    parameters->AddVector3("Scale", &m_scale, false, false);
}

void DirectiveTool::CreateObject() {
    auto find = MakeMessage<MsgFindDirective>();
    find.type = m_objectType;
    Broadcast(find);
    if (find.directive == nullptr) {
        // The game has none of the kind: the tool's own goes when it stops.
        Tool::CreateObject();
        return;
    }
    // The game's directive is borrowed, never made anew nor removed.
    m_currentObject = find.directive;
    m_placingCreated = false;
    InitNewObject();
}

void DirectiveTool::InitNewObject() {
    const bool own = m_placingCreated;
    if (own) ModelTool::InitNewObject();
    Directive* directive = EditedDirective();
    if (directive == nullptr) return;
    ModelTool::Select(directive);
    // The preview runs in the placing state, and selecting took nothing
    // from whether the tool made the directive.
    m_selected = false;
    m_placingCreated = own;
    m_frameTime = directive->m_frameTime;
    m_totalTime = directive->m_totalTime;
    m_scale = directive->m_scale;
    directive->SetRenderableType(RenderableType::Quad);
    directive->Show();
}

bool DirectiveTool::PlacingUpdate() {
    const bool fired = ModelTool::PlacingUpdate();
    Directive* directive = EditedDirective();
    if (directive == nullptr) return fired;
    directive->SetVisible(true);
    directive->Update(0.016f);
    // The prompt loops while the tool runs.
    if (!directive->m_showing) directive->Show();
    return fired;
}

// A click neither drops the directive into the level nor stamps a copy: the
// preview runs until the tool stops.
void DirectiveTool::FixObject() {}

void DirectiveTool::Stop() {
    if (Directive* directive = EditedDirective(); directive != nullptr && !m_placingCreated) {
        directive->SetVisible(false);
        directive->m_showing = 0;
    }
    ModelTool::Stop();
}

void DirectiveTool::ApplyValues() {
    ModelTool::ApplyValues();
    Directive* directive = EditedDirective();
    if (directive == nullptr) return;
    directive->m_totalTime = m_totalTime;
    directive->m_frameTime = m_frameTime;
    directive->m_scale = m_scale;
}

void DirectiveTool::SaveData() {
    Directive* directive = EditedDirective();
    if (!m_placing || directive == nullptr) return;
    const std::string name = GetShortName();
    auto write = MakeMessage<MsgWriteDirective>();
    write.directive = directive;
    write.name = name.c_str();
    Broadcast(write);
}
