/*
 * Edits the fog held by the current level. CreateObject selects the level's fog if there is one
 * and otherwise falls back to normal creation, where InitNewObject stores the new fog in the
 * level. Both ways end in Select, which loads the fog's values into the members that the bar edits
 * and ApplyValues writes back.
 */
#include "editor/tools/FogTool.h"

#include "logic/LevelState.h"
#include "objects/ObjectType.h"
#include "platform/BarLayer.h"
#include "world/Fog.h"

FogTool::FogTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : Tool(engine, cursor, input) {
    m_toolPath = "Art/Fog";
    m_objectType = ObjectType::Fog;
}

LevelState* FogTool::CurrentLevel() const {
    auto level = MakeMessage<MsgGetCurrentLevel>();
    Broadcast(level);
    return level.level;
}

Fog* FogTool::GetFog() const { return dynamic_cast<Fog*>(CurrentObject()); }

void FogTool::BuildBars() {
    Tool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("", nullptr);
    // The bar edits three floats starting at x, so the y and z of the vector must follow it
    // directly in memory.
    bars::AddVarRW(parameters->GetBar(), "Color", bars::kTypeColor3F, &m_fogColor.x, "");
    parameters->AddFloat("Far", &m_far, "w");
    parameters->SetMin("Far", 0);
    parameters->SetStep("Far", 1000.0f);
    parameters->AddFloat("Volume", &m_volume, "w");
    parameters->SetMin("Volume", 0);
    parameters->SetStep("Volume", 10.0f);
    parameters->AddFloat("Cap", &m_cap, "w");
    parameters->SetMin("Cap", 0);
}

void FogTool::CreateObject() {
    LevelState* level = CurrentLevel();
    Fog* fog = level != nullptr ? level->m_fog.Get() : nullptr;
    if (fog == nullptr) {
        Tool::CreateObject();
        return;
    }
    // Clearing the flag keeps the borrowed fog from being treated as an object still waiting to be
    // placed.
    m_placing = false;
    Select(fog);
}

void FogTool::InitNewObject() {
    Fog* fog = GetFog();
    if (fog == nullptr) return;
    // Storing the fog in the level lets the next CreateObject find it instead of making a second
    // one.
    if (LevelState* level = CurrentLevel()) level->m_fog = fog;
    m_placing = false;
    Select(fog);
}

void FogTool::Select(Object* object) {
    Tool::Select(object);
    Fog* fog = GetFog();
    if (fog == nullptr) return;
    m_fogColor = fog->m_color.Xyz();
    m_far = fog->m_far;
    m_volume = fog->m_volume;
    m_cap = fog->m_cap;
}

void FogTool::ApplyValues() {
    Tool::ApplyValues();
    Fog* fog = GetFog();
    if (fog == nullptr) return;
    fog->SetFogColor(m_fogColor.x, m_fogColor.y, m_fogColor.z);
    fog->SetFar(m_far);
    fog->SetVolume(m_volume);
    fog->SetCap(m_cap);
}
