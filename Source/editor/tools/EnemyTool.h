#pragma once

#include <cstdint>

#include "editor/InteractableTool.h"
#include "logic/LogicItem.h"

class Enemy;

// The base of the enemy tools, whose values are kind-wide: applying them
// writes them, with a copy of the edited enemy's splash, into every enemy of
// the tool's type. The ground enemies (snail and tiger) are dropped on a land
// and given the stretch of its outline they patrol with a range pick, which
// a drag of a placed one picks again. Only its subclasses are built.
class EnemyTool : public InteractableTool {
public:
    EnemyTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void Draw(Graphics& graphics) override;
    void UseParentOutline(Gizmo* gizmo) override;
    void OnPolygonRangeDone(GizmoStatus& status) override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    Enemy* EditedEnemy() const;
    // The settings of a ground enemy's tool: it attaches to a land, picks a
    // range on its outline, and drags by picking the range again.
    void PatrolLand();

    float m_enemySpeed = 0.0f;
    float m_enemyRotationSpeed = 0.0f;
    float m_enemyScale = 0.0f;
    int m_zepaballCount = 0;
    // The hornet takes its speed from its path instead.
    bool m_offersEnemySpeed = true;
    bool m_patrolsLand = false;

protected:
    void ReadEnemyValues();
};
