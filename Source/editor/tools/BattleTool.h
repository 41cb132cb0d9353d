#pragma once

#include <array>
#include <cstdint>

#include "editor/tools/TriggerTool.h"
#include "objects/ObjectType.h"

// Places and edits battles, the triggers that spawn enemies and wait for
// them; the base of the three battle event tools. Its buttons make the
// battle's enemies, each handed to its own tool.
class BattleTool : public TriggerTool {
public:
    BattleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A battle handed over (by a battle gate) is only taken: no placing.
    void TakeObject(Object* object, Tool* sender) override;
    void BuildBars() override;

    // Makes an enemy of the type (a spawner of the path variant), a member
    // of the battle, and hands it to its own tool.
    void AddMember(int32_t type, int32_t pathVariant);

    struct EnemyButton {
        BattleTool* tool;
        const char* label;
        int32_t type;
        int32_t pathVariant;
    };
    // The buttons' client data: fixed for the tool's life.
    std::array<EnemyButton, 5> m_enemyButtons{};

private:
    static void AddEnemy(void* clientData);
};
