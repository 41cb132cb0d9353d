#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/Interactable.h"
#include "rendering/LightSource.h"

// A light of the scene: a point, spot or directional light that the light pass
// draws while the object is active. Cone angles are radians.
class Light : public Interactable, public LightSource {
public:
    struct Kind {
        enum : int32_t { Point = 0, Spot = 1, Directional = 2 };
    };

    explicit Light(GameEngine& engine);

    // A light never collides and never falls.
    void Init() override;
    // In play a light shows no model of its own.
    void Start() override;
    // A light attached to another object keeps the place its parent gives it.
    void Reset() override;
    void DebugDraw(Graphics& graphics) override;
    void EditorDraw(Graphics& graphics) override;
    // Radius, bloom factor and shadow casting are not copied.
    void CopyTo(Object* clone) override;
    // Stores its own flag; the object's shadow-caster bit is left as it is.
    void SetShadowCaster(bool caster) override;
    // A light's position always has w = 1; the w given is ignored.
    void SetPosition(float x, float y, float z, float w) override;
    // A directional light is never picked: it has no place.
    bool HitTest(float x, float y, float z, float halfWidth, float halfHeight) override;

    using Interactable::SetDirection;
    // Normalised; a zero direction keeps the old one, so no NaN reaches the
    // light shader.
    void SetDirection(float x, float y, float z);
    // Clamped to 0 .. pi/2; the inner angle is lowered to it when larger.
    void SetOuterAngle(float angle);
    // The light pass reads these values, the position in world space.
    LightData ReadLightData() const override;

    int32_t m_lightType = Kind::Point;
    // Unit length when set through SetDirection or read from a level.
    Vector3 m_lightDirection{1.0f, 0.0f, 0.0f};
    Vector3 m_diffuse{1.0f, 1.0f, 1.0f};
    Vector3 m_specular{0.0f, 0.0f, 0.0f};
    Vector3 m_ambient{0.0f, 0.0f, 0.0f};
    float m_constantAttenuation = 1.0f;
    float m_linearAttenuation = 0.0f;
    float m_quadraticAttenuation = 0.0f;
    float m_innerAngle;
    float m_outerAngle;
    float m_targetDistance = 300.0f;
    float m_bloomFactor = 1.0f;
    float m_radius = 1000.0f;
    bool m_shadowCaster = false;
    // The position's w as the level file holds it: the light itself always
    // keeps 1 there, and the file keeps what it had.
    float m_storedPositionW = 1.0f;
};
