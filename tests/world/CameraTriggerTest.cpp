/*
 * Runs camera triggers without real collisions: each test writes the contact into a trigger by
 * hand, runs one update of the game logic and looks at the camera that is then active. The fixture
 * makes a frog and a pelican, each with a circle of its own, and puts the frog in the player slot.
 * Messages counted by the spy show whether a trigger fired, and a query on the bus tells which
 * trigger is the active one. Contacts last from frame to frame until they are rewritten, so a test
 * empties a trigger before it moves the character to another.
 */
#include <gtest/gtest.h>

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "logic/CameraTestSupport.h"
#include "logic/CameraType.h"
#include "logic/TargetCamera.h"
#include "logic/TransitionCamera.h"
#include "objects/ObjectType.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "world/CameraTrigger.h"

namespace {

class CameraTriggerTest : public CameraFixture {
protected:
    // The base goes first, because the characters are made in its engine. Both frog offsets start
    // equal, so a later difference between them can only come from a trigger.
    void SetUp() override {
        CameraFixture::SetUp();
        m_frog = MakeCharacter<Frog>(ObjectType::Frog);
        m_frog->m_keptCameraOffset = Vector3(0.0f, 60.0f, 1000.0f);
        m_frog->m_cameraOffset = m_frog->m_keptCameraOffset;
        m_frogShape = std::make_unique<CircleShape>(m_frog);
        m_pelican = MakeCharacter<Pelican>(ObjectType::Pelican);
        m_pelicanShape = std::make_unique<CircleShape>(m_pelican);
        SetPlayer(m_frog);
    }

    void TearDown() override {
        // The triggers hold the test's shapes; they go with the objects.
        for (CameraTrigger* trigger : m_triggers) trigger->m_sensorContacts.clear();
        CameraFixture::TearDown();
    }

    void SetPlayer(Character* character) { *Engine().GetGameLogic().GetPlayerSlot() = character; }

    // Position and scale are set before Init, which builds the box from the scale. The single pose
    // in m_pose may be filled in afterwards, as it is read when the trigger fires.
    CameraTrigger* MakeTrigger(int32_t kind, float x, const std::vector<CameraPose>& poses = {}) {
        auto* trigger = CreateAs<CameraTrigger>(ObjectType::CameraTrigger);
        trigger->m_position = Vector4(x, 0.0f, -200.0f, 1.0f);
        trigger->m_scale = Vector3(150.0f, 200.0f, 1.0f);
        trigger->m_cameraKind = kind;
        trigger->m_poses = poses;
        trigger->Init();
        m_triggers.push_back(trigger);
        return trigger;
    }

    // The position is an offset from the trigger, hence the w of 0: added to the trigger's w of 1
    // it gives a point. The cut time counts frames, and -1 means none.
    static CameraPose Pose(int32_t type, float x, float y, float z, int32_t cutTime = -1, float zoom = 0.0f) {
        CameraPose pose;
        pose.m_position = Vector4(x, y, z, 0.0f);
        pose.m_cameraType = type;
        pose.m_cutTime = cutTime;
        pose.m_zoom = zoom;
        pose.m_speed = 1.0f;
        return pose;
    }

    // One frame of the game logic with the shape inside the trigger or not.
    void Frame(CameraTrigger* trigger, Shape* inside) {
        // Only the trigger passed in is rewritten; the others keep their contacts. The list and
        // the flag must agree, so both are set here.
        trigger->m_sensorContacts.clear();
        if (inside != nullptr) trigger->m_sensorContacts.push_back(inside);
        trigger->m_inSensorContact = inside != nullptr ? 1 : 0;
        Engine().GetGameLogic().Update(0.016f);
    }

    int ActiveType() {
        Camera* camera = Switch().ActiveCamera();
        return camera != nullptr ? camera->GetType() : 0;
    }

    // The answer comes back in the message itself, so the same object is read after the broadcast.
    Object* ActiveTrigger() {
        auto get = MakeMessage<MsgGetCameraTrigger>();
        Engine().Bus().Broadcast(get);
        return get.object;
    }

