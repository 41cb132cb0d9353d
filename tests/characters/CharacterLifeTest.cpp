#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "characters/SnakePart.h"
#include "engine/PlayTestSupport.h"
#include "logic/DeathSpiritEffect.h"
#include "logic/ImpactEffect.h"
#include "logic/LogicItem.h"
#include "logic/SnakeCamera.h"
#include "logic/TargetItem.h"
#include "objects/ObjectType.h"
#include "platform/BarLayer.h"
#include "physics/Rope.h"
#include "rendering/AnimationClip.h"
#include "rendering/Camera.h"
#include "rendering/MeshRenderable.h"
#include "rendering/Particle.h"
#include "rendering/ParticleSystem.h"
#include "world/LogicalDeathTrigger.h"
#include "world/ParticleEffect.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"
#include "world/ZepaBall.h"
#include "world/ZepaPod.h"

namespace {

const char* KindName(int32_t kind) {
    switch (kind) {
        case ObjectType::Pelican: return "pelican";
        case ObjectType::Frog: return "frog";
        default: return "snake";
    }
}

// The body that moves: the snake's head mass, the others themselves.
RigidBody* Moving(Character& character) {
    if (auto* snake = dynamic_cast<Snake*>(&character)) return snake->MassAt(0);
    return &character;
}

// A character put somewhere at rest: the snake's whole body goes with it.
void Put(Character& character, const Vector3& at) {
    character.SetPosition(at.x, at.y, at.z, character.m_position.w);
    character.m_velocity = Vector3();
    if (auto* snake = dynamic_cast<Snake*>(&character)) {
        if (Rope* rope = snake->GetRope()) rope->SetVelocity(0.0f, 0.0f, 0.0f);
    }
}

// The characters in a level of the shipped set, with every model's shapes.
class CharacterLife : public HollowPlay {
protected:
    CharacterLife() : HollowPlay(true) {}

    // Into the level and out of its pod, the current character ready.
    bool Enter(const char* level) {
        engine.RunFrame();
        Go(level);
        engine.RunFrame();
        return LevelName() == level && OutOfThePod();
    }
    bool OutOfThePod() {
        return RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active) && !Player()->m_inPod; },
                        900);
    }
    Character* Become(int32_t kind) {
        if (Player() == nullptr || Player()->GetType() != kind) Logic().SwitchCharacter(kind);
        if (Player() == nullptr || Player()->GetType() != kind) return nullptr;
        // The view follows the character, as a pod that lets it out sets it.
        auto follow = MakeMessage<MsgSwitchCamera>();
        follow.cameraType = Player()->CameraTypeOfKind();
        follow.cutTime = -1;
        follow.target = Player();
        engine.Bus().Broadcast(follow);
        return Player();
    }
    template <class Item>
    static Item* ItemOf(const ObjectPtr<ParticleEffect>& effect, int32_t kind) {
        ParticleEffect* object = effect.Get();
        return object != nullptr ? dynamic_cast<Item*>(object->FindItem(kind)) : nullptr;
    }
};

// Dropped into the fall-out box, each kind leaves the view, the level
// restarts at the checkpoint and the character is back there within a second.
// The snake has no drawing of its own: its parts tell when it has gone.
TEST_F(CharacterLife, EveryKindDroppedIntoTheFallOutBoxRespawnsAtTheCheckpointWithinASecond) {
    ASSERT_TRUE(Enter("Hollow"));
    auto* box = First<LogicalDeathTrigger>();
    ASSERT_NE(box, nullptr);
    for (int32_t kind : {ObjectType::Frog, ObjectType::Pelican, ObjectType::Snake}) {
        SCOPED_TRACE(KindName(kind));
        Character* character = Become(kind);
        ASSERT_NE(character, nullptr);
        ZepaPod* checkpoint = Logic().GetCheckpoint();
        ASSERT_NE(checkpoint, nullptr);
        const int32_t deaths = Logic().Deaths();
        Put(*character, box->m_position.Xyz() + Vector3(0.0f, 40.0f, 0.0f));
        ASSERT_TRUE(RunUntil([&] { return Logic().IsPlayerKilled(); }, 30)) << "the box reports the fall-out";
        int frames = 0;
        const bool back = RunUntil(
            [&] {
                ++frames;
                return Logic().Deaths() == deaths + 1 && !Logic().IsPlayerKilled();
            },
            62);
        EXPECT_TRUE(back) << "still falling: y " << (Moving(*character) != nullptr ? Moving(*character)->m_position.y : 0.0f)
                          << " armed " << character->m_respawnArmed << " ready " << character->m_respawnReady;
        EXPECT_LE(frames, 61);
        if (!back) continue;
        ASSERT_NE(Player(), nullptr);
        EXPECT_NEAR(Player()->m_position.x, checkpoint->m_position.x, 1.0f) << "back at the checkpoint";
        ASSERT_TRUE(OutOfThePod());
    }
}

