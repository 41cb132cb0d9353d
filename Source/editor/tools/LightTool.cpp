/*
 * Shows a light's values in the bar and writes them back when they have changed. ReadValues fills
 * m_values, which the bar edits, and m_applied, which holds what the light last had; ApplyValues
 * compares the two and makes them equal again after writing. The bar works in degrees and with the
 * diffuse colour before bloom, while the light stores radians and the diffuse already multiplied
 * by bloom. m_lightType decides which variables appear and where the light comes from, and a
 * directional light with m_placingCreated unset is treated as borrowed from the level.
 */
#include "editor/tools/LightTool.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"
#include "logic/LevelState.h"
#include "objects/ObjectType.h"
#include "platform/BarLayer.h"
#include "world/Light.h"

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453292f;

// A spot light is both placed and aimed, so its bar has a position and a direction; a point light
// has only the first and a directional light only the second.
bool IsPlaced(int32_t kind) { return kind == Light::Kind::Point || kind == Light::Kind::Spot; }
bool IsAimed(int32_t kind) { return kind == Light::Kind::Spot || kind == Light::Kind::Directional; }

}  // namespace

bool LightTool::Values::operator==(const Values& o) const {
    // A field added to Values has to be compared here too, or an edit of it alone would look like
    // no edit and ApplyValues would not write it.
    return position == o.position && direction == o.direction && diffuse == o.diffuse && specular == o.specular &&
           ambient == o.ambient && innerAngle == o.innerAngle && outerAngle == o.outerAngle && radius == o.radius &&
           bloom == o.bloom;
}

LightTool::LightTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Light/Directional";
    m_objectType = ObjectType::Light;
    m_meshName = "Default";
    m_renderKind = 1;
    m_flags = ToolFlags::Path | ToolFlags::DepthDrag;
    m_lightType = Light::Kind::Directional;
}

Light* LightTool::GetLight() const { return dynamic_cast<Light*>(CurrentObject()); }

bool LightTool::IsToolFor(Object* object) {
    if (!InteractableTool::IsToolFor(object)) return false;
    const auto* light = dynamic_cast<const Light*>(object);
    return light != nullptr && light->m_lightType == m_lightType;
}

// ---- Bars ----------------------------------------------------------------------

void LightTool::BuildBars() {
    InteractableTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    Bar* bar = parameters->GetBar();
    parameters->AddSeparator("LightStart", "");
    if (IsPlaced(m_lightType)) parameters->AddVector3Components("Position", &m_values.position, "w");
    // The bar gets the address of x and works on three floats from there, so Vector3 has to keep
    // x, y and z next to each other. The colours below rely on the same layout.
    if (IsAimed(m_lightType)) bars::AddVarRW(bar, "Direction", bars::kTypeDir3F, &m_values.direction.x, "");
    bars::AddVarRW(bar, "Diffuse", bars::kTypeColor3F, &m_values.diffuse.x, "");
    bars::AddVarRW(bar, "Specular", bars::kTypeColor3F, &m_values.specular.x, "");
    if (m_lightType == Light::Kind::Directional) {
        bars::AddVarRW(bar, "Ambient", bars::kTypeColor3F, &m_values.ambient.x, "");
    }
    parameters->AddFloat("Bloom", &m_values.bloom, "w");
    parameters->SetMin("Bloom", 0);
    parameters->SetMax("Bloom", 15);
    parameters->SetStep("Bloom", 0.02f);
    if (m_lightType == Light::Kind::Spot) {
        for (const char* angle : {"OuterAngle", "InnerAngle"}) {
            // The first letter of the name picks the variable: 'O' binds the outer angle and
            // anything else the inner one.
            parameters->AddFloat(angle, angle[0] == 'O' ? &m_values.outerAngle : &m_values.innerAngle, "w");
            parameters->SetMin(angle, 2);
            parameters->SetMax(angle, 180);
        }
    }
    if (IsPlaced(m_lightType)) {
        parameters->AddFloat("Radius", &m_values.radius, "w");
        parameters->SetMin("Radius", 0);
    }
    parameters->AddSeparator("LightEnd", "");
}

// ---- Objects -------------------------------------------------------------------