    Frog* m_frog = nullptr;
    Pelican* m_pelican = nullptr;
    std::unique_ptr<CircleShape> m_frogShape;
    std::unique_ptr<CircleShape> m_pelicanShape;
    std::vector<CameraTrigger*> m_triggers;
};

TEST_F(CameraTriggerTest, ALevelTriggerGetsABoxOfItsSize) {
    CameraTrigger* trigger = MakeTrigger(CameraTriggerKind::Static, 0.0f);
    ASSERT_EQ(trigger->m_shapes.size(), 1u);
    auto* box = dynamic_cast<BoxShape*>(trigger->m_shapes.front());
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->m_halfWidth, 150.0f);
    EXPECT_FLOAT_EQ(box->m_halfHeight, 200.0f);
    EXPECT_FLOAT_EQ(trigger->m_color.x, 0.0f);
    EXPECT_FLOAT_EQ(trigger->m_color.y, 0.0f);
    // The default speed is read from a bare trigger, since the Pose helper sets a speed of its
    // own.
    EXPECT_FLOAT_EQ(CameraTrigger(Engine()).m_pose.m_speed, 30.0f);
}

TEST_F(CameraTriggerTest, OnlyTheCurrentCharacterFiresItAndOnlyOnce) {
    CameraTrigger* trigger = MakeTrigger(CameraTriggerKind::Static, 1000.0f);
    trigger->m_pose = Pose(CameraType::Cut, 0.0f, 100.0f, 1400.0f);

    Frame(trigger, m_pelicanShape.get());
    EXPECT_EQ(Spy().Count(MsgSwitchCamera), 0) << "another character's body does not fire it";
    // An empty frame ends the pelican's touch, so the frog's entry is a new one.
    Frame(trigger, nullptr);

    Frame(trigger, m_frogShape.get());
    ASSERT_EQ(ActiveType(), CameraType::Cut);
    // Trigger plus pose: x 1000 + 0, y 0 + 100, z -200 + 1400 = 1200.
    EXPECT_EQ(Switch().ActiveCamera()->m_position, Vector4(1000.0f, 100.0f, 1200.0f, 1.0f));
    EXPECT_EQ(ActiveTrigger(), trigger);
    EXPECT_EQ(Spy().Count(MsgSwitchCamera), 1);

    // Leaving and entering the active trigger again changes nothing.
    Frame(trigger, nullptr);
    Frame(trigger, m_frogShape.get());
    EXPECT_EQ(Spy().Count(MsgSwitchCamera), 1);
    EXPECT_EQ(Spy().Count(MsgSetCameraTrigger), 1);
}

// The pose's height of 150 and zoom of 1200 become y and z of the frog's offset, in place of the
// kept 60 and 1000. The static trigger then puts the kept offset back.
TEST_F(CameraTriggerTest, TargetZoomSetsTheOffsetAndOtherKindsRestoreTheKeptOne) {
    CameraTrigger* zoom = MakeTrigger(CameraTriggerKind::TargetZoom, 0.0f);
    CameraPose pose = Pose(CameraType::Frog, 0.0f, 150.0f, 0.0f, -1, 1200.0f);
    zoom->m_pose = pose;
    CameraTrigger* stay = MakeTrigger(CameraTriggerKind::Static, 2000.0f);
    stay->m_pose = Pose(CameraType::Cut, 0.0f, 0.0f, 1000.0f);

    Frame(zoom, m_frogShape.get());
    EXPECT_EQ(m_frog->m_cameraOffset, Vector3(0.0f, 150.0f, 1200.0f));
    ASSERT_EQ(ActiveType(), CameraType::Frog);
    EXPECT_EQ(static_cast<TargetCamera*>(Switch().ActiveCamera())->GetTarget(), m_frog);

    Frame(zoom, nullptr);
    Frame(stay, m_frogShape.get());
    EXPECT_EQ(m_frog->m_cameraOffset, m_frog->m_keptCameraOffset);
    EXPECT_EQ(ActiveType(), CameraType::Cut);
}

// The pose asks for the frog's camera while the pelican is the player, so no switch is sent.
TEST_F(CameraTriggerTest, AnotherCharactersCameraIsSkipped) {
    CameraTrigger* trigger = MakeTrigger(CameraTriggerKind::Target, 0.0f);
    trigger->m_pose = Pose(CameraType::Frog, 0.0f, 0.0f, 0.0f);
    SetPlayer(m_pelican);
    Frame(trigger, m_pelicanShape.get());
    EXPECT_EQ(Spy().Count(MsgSwitchCamera), 0);
}