// Through the portal whose Direction is -1, every kind comes out on that
// portal's open side, moving on away from it, and stays clear of it.
TEST_F(CharacterLife, EveryKindLeavesADirectionMinusOnePortalOnItsOpenSideMovingAway) {
    ASSERT_TRUE(Enter("Coil"));
    auto* tunnel = First<PortalTunnel>();
    ASSERT_NE(tunnel, nullptr);
    Portal* a = tunnel->PortalA();
    Portal* b = tunnel->PortalB();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_LT(b->m_portalDirection, 0.0f) << "Coil's far portal opens the other way";
    const Vector3 out = b->GetExitDirection();
    for (int32_t kind : {ObjectType::Frog, ObjectType::Pelican, ObjectType::Snake}) {
        SCOPED_TRACE(KindName(kind));
        Character* character = Become(kind);
        ASSERT_NE(character, nullptr);
        // Into portal A from its open side, moving into it.
        const Vector3 in = a->GetExitDirection();
        // The snake's place is its middle: its tail end reaches into the portal.
        auto* snake = dynamic_cast<Snake*>(character);
        const float before = snake != nullptr ? snake->m_bodyLength * 0.5f : 5.0f;
        bool through = false;
        for (int frame = 0; frame < 240 && !through; ++frame) {
            Put(*character, a->m_position.Xyz() + in * before);
            if (RigidBody* body = Moving(*character)) body->m_velocity = in * -300.0f;
            if (snake != nullptr) {
                for (int i = 0; i < snake->MassCount(); ++i) snake->MassAt(i)->m_velocity = in * -300.0f;
            }
            engine.RunFrame();
            through = tunnel->m_teleporting;
        }
        ASSERT_TRUE(through) << "portal A takes the " << KindName(kind);
        RigidBody* body = Moving(*character);
        ASSERT_NE(body, nullptr);
        // Where the character is: the snake's is its middle mass.
        const auto ahead = [&] { return (character->m_position.Xyz() - b->m_position.Xyz()).Dot(out); };
        EXPECT_GT(ahead(), 0.0f) << "out on the open side";
        EXPECT_GT(body->m_velocity.Dot(out), 0.0f) << "moving away";
        Frames(5);
        EXPECT_GT(ahead(), 0.0f) << "still clear of the portal";
        // Clear of the exit, the tunnel opens again for the next one.
        ASSERT_TRUE(RunUntil(
            [&] {
                Put(*character, b->m_position.Xyz() + out * 600.0f);
                return !tunnel->m_teleporting;
            },
            120));
    }
}

// The frog's landing puff: the burst is laid along the ground it landed on,
// its particles start spread along it and are pushed.
TEST_F(CharacterLife, AFrogLandingEmitsPushedParticlesAlongTheGround) {
    ASSERT_TRUE(Enter("Hollow"));
    auto* frog = dynamic_cast<Frog*>(Become(ObjectType::Frog));
    ASSERT_NE(frog, nullptr);
    auto* impact = ItemOf<ImpactEffect>(frog->m_impactObject, LogicItemType::ImpactEffect);
    ASSERT_NE(impact, nullptr);
    ASSERT_GT(frog->m_impactCount, 0.0f) << "Data/Frog.xml gives the puff its particles";
    // A hop on the spot lands the frog again a little later.
    pad.leftStickY = 32767;
    Frames(4);
    pad.leftStickY = 0;
    bool puffed = false;
    RunUntil(
        [&] {
            puffed = impact->IsEmitting() && impact->ParticleCount() > 0;
            return puffed;
        },
        240);
    ASSERT_TRUE(puffed) << "the landing emits";
    EXPECT_GT(impact->m_normal.Length(), 0.5f) << "the ground's normal";
    EXPECT_NEAR(impact->m_spread, frog->GetWidth() * 0.85f, 1e-3f);
    EXPECT_NEAR(impact->m_depthSpread, frog->GetDepth() * 0.65f, 1e-3f);
    int pushed = 0;
    for (const Particle& particle : impact->m_system->m_particles) {
        pushed += particle.force.Length() > 0.0f || particle.velocity.Length() > 0.0f ? 1 : 0;
    }
    EXPECT_GT(pushed, 0) << "the particles fly off";
}

