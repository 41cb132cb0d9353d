/*
 * Resolves a touch between an enemy and the character in play, and turns patrollers round.
 * TestCondition looks for the character's shapes among the sensor contacts; Fire passes the touch
 * to the reaction for that character's type, which defeats the enemy, spends the shield, or plays
 * a death sound and returns false so that Fire may ask for the death pause. The turn-around is
 * separate: StartTurn picks the target facing, and TurnStep has to be called repeatedly until it
 * clears m_isTurning. The timer borrowed in Init is given back in OnDestroy.
 */
#include "world/Enemy.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "characters/Character.h"
#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "engine/Console.h"
#include "engine/FrameTimer.h"
#include "engine/Matrix4.h"
#include "engine/Message.h"
#include "logic/LogicItem.h"
#include "logic/SplashEffect.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/Mass.h"
#include "physics/Shape.h"
#include "world/Shield.h"
#include "world/ZepaBall.h"

namespace {

Vector3 UnitOr0(const Vector3& v) {
    const float length = v.Length();
    // Written as a negation so that a NaN length is caught too; a degenerate vector then gives
    // zero instead of spreading NaN into the directions built from it.
    if (!(length > 0.0f) || !std::isfinite(length)) return Vector3();
    return v * (1.0f / length);
}

// The pelican swirling or bursting attacks whatever it touches.
bool PelicanAttacks(const Pelican& pelican) { return pelican.m_isSwirling != 0 || pelican.m_isBursting != 0; }

bool PelicanIsHit(const Pelican& pelican) { return pelican.m_isHit != 0; }

void PelicanBounceOff(Pelican& pelican, const Vector3& away) { pelican.BounceOff(away.x, away.y, away.z); }

// The shape index of the pelican's ground probe, and how many front probes
// defeat an enemy while the pelican is not hit.
constexpr std::size_t kPelicanGroundProbe = 7;
constexpr std::size_t kPelicanFrontProbes = 2;

}  // namespace

Enemy::Enemy(GameEngine& engine) : Trigger(engine) {
    // The edge is the touch of the character in play (TestCondition).
    m_mode = TriggerMode::Condition;
}

FrameTimer* Enemy::BorrowTimer(const char* what) {
    auto create = MakeMessage<MsgCreateTimer>();
    Broadcast(create);
    if (create.timer == nullptr) ConsoleLine("Enemy", "no frame timer for the %s; it never runs", what);
    return create.timer;
}

// The pointer is taken by reference and nulled, so a second call does nothing and the owner keeps
// no pointer to a returned timer.
void Enemy::GiveBackTimer(FrameTimer*& timer) {
    if (timer == nullptr) return;
    auto destroy = MakeMessage<MsgDestroyTimer>();
    destroy.timer = timer;
    Broadcast(destroy);
    timer = nullptr;
}

void Enemy::Init() {
    Interactable::Init();
    // The null test keeps a repeated Init from borrowing a second timer and losing the first.
    if (m_turnAroundTimer == nullptr) m_turnAroundTimer = BorrowTimer("turn-around");
    for (const char* sound : {"EnemyDeath", "FrogDeath", "PelicanDeath", "SnakeDeath"}) AddSound(sound);
    if (m_splashEffect == nullptr) m_splashEffect = FindItem(LogicItemType::SplashEffect);
    if (auto* splash = dynamic_cast<ParticleEffectItem*>(m_splashEffect)) splash->SetTexture("EnemyDeathSplash");
}

void Enemy::Reset() {
    Trigger::Reset();
    SetActive(true);
    SetVisible(true);
    m_defeated = false;
    // Has to run before m_isReturning is cleared, since that flag is the condition, and after
    // Trigger::Reset, since the basis is chosen from m_direction as that call leaves it.
    if (m_type == ObjectType::Snail && m_isReturning) SelectSnailBasis();
    m_isReturning = false;
    m_isTurning = false;
}

void Enemy::OnDestroy() {
    GiveBackTimer(m_turnAroundTimer);
    Trigger::OnDestroy();
}

void Enemy::SetParent(Object* parent) {
    Trigger::SetParent(parent);
    m_patrolLand = parent;
    m_hasParent = parent != nullptr;
}

// Answers from the checked pointer, not from m_hasParent, so the two can differ once the pointer
// yields null.
bool Enemy::HasParent() { return m_patrolLand.Get() != nullptr; }

