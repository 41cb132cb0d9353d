#pragma once

#include "editor/tools/CollectionCurveTool.h"
#include "objects/ObjectType.h"

class VacuumTube;

// Draws and edits vacuum tubes as curve collections of rings, with the
// suction of the selected tube (its initial speed and acceleration) and the
// entrance and top speed shared by every vacuum tube.
class VacuumTubeTool : public CollectionCurveTool {
public:
    static constexpr float kTubeSeparation = 50.0f;
    // The tube keeps its acceleration as a factor 1 + rate x acceleration.
    static constexpr float kAccelerationRate = 0.003f;

    VacuumTubeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionCurveTool(engine, cursor, input) {
        m_toolPath = "Toys/VacuumTube";
        m_objectType = ObjectType::VacuumTube;
        m_memberType = ObjectType::Model;
        m_liveRebuild = true;
        m_flags = 0;
    }

    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    VacuumTube* GetTube() const;

    ObjectPtr<Object> m_tube;
    float m_entranceRadius = 0.0f;
    float m_entranceAngle = 0.0f;
    float m_maxSpeed = 0.0f;
    float m_initialSpeed = 1100.0f;
    float m_acceleration = 2.0f;

private:
    // The kind-wide values, as a tube holds them.
    void ReadSharedValues(VacuumTube& tube);
};