// A deadly touch: the glow pulses on every mesh the character wears (each
// part of the snake), the character bursts (the snake along its whole body)
// and its spirit rises, tuned from the frog's bar.
TEST_F(CharacterLife, TheGlowPulsesTheCharacterBurstsAndItsDeathSpiritEmits) {
    ASSERT_TRUE(Enter("Hollow"));
    auto* frog = dynamic_cast<Frog*>(Logic().CharacterOfKind(ObjectType::Frog));
    ASSERT_NE(frog, nullptr);
    for (int32_t kind : {ObjectType::Frog, ObjectType::Snake}) {
        SCOPED_TRACE(KindName(kind));
        if (kind == ObjectType::Snake) {
            // The first life ends: the level starts again at its checkpoint.
            ASSERT_TRUE(RunUntil([&] { return !Logic().IsDeathPause(); }, 600));
            ASSERT_TRUE(OutOfThePod());
        }
        Character* character = Become(kind);
        ASSERT_NE(character, nullptr);
        frog = dynamic_cast<Frog*>(Logic().CharacterOfKind(ObjectType::Frog));
        ASSERT_NE(frog, nullptr);
        auto* spirit = ItemOf<DeathSpiritEffect>(character->m_deathSpiritObject, LogicItemType::DeathSpiritEffect);
        auto* burst = ItemOf<ParticleEffectItem>(character->m_explosionObject, LogicItemType::ExplosionEffect);
        ASSERT_NE(spirit, nullptr);
        ASSERT_NE(burst, nullptr);
        engine.RunFrame();
        EXPECT_EQ(spirit->m_period, static_cast<int32_t>(frog->m_spiritRate)) << "the bar's rate is its period";
        EXPECT_EQ(spirit->m_attractionForce, frog->m_spiritForce);
        auto pause = MakeMessage<MsgSetPaused>();
        pause.on = 1;
        pause.death = 1;
        engine.Bus().Broadcast(pause);
        // From the pulse's second frame on, every mesh shows its last value.
        int pulseFrames = 0;
        int unlit = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (!character->m_waitingForCamera && !character->m_isDead && ++pulseFrames > 1) {
                    for (MeshRenderable* mesh : character->SkinnedMeshes()) {
                        unlit += mesh->m_glow == character->m_pulseValue ? 0 : 1;
                    }
                }
                return character->m_isDead;
            },
            400))
            << "the pulse ends in the burst";
        EXPECT_GT(pulseFrames, 2);
        EXPECT_EQ(unlit, 0) << "every mesh glows with the pulse";
        if (auto* snake = dynamic_cast<Snake*>(character)) {
            EXPECT_GT(snake->SkinnedMeshes().size(), 1u);
            const int expected = std::min(ParticleEffectItem::kMaxParticles,
                                          static_cast<int>(std::ceil(snake->m_explosionCount)) * snake->MassCount());
            EXPECT_EQ(burst->ParticleCount(), expected) << "a burst at every mass";
        }
        EXPECT_TRUE(spirit->IsEmitting());
        int most = 0;
        for (int frame = 0; frame < 30 && character->m_isDead; ++frame) {
            engine.RunFrame();
            most = std::max(most, spirit->ParticleCount());
        }
        EXPECT_GT(most, 0) << "the spirit's particles come";
    }
}

