/*
 * Adds buttons to the trigger tool that create enemies for the battle being edited. A click passes
 * its button's type and variant to AddMember, which has the object created by broadcast, lists it
 * in the battle and hands it over for further editing.
 */
#include "editor/tools/BattleTool.h"

#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "platform/BarLayer.h"
#include "world/Battle.h"
#include "world/VultureSpawner.h"

BattleTool::BattleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : TriggerTool(engine, cursor, input) {
    m_toolPath = "Battle";
    m_objectType = ObjectType::Battle;
    m_hiddenFromToolsBar = true;
    // Both cannon buttons create the same spawner type and differ only in the variant, 0 or 1.
    m_enemyButtons = {{{this, "AddTiger", ObjectType::Tiger, 0},
                       {this, "AddHornet", ObjectType::Hornet, 0},
                       {this, "AddSnail", ObjectType::Snail, 0},
                       {this, "AddLineCannon", ObjectType::VultureSpawner, 0},
                       {this, "AddCurveCannon", ObjectType::VultureSpawner, 1}}};
}

void BattleTool::TakeObject(Object* object, Tool*) { m_currentObject = object; }

void BattleTool::BuildBars() {
    TriggerTool::BuildBars();
    TweakBar* buttons = m_bars[2].get();
    buttons->AddSeparator("", nullptr);
    // Taken by reference because the button's address becomes the client data; the address of a
    // loop copy would dangle.
    for (EnemyButton& button : m_enemyButtons) {
        bars::AddButton(buttons->GetBar(), button.label, &BattleTool::AddEnemy, &button, "");
    }
}

void BattleTool::AddEnemy(void* clientData) {
    auto* button = static_cast<EnemyButton*>(clientData);
    button->tool->AddMember(button->type, button->pathVariant);
}

void BattleTool::AddMember(int32_t type, int32_t pathVariant) {
    auto* battle = dynamic_cast<Battle*>(CurrentObject());
    // Without a battle as the current object a click does nothing.
    if (battle == nullptr) return;
    auto create = MakeMessage<MsgCreateObject>();
    create.type = type;
    Broadcast(create);
    Object* enemy = create.object;
    if (enemy == nullptr) {
        ConsoleLine("Tool", "%s: no enemy of type %d could be made", m_toolPath.c_str(), type);
        return;
    }
    // The variant matters only for spawners and is ignored for other enemies.
    if (auto* spawner = dynamic_cast<VultureSpawner*>(enemy)) spawner->m_vultureType = pathVariant;
    // The ground enemies stand on their land; the others belong to the battle.
    if (type != ObjectType::Tiger && type != ObjectType::Snail) enemy->SetParent(battle);
    // Listed before the hand-over, so the battle already knows the enemy when another tool takes
    // it.
    battle->m_members.emplace_back(enemy);
    HandOverObject(true, enemy);
}
