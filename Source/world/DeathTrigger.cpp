/*
 * Holds two ways for a level area to kill the player. DeathTrigger is solid and checks its solid
 * contacts in every Update, then broadcasts a pause marked as a death. LogicalDeathTrigger is a
 * sensor area that works through the trigger condition: TestCondition reports the touch and Fire
 * broadcasts that the player was killed. Both count only contacts that belong to the current
 * character.
 */
#include "world/DeathTrigger.h"

#include "characters/Character.h"
#include "characters/Frog.h"
#include "engine/Message.h"
#include "logic/LogicItem.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/Mass.h"
#include "physics/Shape.h"
#include "rendering/Graphics.h"
#include "world/LogicalDeathTrigger.h"

namespace {

bool TouchedByPlayer(const Character* player, const std::vector<Shape*>& contacts) {
    if (player == nullptr) return false;
    for (const Shape* shape : contacts) {
        if (Character::IsPlayerContact(player, shape)) return true;
    }
    return false;
}

}  // namespace

// ---- DeathTrigger -------------------------------------------------------------

DeathTrigger::DeathTrigger(GameEngine& engine) : Trigger(engine) {
    m_type = ObjectType::DeathTrigger;
    // No trigger edge: the contact rule runs every frame on solid contacts.
    m_mode = -1;
    // DeadlyContact reads the solid contacts, so this trigger is made solid in place of a sensor.
    SetFlag(ObjectFlags::Sensor, false);
    SetFlag(ObjectFlags::Solid, true);
    SetFlag(ObjectFlags::Frozen, true);
    SetFlag(ObjectFlags::ShadowCaster, false);
}

void DeathTrigger::Init() {
    Interactable::Init();
    UpdateAngleFromUp();
    // The constructor freezes the trigger; one with a mover is released so that it can be moved.
    if (FindMover() != nullptr) SetFrozen(false);
}

bool DeathTrigger::DeadlyContact() const {
    const Character* player = GetPlayer();
    if (player == nullptr || m_solidContacts.empty()) return false;
    const auto* frog = dynamic_cast<const Frog*>(player);
    const Mass* tip = frog != nullptr ? frog->m_tongueTip.Get() : nullptr;
    // Stays null for any character but the frog and for a frog without a tongue tip, which turns
    // the tongue exception below off.
    const Shape* tipCircle = tip != nullptr ? static_cast<const Shape*>(tip->m_circle) : nullptr;
    for (const Shape* shape : m_solidContacts) {
        const RigidBody* owner = shape != nullptr ? shape->m_owner : nullptr;
        if (owner == nullptr) continue;
        // The first shape owned by the player's own body settles the answer. For a frog, contacts
        // listed as tongue tip then body are not deadly, while body then tongue tip are, because
        // only the front of the list is compared.
        if (owner == player) {
            // The tongue may touch hazards while the frog's body does too.
            return !(tipCircle != nullptr && m_solidContacts.front() == tipCircle);
        }
        // The snake's rope masses are bodies of their own, so the owner test above does not match
        // them and the wider contact test is needed.
        if (player->GetType() == ObjectType::Snake && Character::IsPlayerContact(player, shape)) return true;
    }
    return false;
}

void DeathTrigger::Update(float dt) {
    Trigger::Update(dt);
    // Cleared on every update, so m_killed tells only whether this frame's contacts were deadly.
    m_killed = 0;
    if (!DeadlyContact()) return;
    m_killed = 1;
    auto pause = MakeMessage<MsgSetPaused>();
    pause.on = 1;
    pause.death = 1;
    Broadcast(pause);
}

// ---- LogicalDeathTrigger ------------------------------------------------------

LogicalDeathTrigger::LogicalDeathTrigger(GameEngine& engine) : Trigger(engine) {
    m_type = ObjectType::LogicalDeathTrigger;
    // The edge is the touch of the character in play (TestCondition).
    m_mode = TriggerMode::Condition;
    SetFlag(ObjectFlags::Frozen, true);
}

void LogicalDeathTrigger::Init() {
    Interactable::Init();
    // Clearing x and y, the red and green parts, leaves the blue of the colour as it was.
    m_color.x = 0.0f;
    m_color.y = 0.0f;
}

bool LogicalDeathTrigger::TestCondition() { return TouchedByPlayer(GetPlayer(), m_sensorContacts); }

void LogicalDeathTrigger::Fire() {
    auto killed = MakeMessage<MsgPlayerKilled>();
    Broadcast(killed);
}

void LogicalDeathTrigger::BuildShapes() {
    Shape* shape = AddShape(ShapeKind::Box);
    // The cast gives null when no box could be added, and the trigger is then left without a size
    // for its area.
    m_triggerBox = dynamic_cast<BoxShape*>(shape);
    if (m_triggerBox == nullptr) return;
    m_triggerBox->SetPosition(m_position);
    // The box is 1 unit smaller on each side than the trigger: a width of 100 gives a half width
    // of 49. A character that only just meets the edge is not yet touching.
    m_triggerBox->m_halfWidth = GetWidth() / 2.0f - 1.0f;
    m_triggerBox->m_halfHeight = GetHeight() / 2.0f - 1.0f;
    ComputeBoundingRadius();
}

void LogicalDeathTrigger::SetHeight(float height) { RigidBody::SetHeight(height); }
void LogicalDeathTrigger::SetWidth(float width) { RigidBody::SetWidth(width); }

void LogicalDeathTrigger::EditorDraw(Graphics& graphics) {
    Interactable::EditorDraw(graphics);
    // The outline uses the full half sizes, so it is drawn 1 unit outside the box that BuildShapes
    // makes.
    const float w = GetWidth() / 2.0f, h = GetHeight() / 2.0f;
    const float x = m_position.x, y = m_position.y, z = m_position.z;
    graphics.DrawLine(x - w, y - h, z, x + w, y - h, z, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    graphics.DrawLine(x + w, y - h, z, x + w, y + h, z, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    graphics.DrawLine(x + w, y + h, z, x - w, y + h, z, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    graphics.DrawLine(x - w, y + h, z, x - w, y - h, z, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
}