void LightTool::CreateObject() {
    if (m_lightType != Light::Kind::Directional) {
        InteractableTool::CreateObject();
        return;
    }
    auto answer = MakeMessage<MsgGetLevelLight>();
    Broadcast(answer);
    Light* light = answer.light;
    if (light == nullptr) {
        // A level without its light gets one, which it keeps from now on.
        auto level = MakeMessage<MsgGetCurrentLevel>();
        Broadcast(level);
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Light;
        // Without a current level no light is asked for, and the check below then reports it and
        // ends placing. This also means that level.level is not null where the new light is stored
        // in it.
        if (level.level != nullptr) Broadcast(create);
        light = dynamic_cast<Light*>(create.object);
        if (light == nullptr) {
            ConsoleLine("LightTool", "the current level has no light to edit");
            // Placing has to end here, since there is no object for the tool to work on.
            m_placing = false;
            return;
        }
        light->m_lightType = Light::Kind::Directional;
        light->SetShadowCaster(true);
        light->Init();
        level.level->m_light = light;
    }
    // The level's light is borrowed: Stop leaves it in the level.
    TakeObject(light, this);
    InitNewObject();
}

void LightTool::InitNewObject() {
    Light* light = GetLight();
    if (light == nullptr) return;
    if (m_lightType == Light::Kind::Directional && !m_placingCreated) {
        // The level's light keeps its look and its body; only its values are read.
        ReadValues();
        return;
    }
    InteractableTool::InitNewObject();
    // IsToolFor compares this kind, so without it a new light would not be matched to the tool
    // that made it.
    light->m_lightType = m_lightType;
    ReadValues();
}

void LightTool::Select(Object* object) {
    InteractableTool::Select(object);
    ReadValues();
}

// Undoes the two conversions that ApplyValues makes. A stored diffuse of 3 with a bloom of 1.5 is
// shown as 2, and 2 times 1.5 gives the 3 again on writing; an angle goes from radians to degrees.
void LightTool::ReadValues() {
    Light* light = GetLight();
    if (light == nullptr) return;
    m_values.position = light->m_position.Xyz();
    m_values.direction = light->m_lightDirection;
    m_values.bloom = light->m_bloomFactor;
    // A bloom of 0 left a black diffuse that cannot be divided back: the
    // bar shows what is stored.
    m_values.diffuse = light->m_bloomFactor != 0.0f ? light->m_diffuse * (1.0f / light->m_bloomFactor) : light->m_diffuse;
    m_values.specular = light->m_specular;
    m_values.ambient = light->m_ambient;
    m_values.innerAngle = light->m_innerAngle * kDegreesPerRadian;
    m_values.outerAngle = light->m_outerAngle * kDegreesPerRadian;
    m_values.radius = light->m_radius;
    // With both copies equal, loading a light does not count as an edit of it.
    m_applied = m_values;
}

void LightTool::ApplyValues() {
    InteractableTool::ApplyValues();
    Light* light = GetLight();
    if (light == nullptr) return;
    // The position shown follows the light wherever the cursor or a drag
    // takes it; a typed position moves it.
    if (m_values.position != m_applied.position) {
        const Vector3& p = m_values.position;
        light->SetPosition(p.x, p.y, p.z, light->m_position.w);
    }
    // Read back from the light after a typed position has been set, so the bar shows where the
    // light really is, also when something else moved it.
    m_values.position = light->m_position.Xyz();
    if (m_values == m_applied) return;
    m_applied.position = m_values.position;
    light->SetDirection(m_values.direction.x, m_values.direction.y, m_values.direction.z);
    light->m_specular = m_values.specular;
    light->m_ambient = m_values.ambient;
    light->SetOuterAngle(m_values.outerAngle * kRadiansPerDegree);
    // The outer angle is set first because it is the upper limit here. With an outer angle of 60
    // degrees a typed inner angle of 90 is stored as 60, in radians about 1.047.
    light->m_innerAngle = std::clamp(m_values.innerAngle * kRadiansPerDegree, 0.0f, light->m_outerAngle);
    light->m_radius = m_values.radius;
    // Bloom is folded into the stored diffuse, and m_bloomFactor is stored with it so that
    // ReadValues can divide it out again.
    light->m_diffuse = m_values.diffuse * m_values.bloom;
    light->m_bloomFactor = m_values.bloom;
    m_applied = m_values;
}

void LightTool::Void() {
    if (m_lightType == Light::Kind::Directional) return;
    InteractableTool::Void();
}

void LightTool::FixObject() {
    if (m_lightType == Light::Kind::Directional && !m_placingCreated) {
        ReleaseObject();
        return;
    }
    InteractableTool::FixObject();
}