// The lock-on keeps the first listed of two equal targets, also after an
// object listed before both has gone and the list was shuffled.
TEST_F(CharacterLife, LockOnPicksTheSameTargetAfterAnUnrelatedBallIsRemoved) {
    ASSERT_TRUE(Enter("Hollow"));
    auto* pelican = dynamic_cast<Pelican*>(Become(ObjectType::Pelican));
    ASSERT_NE(pelican, nullptr);
    ZepaBall* unrelated = First<ZepaBall>();
    ASSERT_NE(unrelated, nullptr) << "Hollow lies balls out";
    const Vector3 at(-700.0f, 1000.0f, -200.0f);
    const auto makeTarget = [&](const Vector3& where) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::ZepaBall;
        engine.Bus().Broadcast(create);
        auto* ball = dynamic_cast<ZepaBall*>(create.object);
        if (ball == nullptr) return ball;
        ball->Init();
        ball->SetPosition(where.x, where.y, where.z, 0.0f);
        ball->SetFlag(ObjectFlags::Active | ObjectFlags::Visible, true);
        if (auto* target = dynamic_cast<TargetItem*>(ball->GetOrAddItem(LogicItemType::Target))) target->m_priority = 1;
        return ball;
    };
    // Two at one distance and one angle from the pelican: the first listed wins.
    ZepaBall* first = makeTarget(at + Vector3(200.0f, 100.0f, 0.0f));
    ZepaBall* second = makeTarget(at + Vector3(200.0f, -100.0f, 0.0f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto pick = [&] {
        HoldAt(*pelican, at);
        pelican->m_targetObject.Reset();
        auto lock = MakeMessage<MsgLockOnTarget>();
        lock.halfWidth = 400.0f;
        lock.halfHeight = 400.0f;
        lock.offsetX = at.x;
        lock.offsetY = at.y;
        lock.offsetZ = at.z;
        lock.directionX = 1.0f;
        lock.centreX = at.x + 200.0f;
        lock.centreY = at.y;
        lock.centreZ = at.z;
        engine.Bus().Broadcast(lock);
        Object* chosen = pelican->m_targetObject.Get();
        // The chosen one is blocked for fifteen frames.
        for (int frame = 0; frame < 16; ++frame) {
            HoldAt(*pelican, at);
            engine.RunFrame();
        }
        return chosen;
    };
    EXPECT_EQ(pick(), first);
    unrelated->Kill();
    engine.RunFrame();
    const std::vector<Interactable*>& listed = Logic().Interactables();
    const auto indexOf = [&](const Object* object) { return std::find(listed.begin(), listed.end(), object) - listed.begin(); };
    ASSERT_LT(indexOf(second), indexOf(first)) << "the last listed took the gone ball's place";
    EXPECT_EQ(pick(), first) << "the ball's leaving changes no choice";
}

// The snake camera of one level does not carry its swing into the next: the
// new level's snake is found, and the camera starts on its side -1 again.
TEST_F(CharacterLife, TheSnakeCameraStartsEachLevelAfreshOnItsSnake) {
    ASSERT_TRUE(Enter("Coil"));
    auto camera = MakeMessage<MsgGetCameraOfType>();
    camera.type = CameraType::Snake;
    engine.Bus().Broadcast(camera);
    auto* follow = dynamic_cast<SnakeCamera*>(camera.camera);
    ASSERT_NE(follow, nullptr);
    // As a snake that turned round and swung the view leaves it.
    follow->m_side = 1.0f;
    follow->m_previousHeading = 0.9f;
    follow->m_swinging = 1;
    Go("Hollow");
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Hollow");
    auto* snake = dynamic_cast<Snake*>(Logic().CharacterOfKind(ObjectType::Snake));
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(follow->m_side, -1.0f);
    EXPECT_EQ(follow->m_swinging, 0);
    EXPECT_FLOAT_EQ(follow->m_previousHeading, snake->GetHeadDirection().x);
    EXPECT_EQ(follow->GetTarget(), snake) << "it follows the new level's snake";
}

// The snake's head strikes while the trigger is held: its mesh plays
// "snake_attack", and lets it go with the trigger.
TEST_F(CharacterLife, TheSnakesHeadPlaysItsAttackWhileTheTriggerIsHeld) {
    ASSERT_TRUE(Enter("Hollow"));
    auto* snake = dynamic_cast<Snake*>(Become(ObjectType::Snake));
    ASSERT_NE(snake, nullptr);
    ASSERT_FALSE(snake->m_parts.empty());
    MeshRenderable* head = snake->m_parts.front()->GetMeshRenderable();
    ASSERT_NE(head, nullptr);
    Frames(30);
    EXPECT_EQ(head->m_currentClip, nullptr);
    pad.rightTrigger = 255;
    Frames(3);
    ASSERT_NE(head->m_currentClip, nullptr) << "the clip ships with the head";
    EXPECT_EQ(head->m_currentClip->m_name, "snake_attack");
    pad = RawPadState{};
    Frames(3);
    EXPECT_EQ(head->m_currentClip, nullptr);
}

// Under a transition camera the character that walks out of its view gives
// the view back to the camera before it, once per time off screen.
TEST_F(CharacterLife, LeavingTheViewOfATransitionCameraReturnsToTheCameraBefore) {
    ASSERT_TRUE(Enter("Hollow"));
    Character* frog = Become(ObjectType::Frog);
    ASSERT_NE(frog, nullptr);
    const auto activeType = [&] {
        auto get = MakeMessage<MsgGetCamera>();
        engine.Bus().Broadcast(get);
        return get.camera != nullptr ? get.camera->GetType() : -1;
    };
    Frames(5);
    const int followType = activeType();
    ASSERT_NE(followType, 3);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A room's view well away from the frog.
        auto room = MakeMessage<MsgSwitchCamera>();
        room.x = frog->m_position.x + 6000.0f;
        room.y = frog->m_position.y;
        room.z = 1000.0f;
        room.zoom = 1.0f;
        room.speed = 0.2f;
        room.cutTime = -1;
        room.cameraType = 3;
        engine.Bus().Broadcast(room);
        ASSERT_EQ(activeType(), 3);
        EXPECT_TRUE(RunUntil([&] { return activeType() == followType; }, 300)) << "the view came back";
        EXPECT_TRUE(frog->m_cameraReturned);
        // Back in view, the next time off screen returns again.
        ASSERT_TRUE(RunUntil([&] { return !frog->m_cameraReturned; }, 300));
    }
}

