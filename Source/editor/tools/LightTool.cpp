#include "editor/tools/LightTool.h"

#include "objects/ObjectType.h"
#include "world/Light.h"

LightTool::LightTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Light/Directional";
    m_objectType = ObjectType::Light;
    m_meshName = "Default";
    m_renderKind = 1;
    m_flags = ToolFlags::Path | ToolFlags::DepthDrag;
    m_lightType = Light::Kind::Directional;
}

bool LightTool::IsToolFor(Object* object) {
    if (!InteractableTool::IsToolFor(object)) return false;
    const auto* light = dynamic_cast<const Light*>(object);
    return light != nullptr && light->m_lightType == m_lightType;
}