TEST_F(CameraTriggerTest, ACutSceneShowsEachPoseForItsTimeThenTheActiveTriggersCamera) {
    // Fired first, so that there is an active trigger whose camera the scene can return to.
    CameraTrigger* level = MakeTrigger(CameraTriggerKind::Target, -3000.0f);
    level->m_pose = Pose(CameraType::Frog, 0.0f, 0.0f, 0.0f);
    Frame(level, m_frogShape.get());
    ASSERT_EQ(ActiveType(), CameraType::Frog);

    CameraTrigger* scene = MakeTrigger(CameraTriggerKind::CutScene, 0.0f,
                                       {Pose(CameraType::Cut, 0.0f, 0.0f, 900.0f, 60),
                                        Pose(CameraType::Cut, 500.0f, 0.0f, 900.0f, 60),
                                        Pose(CameraType::Cut, 1000.0f, 0.0f, 900.0f, 60)});
    ASSERT_NE(scene->m_timer, nullptr);
    Frame(scene, m_frogShape.get());
    ASSERT_TRUE(scene->IsPlaying());
    // Starts at 1 because the frame that fired the scene has already run.
    int frames = 1;
    std::vector<int> changes;
    float x = Switch().ActiveCamera()->m_position.x;
    while (scene->IsPlaying() && frames < 400) {
        Frame(scene, nullptr);
        ++frames;
        // A view other than Cut is recorded in every frame it is seen. Exactly three entries
        // therefore mean two moves between poses and one return to the frog's camera, with the
        // scene ending in that same frame.
        if (Switch().ActiveCamera()->m_position.x != x || ActiveType() != CameraType::Cut) {
            changes.push_back(frames);
            x = Switch().ActiveCamera()->m_position.x;
        }
    }
    EXPECT_FALSE(scene->IsPlaying());
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[1] - changes[0], 60, 2);
    EXPECT_NEAR(changes[2] - changes[1], 60, 2);
    EXPECT_NEAR(frames, 3 * 60, 6);
    EXPECT_EQ(ActiveType(), CameraType::Frog) << "back to the level's camera";
    EXPECT_EQ(ActiveTrigger(), level) << "a cut scene is never the active trigger";
}

TEST_F(CameraTriggerTest, ATransitionPosesTimeStartsOnArrival) {
    CameraPose flight = Pose(CameraType::Transition, 0.0f, 0.0f, 900.0f, 10);
    flight.m_speed = 0.1f;
    CameraTrigger* scene = MakeTrigger(CameraTriggerKind::CutScene, 0.0f, {flight});
    // The flight's starting point is set far off before the scene fires, which makes the flight
    // much longer than the pose's ten frames.
    Switch().GetCamera(CameraType::Plain)->m_position = Vector4(0.0f, 0.0f, 10900.0f, 0.0f);
    Frame(scene, m_frogShape.get());
    auto* transition = dynamic_cast<TransitionCamera*>(Switch().ActiveCamera());
    ASSERT_NE(transition, nullptr);
    int arrivedAt = 0;
    int frames = 0;
    while (scene->IsPlaying() && frames < 500) {
        Frame(scene, nullptr);
        ++frames;
        if (arrivedAt == 0 && transition->HasArrived()) arrivedAt = frames;
    }
    // A tenth of the whole way per frame would arrive in ten frames. A tenth of what remains
    // leaves 0.9 to the power 50, about half a percent or some 50 units of 10000, after fifty.
    ASSERT_GT(arrivedAt, 50) << "10000 units at 10% a frame take a while";
    // Had the time run from the start of the flight, the scene would have ended long before the
    // arrival.
    EXPECT_NEAR(frames - arrivedAt, 10, 2);
}

TEST_F(CameraTriggerTest, ACutTimeOfNoneMovesOnAtOnceAndTheTimerGoesBackWithTheTrigger) {
    CameraTrigger* scene = MakeTrigger(CameraTriggerKind::CutScene, 0.0f,
                                       {Pose(CameraType::Cut, 0.0f, 0.0f, 900.0f, -1),
                                        Pose(CameraType::Cut, 100.0f, 0.0f, 900.0f, -1)});
    // Counted after Init, so the scene's own timer is included and Kill must lower the count by
    // one.
    const std::size_t timers = Engine().GetGameLogic().TimerCount();
    Frame(scene, m_frogShape.get());
    int frames = 0;
    while (scene->IsPlaying() && frames < 10) {
        Frame(scene, nullptr);
        ++frames;
    }
    EXPECT_LE(frames, 3);
    scene->Kill();
    EXPECT_EQ(Engine().GetGameLogic().TimerCount(), timers - 1);
    // TearDown writes to each trigger in the list, so the killed one must be out of it by then.
    m_triggers.clear();
}

}  // namespace