// The three bars as a level makes them: each at x = 1160 less its width, its
// Explosion group with the time and the lower limits of 0, and the kinds'
// own limits, steps and separators where their groups draw them.
TEST_F(CharacterLife, EachTuningBarHoldsItsLimitsStepsAndSeparatorsInPlace) {
    ASSERT_TRUE(Enter("Hollow"));
    const auto entry = [](Bar* bar, const char* name) {
        bars::EntryInfo info{};
        info.order = 0;
        const bool found = bars::GetEntry(bar, name, info);
        EXPECT_TRUE(found) << name;
        return info;
    };
    for (int32_t kind : {ObjectType::Pelican, ObjectType::Frog, ObjectType::Snake}) {
        SCOPED_TRACE(KindName(kind));
        Character* character = Logic().CharacterOfKind(kind);
        ASSERT_NE(character, nullptr);
        Bar* bar = character->m_tweakBar.GetBar();
        ASSERT_NE(bar, nullptr);
        int size[2] = {0, 0};
        int position[2] = {0, 0};
        bars::GetParamInts(bar, nullptr, "size", size, 2);
        bars::GetParamInts(bar, nullptr, "position", position, 2);
        EXPECT_EQ(position[0], 1160 - size[0]);
        EXPECT_EQ(position[1], 10);
        for (const char* name : {"ExplosionForce", "ExplosionCount", "ExplosionTime"}) {
            const bars::EntryInfo info = entry(bar, name);
            EXPECT_EQ(info.group, "Explosion") << name;
            EXPECT_TRUE(info.hasMin && info.min == 0.0) << name;
        }
    }
    Bar* pelican = Logic().CharacterOfKind(ObjectType::Pelican)->m_tweakBar.GetBar();
    EXPECT_EQ(entry(pelican, "LevitationDelta").max, 2000.0);
    EXPECT_EQ(entry(pelican, "ChargeColX").group, "") << "the charge colour sits at the bar's root";
    EXPECT_GT(entry(pelican, "PropertiesSeparator2").order, entry(pelican, "BoosterTubeFrontOffset").order);

    Bar* frog = Logic().CharacterOfKind(ObjectType::Frog)->m_tweakBar.GetBar();
    EXPECT_EQ(entry(frog, "RotatorSpeed").min, 500.0);
    EXPECT_FLOAT_EQ(static_cast<float>(entry(frog, "VelocityPush").step), 0.0001f);
    const bars::EntryInfo tongue = entry(frog, "Tongue");
    EXPECT_EQ(tongue.kind, bars::EntryKind::kSeparator);
    EXPECT_EQ(tongue.group, "Properties");
    EXPECT_LT(entry(frog, "FallTime").order, tongue.order);
    EXPECT_LT(tongue.order, entry(frog, "TongueMass").order);
    EXPECT_LT(entry(frog, "GravityZ").order, entry(frog, "PropertiesSeparator1").order);
    EXPECT_LT(entry(frog, "PropertiesSeparator1").order, entry(frog, "Bloom").order);

    Bar* snake = Logic().CharacterOfKind(ObjectType::Snake)->m_tweakBar.GetBar();
    EXPECT_EQ(entry(snake, "DanceForce").min, 1.0);
    EXPECT_EQ(entry(snake, "DanceForce").max, 500.0);
    EXPECT_EQ(entry(snake, "PullFactor").min, -100.0);
    const bars::EntryInfo half = entry(snake, "PropertiesSeparator1");
    EXPECT_LT(entry(snake, "GravityZ").order, half.order);
    EXPECT_LT(half.order, entry(snake, "TurnSpeed").order);
    EXPECT_LT(entry(snake, "Speed").order, entry(snake, "Mass").order) << "drawn in the bar's own order";
}

