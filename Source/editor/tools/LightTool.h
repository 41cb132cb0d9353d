#pragma once

#include <cstdint>

#include "editor/InteractableTool.h"
#include "engine/Vector3.h"

class Light;

// Places and edits lights. The three light tools share the type id and tell
// their lights apart by the light's kind: this class is the tool of the
// level's directional light, which it borrows and never makes or removes,
// and the base of the point and spot light tools, which place new lights
// that follow the cursor. The bar shows the variables of the tool's kind.
class LightTool : public InteractableTool {
public:
    LightTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A light of this tool's light type.
    bool IsToolFor(Object* object) override;
    // The directional light tool borrows the level's light in place of a
    // new object.
    void CreateObject() override;
    // A point or spot light follows the cursor; the directional light stays.
    void Void() override;
    // The borrowed level light is never stamped: a click only ends placing.
    void FixObject() override;
    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    Light* GetLight() const;

    // 0 point, 1 spot, 2 directional (the light's own kind numbers).
    int32_t m_lightType = 2;

    // The bar values: colours as the bar shows them (the diffuse without its
    // bloom), angles in degrees.
    struct Values {
        Vector3 position;
        Vector3 direction;
        Vector3 diffuse;
        Vector3 specular;
        Vector3 ambient;
        float innerAngle = 0.0f;
        float outerAngle = 0.0f;
        float radius = 0.0f;
        float bloom = 1.0f;
        bool operator==(const Values& other) const;
    };
    Values m_values;

private:
    void ReadValues();
    // The values last read from or written to the light: only an edit of the
    // bar writes, so a light never edited keeps its stored numbers exactly.
    Values m_applied;
};
