#include "world/Light.h"

#include <algorithm>

#include "engine/MathUtil.h"
#include "objects/ObjectType.h"

Light::Light(GameEngine& engine) : Interactable(engine), m_innerAngle(kPi / 6.0f), m_outerAngle(kPi / 3.0f) {
    m_type = ObjectType::Light;
}

void Light::SetShadowCaster(bool caster) { m_shadowCaster = caster; }

void Light::SetOuterAngle(float angle) {
    m_outerAngle = std::clamp(angle, 0.0f, kPi / 2.0f);
    if (m_innerAngle > m_outerAngle) m_innerAngle = m_outerAngle;
}