bool Enemy::TestCondition() {
    const Character* player = GetPlayer();
    if (player == nullptr) return false;
    // The frog's tongue tip is its weapon, whether or not the frog counts the
    // tongue among its bodies.
    const auto* frog = dynamic_cast<const Frog*>(player);
    const Mass* tip = frog != nullptr ? frog->m_tongueTip.Get() : nullptr;
    const Shape* tipCircle = tip != nullptr ? static_cast<const Shape*>(tip->m_circle) : nullptr;
    for (const Shape* shape : m_sensorContacts) {
        if (Character::IsPlayerContact(player, shape)) return true;
        if (tipCircle != nullptr && shape == tipCircle) return true;
    }
    return false;
}

void Enemy::Fire() {
    Trigger::Fire();
    Character* player = GetPlayer();
    if (player == nullptr) return;
    bool handled = false;
    switch (player->GetType()) {
        case ObjectType::Pelican: handled = ReactToPelican(static_cast<Pelican&>(*player)); break;
        case ObjectType::Frog: handled = ReactToFrog(static_cast<Frog&>(*player)); break;
        case ObjectType::Snake: handled = ReactToSnake(static_cast<Snake&>(*player)); break;
        default: break;
    }
    // A handled touch ends here with the player released, whether the enemy was defeated or only a
    // shield broke.
    if (handled) {
        player->Release();
        return;
    }
    // A cannon is a wall: its deadly touch only sounds.
    if (m_type == ObjectType::VultureSpawner) return;
    auto pause = MakeMessage<MsgSetPaused>();
    pause.on = 1;
    pause.death = 1;
    Broadcast(pause);
}

// Asking spends the shield, because Break is called right here. Call it only after the ways to
// defeat the enemy have been ruled out.
bool Enemy::ShieldTakesHit(Character& character) {
    Shield* shield = character.GetShield();
    if (shield == nullptr || !shield->m_isUp) return false;
    shield->Break();
    return true;
}

// The first contact that decides ends the search. The ground probe handles the touch without a
// defeat; any other shape defeats while the pelican swirls or bursts; shapes 0 and 1 also defeat,
// with a bounce, while it is not hit. Shape 4 in an ordinary state decides nothing, so the search
// goes on, and only when no contact decides is the shield asked.
bool Enemy::ReactToPelican(Pelican& pelican) {
    const Vector3 here = m_position.Xyz();
    for (const Shape* contact : m_sensorContacts) {
        for (std::size_t j = 0; j < pelican.m_shapes.size(); ++j) {
            const Shape* shape = pelican.m_shapes[j];
            if (shape == nullptr || contact != shape) continue;
            // Tested before the attack state, so when this probe is met first even a swirling
            // pelican leaves the enemy undefeated.
            if (j == kPelicanGroundProbe) return true;
            const Vector3 d = UnitOr0(here - shape->m_position.Xyz());
            if (PelicanAttacks(pelican)) {
                Defeat(d);
                return true;
            }
            if (!PelicanIsHit(pelican) && j < kPelicanFrontProbes) {
                Defeat(d);
                // The bounce runs from the enemy to the pelican's centre, while d runs from the
                // touching shape to the enemy.
                PelicanBounceOff(pelican, UnitOr0(pelican.m_position.Xyz() - here));
                return true;
            }
        }
    }
    if (ShieldTakesHit(pelican)) return true;
    PlaySound("PelicanDeath");
    return false;
}

bool Enemy::ReactToFrog(Frog& frog) {
    const Mass* tip = frog.m_tongueTip.Get();
    const Shape* tipCircle = tip != nullptr ? static_cast<const Shape*>(tip->m_circle) : nullptr;
    if (tipCircle != nullptr) {
        // All contacts are searched for the tongue tip before the shield is asked, so a frog whose
        // body touches in the same frame still wins and keeps its shield.
        for (const Shape* contact : m_sensorContacts) {
            if (contact != tipCircle) continue;
            Defeat(UnitOr0(tip->m_velocity));
            return true;
        }
    }
    if (ShieldTakesHit(frog)) return true;
    PlaySound("FrogDeath");
    return false;
}

bool Enemy::ReactToSnake(Snake& snake) {
    // In the air each path returns true, so neither the shield nor the death pause comes into
    // play.
    if (snake.m_inAir) {
        // The last body mass among the contacts gives the direction; a touch
        // by none of its masses defeats nothing.
        bool matched = false;
        Vector3 d;
        for (const Shape* contact : m_sensorContacts) {
            const RigidBody* owner = contact != nullptr ? contact->m_owner : nullptr;
            // The snake object itself is passed over; a direction comes only from the other bodies
            // it owns.
            if (owner == nullptr || owner == &snake || !snake.OwnsBody(owner)) continue;
            d = UnitOr0(m_position.Xyz() - owner->m_position.Xyz());
            matched = true;
        }
        if (matched) Defeat(d);
        return true;
    }
    if (ShieldTakesHit(snake)) return true;
    PlaySound("SnakeDeath");
    return false;
}

