/*
 * Tests the camera switch, which builds cameras by type, picks the active one and tells rendering
 * about it. Most requests go in as bus messages, and the spy counts what is sent on to rendering.
 * Two poses are shared by the tests' main path: a set-up moves the current pose to the kept one
 * and stores itself as current, and a return message goes back to the kept pose. Some camera types
 * bypass the poses, and the switch answers messages only between Init and Shutdown.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "logic/CameraTestSupport.h"
#include "logic/CameraType.h"
#include "logic/CutCamera.h"
#include "logic/TargetCamera.h"
#include "logic/TransitionCamera.h"
#include "objects/ObjectType.h"

namespace {

using CameraSwitchTest = CameraFixture;

TEST_F(CameraSwitchTest, EachTypeIsMatchedByItsOwnValueAndBuiltOnce) {
    Camera* simple = Switch().GetCamera(CameraType::SimpleTarget);
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->GetType(), CameraType::SimpleTarget);
    EXPECT_FALSE(Switch().HasCamera(CameraType::Plain));

    Camera* plain = Switch().GetCamera(CameraType::Plain);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, simple);
    EXPECT_EQ(plain->GetType(), CameraType::Plain);
    EXPECT_EQ(Switch().GetCamera(CameraType::Plain), plain);
    EXPECT_EQ(Switch().CameraCount(), 2u);
    // The index follows the order of building: the simple camera came first at 0, the plain one
    // second at 1.
    EXPECT_EQ(Switch().IndexOfCamera(plain), 1u);
    EXPECT_EQ(Switch().IndexOfCamera(nullptr), CameraSwitch::kNotListed);

    for (int32_t type : {0, -1, 11, 2000}) EXPECT_EQ(Switch().GetCamera(type), nullptr) << type;
    // This range includes the two cameras built above, so a total of ten shows that asking again
    // did not build them twice.
    for (int32_t type = CameraType::kFirst; type <= CameraType::kLast; ++type) {
        Camera* camera = Switch().GetCamera(type);
        ASSERT_NE(camera, nullptr) << type;
        EXPECT_EQ(camera->GetType(), type);
    }
    EXPECT_EQ(Switch().CameraCount(), 10u);
    // The first camera ever built is the active one, and rendering has it.
    EXPECT_EQ(Switch().ActiveCamera(), simple);
    EXPECT_EQ(RenderCamera(), simple);
}

// Rendering is told only when the active camera changes. The repeated Cut must leave the count
// alone, while the change to Plain adds one.
TEST_F(CameraSwitchTest, ActivatingTheActiveCameraSendsNoRenderCamera) {
    Switch().ActivateCamera(CameraType::Cut);
    const int before = Spy().Count(MsgSetRenderCamera);
    EXPECT_EQ(before, 1);
    Switch().ActivateCamera(CameraType::Cut);
    EXPECT_EQ(Spy().Count(MsgSetRenderCamera), before);
    Switch().ActivateCamera(CameraType::Plain);
    EXPECT_EQ(Spy().Count(MsgSetRenderCamera), before + 1);
    EXPECT_EQ(RenderCamera(), Switch().GetCamera(CameraType::Plain));
}

// There is one Cut camera, so both cuts reuse it and the first position survives only in the kept
// pose. After the second cut the kept pose has x 100 and the current one x -50.
TEST_F(CameraSwitchTest, TwoCutsInARowReturnToTheFirstCut) {
    SwitchTo(CameraType::Cut, 100.0f, 200.0f, 900.0f);
    SwitchTo(CameraType::Cut, -50.0f, 10.0f, 700.0f);
    EXPECT_EQ(Switch().KeptPose().m_cameraType, CameraType::Cut);
    EXPECT_FLOAT_EQ(Switch().KeptPose().m_position.x, 100.0f);

    auto back = MakeMessage<MsgReturnToPreviousCamera>();
    Engine().Bus().Broadcast(back);
    Camera* active = Switch().ActiveCamera();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetType(), CameraType::Cut);
    EXPECT_EQ(active->m_position, Vector4(100.0f, 200.0f, 900.0f, 1.0f));
    auto* cut = static_cast<CutCamera*>(active);
    // The camera also remembers where it stood before the cut back, which is the second cut's
    // position.
    EXPECT_EQ(cut->m_previousPosition, Vector4(-50.0f, 10.0f, 700.0f, 1.0f));
}

TEST_F(CameraSwitchTest, ReturnAfterATransitionFliesBackWithTheKeptSpeed) {
    SwitchTo(CameraType::Transition, 0.0f, 0.0f, 1000.0f, 1.0f);
    // Lets the first transition move the camera, so that the second one starts from there.
    Switch().Update(0.016f);
    SwitchTo(CameraType::Transition, 500.0f, 0.0f, 1000.0f, 0.5f);
    auto* transition = static_cast<TransitionCamera*>(Switch().ActiveCamera());
    ASSERT_EQ(transition->GetType(), CameraType::Transition);
    // A start at z 1000 that is 1200 away puts the gameplay plane at z -200.
    EXPECT_FLOAT_EQ(transition->m_zoom, 1200.0f) << "the distance of the start from the gameplay plane";

    auto back = MakeMessage<MsgReturnToPreviousCamera>();
    Engine().Bus().Broadcast(back);
    // Speed belongs to the kept pose: the return brings back 1.0 from the first set-up in place of
    // the second's 0.5, along with the first destination.
    EXPECT_FLOAT_EQ(transition->m_speed, 1.0f);
    EXPECT_EQ(transition->m_destination, Vector4(0.0f, 0.0f, 1000.0f, 1.0f));
    Switch().Update(0.016f);
    EXPECT_TRUE(transition->HasArrived());
}

TEST_F(CameraSwitchTest, PlainAndEditorSetUpsTakeTheViewAndLeaveBothPoses) {
    SwitchTo(CameraType::Cut, 10.0f, 20.0f, 800.0f);
    SwitchTo(CameraType::Cut, 30.0f, 40.0f, 600.0f);
    // Copies, not references, so the loop can compare the live poses with their state before the
    // switches.
    const CameraPose kept = Switch().KeptPose();
    const CameraPose current = Switch().CurrentPose();
    for (int32_t type : {CameraType::Plain, CameraType::InputControlled2D, CameraType::InputControlled3D}) {
        SCOPED_TRACE(type);
        // The position sent is far from the others used here, so taking it over by mistake would
        // show at once.
        SwitchTo(type, 9999.0f, 9999.0f, 9999.0f);
        Camera* active = Switch().ActiveCamera();
        ASSERT_EQ(active->GetType(), type);
        EXPECT_EQ(active->m_position, Vector4(30.0f, 40.0f, 600.0f, 1.0f)) << "the view carries over";
        EXPECT_EQ(Switch().KeptPose().m_position, kept.m_position);
        EXPECT_EQ(Switch().CurrentPose().m_position, current.m_position);
    }
    auto back = MakeMessage<MsgReturnToPreviousCamera>();
    Engine().Bus().Broadcast(back);
    // Three switches later the return still finds the first cut, because none of them pushed a
    // pose.
    EXPECT_EQ(Switch().ActiveCamera()->m_position, Vector4(10.0f, 20.0f, 800.0f, 1.0f));
}

TEST_F(CameraSwitchTest, ATargetSetUpStartsFromTheViewAndANullTargetKeepsTheOldOne) {
    Object* pod = Create(ObjectType::ZepaPod);
    ASSERT_NE(pod, nullptr);
    SwitchTo(CameraType::Cut, 70.0f, 80.0f, 900.0f);
    // The zeros sent as a position are ignored: a target camera starts at the last view, 70, 80,
    // 900. Unlike the plain and editor types, this set-up does store its pose, so the cut becomes
    // the kept one.
    SwitchTo(CameraType::Target, 0.0f, 0.0f, 0.0f, 0.0f, pod);
    auto* camera = static_cast<TargetCamera*>(Switch().ActiveCamera());
    ASSERT_EQ(camera->GetType(), CameraType::Target);
    EXPECT_EQ(camera->GetTarget(), pod);
    EXPECT_EQ(camera->m_position, Vector4(70.0f, 80.0f, 900.0f, 1.0f));
    EXPECT_EQ(Switch().CurrentPose().m_cameraType, CameraType::Target);
    EXPECT_EQ(Switch().CurrentPose().m_target.Get(), pod);
    EXPECT_EQ(Switch().KeptPose().m_cameraType, CameraType::Cut);

    SwitchTo(CameraType::Cut, 0.0f, 0.0f, 500.0f);
    // No target is given here, and the camera goes on following the pod it already had.
    SwitchTo(CameraType::Target);
    EXPECT_EQ(camera->GetTarget(), pod);
}

TEST_F(CameraSwitchTest, PosesAndCamerasLetGoOfAKilledTarget) {
    Object* pod = Create(ObjectType::ZepaPod);
    SwitchTo(CameraType::Target, 0.0f, 0.0f, 0.0f, 0.0f, pod);
    SwitchTo(CameraType::Cut, 0.0f, 0.0f, 500.0f);
    auto* camera = static_cast<TargetCamera*>(Switch().GetCamera(CameraType::Target));
    // The cut pushed the target pose into the kept slot, so the pod is now named in two places,
    // the pose and the camera. Both must let go of it.
    ASSERT_EQ(Switch().KeptPose().m_target.Get(), pod);

    pod->Kill();
    Manager().Update(0.016f);
    EXPECT_EQ(Switch().KeptPose().m_target.Get(), nullptr);
    EXPECT_EQ(camera->GetTarget(), nullptr);
    // A new object in the dead one's block is not followed either.
    Object* other = Create(ObjectType::ZepaPod);
    (void)other;
    // Returning brings back a pose whose target is gone. It must leave the camera without a target
    // instead of picking up the new pod.
    auto back = MakeMessage<MsgReturnToPreviousCamera>();
    Engine().Bus().Broadcast(back);
    EXPECT_EQ(camera->GetTarget(), nullptr);
    const Vector4 still = camera->m_position;
    for (int frame = 0; frame < 3; ++frame) Switch().Update(0.016f);
    EXPECT_EQ(camera->m_position, still) << "a camera without a target holds still";
}

TEST_F(CameraSwitchTest, KeptPoseMessagesCarryAFullWidthTarget) {
    // The message must hold a real pointer: an address squeezed into a 32-bit field would lose its
    // upper half on a 64-bit build.
    static_assert(std::is_same_v<decltype(msg::CameraSetup::target), Object*>);
    Object* pod = Create(ObjectType::ZepaPod);
    auto set = MakeMessage<MsgSetPreviousCameraPose>();
    set.x = 1.0f;
    set.y = 2.0f;
    set.z = 3.0f;
    set.zoom = 4.0f;
    set.angle = 5.0f;
    set.speed = 6.0f;
    set.target = pod;
    set.cameraType = CameraType::Target;
    Engine().Bus().Broadcast(set);
    EXPECT_FLOAT_EQ(Switch().KeptPose().m_speed, 0.0f) << "speed stays";

    auto get = MakeMessage<MsgGetPreviousCameraPose>();
    // A marker value: it survives only if the answer leaves speed alone. The set message above
    // likewise carried 6, which must not reach the kept pose.
    get.speed = -7.0f;
    Engine().Bus().Broadcast(get);
    EXPECT_EQ(get.target, pod);
    EXPECT_EQ(get.cameraType, CameraType::Target);
    EXPECT_FLOAT_EQ(get.x, 1.0f);
    EXPECT_FLOAT_EQ(get.zoom, 4.0f);
    EXPECT_FLOAT_EQ(get.angle, 5.0f);
    EXPECT_FLOAT_EQ(get.speed, -7.0f) << "speed is not written";
}

TEST_F(CameraSwitchTest, MessagesOutsideInitAndShutdownChangeNothing) {
    SwitchTo(CameraType::Cut, 1.0f, 2.0f, 3.0f);
    Camera* cut = Switch().ActiveCamera();
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(RenderCamera(), cut);

    Switch().Shutdown();
    EXPECT_EQ(RenderCamera(), nullptr) << "rendering lets go before the cameras go";
    EXPECT_EQ(Switch().CameraCount(), 0u);
    SwitchTo(CameraType::Cut, 1.0f, 2.0f, 3.0f);
    auto ofType = MakeMessage<MsgGetCameraOfType>();
    ofType.type = CameraType::Plain;
    Engine().Bus().Broadcast(ofType);
    EXPECT_EQ(ofType.camera, nullptr);
    // A count of zero shows that neither the set-up nor the request built a camera after Shutdown.
    EXPECT_EQ(Switch().CameraCount(), 0u);
    Switch().Update(0.016f);

    Switch().Init();
    // The same message that went unanswered before is sent again, so Init alone makes the
    // difference.
    Engine().Bus().Broadcast(ofType);
    EXPECT_NE(ofType.camera, nullptr);
    ofType.type = 42;
    // The earlier answer is cleared first, or a refused request that leaves the field untouched
    // would still show the old camera.
    ofType.camera = nullptr;
    Engine().Bus().Broadcast(ofType);
    EXPECT_EQ(ofType.camera, nullptr);
}

TEST_F(CameraSwitchTest, UnknownTypesAreIgnored) {
    SwitchTo(CameraType::Cut, 1.0f, 2.0f, 3.0f);
    const int renders = Spy().Count(MsgSetRenderCamera);
    // None of these types has a camera, so the set-up must stop before it touches rendering or
    // moves the current pose.
    for (int32_t type : {0, -1, 11}) SwitchTo(type);
    EXPECT_EQ(Spy().Count(MsgSetRenderCamera), renders);
    EXPECT_EQ(Switch().CurrentPose().m_cameraType, CameraType::Cut);
    // A kept pose never set names no camera: returning to it does nothing.
    EXPECT_EQ(Switch().KeptPose().m_cameraType, 0);
    auto back = MakeMessage<MsgReturnToPreviousCamera>();
    Engine().Bus().Broadcast(back);
    EXPECT_EQ(Switch().ActiveCamera()->GetType(), CameraType::Cut);
}

TEST_F(CameraSwitchTest, CharacterCameraMessageBuildsTheKindsCamera) {
    const struct {
        int32_t kind;
        // A 0 here marks a kind without a camera; kinds 0 and 4 lie just outside the valid 1 to 3.
        int32_t type;
    } rows[] = {{1, CameraType::Pelican}, {2, CameraType::Frog}, {3, CameraType::Snake}, {0, 0}, {4, 0}};
    for (const auto& row : rows) {
        auto set = MakeMessage<MsgSetCharacterCamera>();
        set.kind = row.kind;
        // Taken anew for each row, since the valid kinds before it have already added cameras.
        const std::size_t before = Switch().CameraCount();
        Engine().Bus().Broadcast(set);
        if (row.type == 0) {
            EXPECT_EQ(Switch().CameraCount(), before) << row.kind;
        } else {
            EXPECT_TRUE(Switch().HasCamera(row.type)) << row.kind;
        }
    }
}

// Triggers are kept in a pair like the poses: setting the second moves the first into the kept
// place, and a return makes the first current again.
TEST_F(CameraSwitchTest, CameraTriggersAreKeptAndSwappedBackOnReturn) {
    Object* first = Create(ObjectType::CameraTrigger);
    Object* second = Create(ObjectType::CameraTrigger);
    auto set = MakeMessage<MsgSetCameraTrigger>();
    set.object = first;
    Engine().Bus().Broadcast(set);
    set.object = second;
    Engine().Bus().Broadcast(set);
    auto get = MakeMessage<MsgGetCameraTrigger>();
    Engine().Bus().Broadcast(get);
    EXPECT_EQ(get.object, second);

    auto back = MakeMessage<MsgReturnToPreviousCamera>();
    Engine().Bus().Broadcast(back);
    Engine().Bus().Broadcast(get);
    EXPECT_EQ(get.object, first);

    first->Kill();
    // The field still holds the first trigger from the last answer, so it is cleared to make sure
    // that the null checked below is not hidden by a stale pointer.
    get.object = nullptr;
    Engine().Bus().Broadcast(get);
    EXPECT_EQ(get.object, nullptr) << "a killed trigger is never answered";
}

}  // namespace