// A diamond at rest spins; one taken before wears its collected mesh (the
// plain one while the art set has none); a ball flying to the snake goes by
// the speed of its head, since the snake's own body never moves.
TEST_F(CharacterLife, DiamondsSpinWearTheirCollectedLookAndFlyByTheSnakesHead) {
    ASSERT_TRUE(Enter("Hollow"));
    auto* snake = dynamic_cast<Snake*>(Become(ObjectType::Snake));
    ASSERT_NE(snake, nullptr);
    const auto makeBall = [&](int32_t kind, const Vector3& at) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::ZepaBall;
        engine.Bus().Broadcast(create);
        auto* ball = dynamic_cast<ZepaBall*>(create.object);
        if (ball == nullptr) return ball;
        ball->SetBallType(kind);
        ball->Init();
        ball->SetPosition(at.x, at.y, at.z, 0.0f);
        ball->SetFlag(ObjectFlags::Active | ObjectFlags::Visible, true);
        return ball;
    };
    // In view: an object off screen is not updated.
    HoldAt(*snake, Vector3(-400.0f, 0.0f, -200.0f));
    Frames(30);
    ZepaBall* diamond = makeBall(2, snake->m_position.Xyz() + Vector3(60.0f, 80.0f, 0.0f));
    ASSERT_NE(diamond, nullptr);
    const Vector3 facing = diamond->m_direction.Xyz();
    Frames(5);
    const float turned = std::acos(std::clamp(facing.Dot(diamond->m_direction.Xyz()), -1.0f, 1.0f)) * 57.29578f;
    EXPECT_NEAR(turned, 20.0f, 0.5f) << "four degrees a frame at rest";

    auto art = MakeMessage<MsgGetArt>();
    art.name = ZepaBall::kCollectedDiamondMesh;
    engine.Bus().Broadcast(art);
    const std::string collected = art.entry != nullptr ? ZepaBall::kCollectedDiamondMesh : "ZepaDiamond";
    diamond->m_diamondCollected = true;
    diamond->Reset();
    ASSERT_NE(diamond->GetMeshRenderable(), nullptr);
    EXPECT_EQ(diamond->GetMeshRenderable()->GetArtName(), collected);

    // The snake crawls; a ball flies at it by its head's speed.
    ZepaBall* ball = makeBall(0, snake->m_position.Xyz() + Vector3(0.0f, 150.0f, 0.0f));
    ASSERT_NE(ball, nullptr);
    ZepaBall* levelBall = First<ZepaBall>();
    ASSERT_NE(levelBall, nullptr);
    // A ball made now has not had the kind's globals: it takes the level's.
    ball->m_attractionForce = levelBall->m_attractionForce;
    ASSERT_GT(ball->m_attractionForce, 0.0f);
    ball->StartAttraction();
    const float way = snake->GetHeadDirection().x < 0.0f ? -1.0f : 1.0f;
    pad.leftStickX = static_cast<int16_t>(way * 32767.0f);
    Frames(20);
    const float head = snake->MassAt(0)->GetSpeed();
    ASSERT_GT(head, 1.0f) << "the head moves";
    engine.RunFrame();
    pad = RawPadState{};
    EXPECT_GT(ball->m_velocity.Length(), ball->FlightSpeed(0.0f) + 10.0f) << "faster than for a snake at rest";
}

}  // namespace