void Enemy::Defeat(const Vector3& direction) {
    m_defeated = true;
    const Vector3 here = m_position.Xyz();
    const float w = m_position.w;
    const float radius = GetWidth() / 1.5f;
    const bool vulture = m_type == ObjectType::Vulture;
    // A vulture is not hidden here because the kill at the end removes it.
    if (!vulture) {
        SetActive(false);
        SetVisible(false);
    }
    // Seeded once, ahead of the loop: seeding for each ball would give balls made within the same
    // millisecond the same angle.
    std::srand(SDL_GetTicks());
    for (int32_t i = 0; i < m_ballCount; ++i) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::ZepaBall;
        Broadcast(create);
        auto* ball = dynamic_cast<ZepaBall*>(create.object);
        if (ball == nullptr) {
            ConsoleLine("Enemy", "no ball could be made for a defeat; the rest are not flung");
            break;
        }
        auto init = MakeMessage<MsgInitWithTool>();
        init.object = ball;
        Broadcast(init);
        const float a = static_cast<float>(std::rand() % 360) * 3.14159265f / 180.0f;
        ball->m_spawned = true;
        // The flight to the player starts at once, on the ball's small circle.
        ball->StartAttraction();
        // Places the ball on a circle of two thirds of the enemy's width. With a width of 3 the
        // radius is 2, and an angle of 90 degrees adds 2 to y and leaves x practically unchanged.
        ball->SetPosition(here.x + radius * std::cos(a), here.y + radius * std::sin(a), here.z, w);
    }
    if (auto* splash = dynamic_cast<SplashEffect*>(m_splashEffect)) {
        // A snail's splash is reversed and flattened: (0.8, 0, 0.6) becomes (-0.8, 0, 0).
        splash->m_direction = m_type == ObjectType::Snail ? Vector3(-direction.x, -direction.y, 0.0f) : direction;
        if (!vulture) splash->Emit();
    }
    if (m_menu == 0) PlaySound("EnemyDeath");
    // Last: a vulture's kill ends its life here.
    if (vulture) Kill();
}

// A patroller facing z = 1 gets the target -1. Called again in mid-turn, the target becomes 1,
// m_isReturning flips back and the countdown starts over. The target is worked out before
// m_isTurning is raised, because the old flag selects the case.
void Enemy::StartTurn() {
    m_isReturning = !m_isReturning;
    // A turn under way that is called back turns back to where it began.
    m_turnTarget = m_isTurning ? -m_turnTarget : (m_direction.z >= 0.0f ? -1.0f : 1.0f);
    m_isTurning = true;
    if (m_turnAroundTimer != nullptr) {
        m_turnAroundTimer->m_mode = FrameTimer::kFrameCountdown;
        m_turnAroundTimer->m_start = kTurnFrames;
        m_turnAroundTimer->m_elapsed = 0;
    }
}

void Enemy::TurnStep() {
    // The axis is the enemy's own up vector, so the turn follows the way it stands.
    const Matrix4 turn = Matrix4::AxisAngle(Vector4(m_up.x, m_up.y, m_up.z, 0.0f), m_rotationSpeed);
    m_direction = turn * m_direction;
    // A missing timer counts as a finished countdown, so the turn can still end on the facing
    // alone.
    const bool countdownDone = m_turnAroundTimer == nullptr || m_turnAroundTimer->IsIdle() ||
                               m_turnAroundTimer->HasExpired();
    // Only the window of the facing opposite the start ends the turn: a fast
    // turn that passes it before the countdown goes round to it again.
    const float z = m_direction.z * m_turnTarget;
    if (!countdownDone || z < kTurnWindowLow || z >= kTurnWindowHigh) return;
    // Snapping to the exact facing keeps the window's tolerance from building up over many turns.
    // It comes before the basis choice, which reads m_direction.z.
    m_direction = Vector4(0.0f, 0.0f, m_turnTarget, 0.0f);
    if (m_type == ObjectType::Snail) SelectSnailBasis();
    m_isTurning = false;
}

void Enemy::SelectSnailBasis() {
    if (m_type != ObjectType::Snail) return;
    const int basis = m_direction.z >= 0.0f ? 1 : 0;
    // A snail whose shape file gave one set keeps it.
    if (basis < static_cast<int>(m_bases.size())) SwitchBasis(basis);
}
