/*
 * Runs the cameras that follow a character or an object inside the fixture's scene. A test places
 * the target and sets the camera values stored on it, activates a camera through the switch, then
 * steps Switch().Update and compares the camera's position with a point worked out by hand. That
 * point is mostly the target's position plus its camera offset, and the slow-down is the share of
 * the remaining gap closed per frame. Tests that need an exact landing set the slow-down to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "logic/CameraTestSupport.h"
#include "logic/CameraType.h"
#include "logic/FrogCamera.h"
#include "logic/PelicanCamera.h"
#include "logic/SimpleTargetCamera.h"
#include "logic/SnakeCamera.h"
#include "objects/ObjectType.h"

namespace {

using TargetCameraTest = CameraFixture;

// The x, y, z distance of the camera from a point.
float Gap(const Camera& camera, const Vector3& point) { return (point - camera.m_position.Xyz()).Length(); }

// Checks the ratio of the gap before and after a frame, so the result does not hang on where the
// camera happens to be.
TEST_F(TargetCameraTest, FrogCameraClosesItsSlowDownShareOfTheGapEachFrame) {
    auto* frog = MakeCharacter<Frog>(ObjectType::Frog);
    frog->m_position = Vector4(1000.0f, 200.0f, -200.0f, 1.0f);
    frog->m_cameraOffset = Vector3(0.0f, 60.0f, 1000.0f);
    auto* camera = static_cast<FrogCamera*>(Switch().ActivateCamera(CameraType::Frog));
    ASSERT_EQ(camera->GetTarget(), frog) << "the frog camera finds the frog";

    // Frog position plus offset: 200 + 60 = 260 in y and -200 + 1000 = 800 in z.
    const Vector3 desired(1000.0f, 260.0f, 800.0f);
    for (float slowDown : {0.08f, 0.05f}) {
        SCOPED_TRACE(slowDown);
        // Back to the origin for each slow-down, about 1307 units from the point. The first frame
        // at 0.08 then leaves about 1202.
        camera->m_position = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
        frog->m_cameraSlowDown = slowDown;
        for (int frame = 0; frame < 5; ++frame) {
            const float before = Gap(*camera, desired);
            Switch().Update(0.016f);
            // The tolerance scales with the gap, since float error grows with the size of the
            // values.
            EXPECT_NEAR(Gap(*camera, desired), before * (1.0f - slowDown), before * 1e-4f);
        }
        EXPECT_EQ(camera->m_forward, Vector4(0.0f, 0.0f, -1.0f, 0.0f));
    }
    frog->m_cameraSlowDown = 1.0f;
    Switch().Update(0.016f);
    EXPECT_EQ(camera->m_position.Xyz(), desired) << "a slow-down of 1 sits on the point";
}

// The rows set several flags at once to fix which rule wins: riding a gear beats falling and game
// over, and falling beats game over unless the frog is also jumping.
TEST_F(TargetCameraTest, FrogCameraRulesByState) {
    auto* frog = MakeCharacter<Frog>(ObjectType::Frog);
    Object* pole = Create(ObjectType::RotatorPole);
    ASSERT_NE(pole, nullptr);
    pole->m_position = Vector4(500.0f, 500.0f, -200.0f, 1.0f);
    frog->m_position = Vector4(100.0f, 0.0f, -200.0f, 1.0f);
    frog->m_cameraOffset = Vector3(0.0f, 50.0f, 900.0f);
    // With the whole gap closed in one frame, each row lands on its own point and owes nothing to
    // the row before it.
    frog->m_cameraSlowDown = 1.0f;
    frog->m_velocity = Vector3(100.0f, -200.0f, 0.0f);
    // Falling shifts the point by velocity times push: (100, -200) * 0.5 = (50, -100), which takes
    // (100, 50) to (150, -50). Game over drops the height offset and stands 400 from the frog in
    // z, at -200 + 400 = 200.
    frog->m_velocityPush = 0.5f;
    auto* camera = static_cast<FrogCamera*>(Switch().ActivateCamera(CameraType::Frog));

    struct Row {
        const char* state;
        uint8_t gear, falling, jumping, gameOver;
        Vector3 expected;
    } rows[] = {
        {"walking", 0, 0, 0, 0, {100.0f, 50.0f, 700.0f}},
        {"riding a gear", 1, 1, 0, 1, {500.0f, 550.0f, 700.0f}},
        {"falling", 0, 1, 0, 1, {150.0f, -50.0f, 700.0f}},
        {"falling while jumping", 0, 1, 1, 0, {100.0f, 50.0f, 700.0f}},
        {"game over", 0, 0, 0, 1, {100.0f, 0.0f, 200.0f}},
    };
    // The pole is set for all the rows, so the gear flag alone decides whether the camera uses it.
    frog->m_currentPole = pole;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        frog->m_ridingGear = row.gear;
        frog->m_falling = row.falling;
        frog->m_jumping = row.jumping;
        frog->m_isGameOver = row.gameOver;
        Switch().Update(0.016f);
        EXPECT_NEAR(Gap(*camera, row.expected), 0.0f, 1e-3f);
    }

    // Armed for the off-screen respawn, the camera holds still.
    frog->m_respawnArmed = 1;
    // The frog then jumps 1000 units to the left. With a slow-down of 1 a camera that still
    // followed would go the whole way in this frame.
    const Vector4 held = camera->m_position;
    frog->m_position = Vector4(-900.0f, 0.0f, -200.0f, 1.0f);
    Switch().Update(0.016f);
    EXPECT_EQ(camera->m_position, held);
}

TEST_F(TargetCameraTest, CatchUpIsAppliedAtMostWholeAndSnapsNearTheTarget) {
    auto* frog = MakeCharacter<Frog>(ObjectType::Frog);
    frog->m_position = Vector4(0.0f, 0.0f, -200.0f, 1.0f);
    frog->m_cameraOffset = Vector3(0.0f, 0.0f, 1000.0f);
    // Ordinary following would cover about 3 of 300 units in a frame, so the large moves below can
    // only come from the catch-up.
    frog->m_cameraSlowDown = 0.01f;
    auto* camera = static_cast<FrogCamera*>(Switch().ActivateCamera(CameraType::Frog));
    const Vector3 point(0.0f, 0.0f, 800.0f);

    // From 1 unit away a factor of 20 snaps at once.
    camera->m_position = Vector4(1.0f, 0.0f, 800.0f, 1.0f);
    camera->StartCatchUp(20.0f);
    Switch().Update(0.016f);
    EXPECT_EQ(camera->m_position.Xyz(), point);
    EXPECT_EQ(camera->m_catchUp, 0);

    // From 300 units away it is applied as 1: no overshoot, no swing.
    camera->m_position = Vector4(300.0f, 0.0f, 800.0f, 1.0f);
    camera->StartCatchUp(20.0f);
    // The factor is limited when it is stored, before a frame runs. Used as 20, it would throw the
    // camera 19 gaps past the point.
    EXPECT_FLOAT_EQ(camera->m_catchUpFactor, 1.0f);
    Switch().Update(0.016f);
    EXPECT_NEAR(Gap(*camera, point), 0.0f, 1e-3f);
    // The first frame lands the camera on the point; by the end of the second the catch-up must
    // have noticed and switched itself off.
    Switch().Update(0.016f);
    EXPECT_EQ(camera->m_catchUp, 0);

    // A factor of 0.5 halves the gap each frame until it snaps.
    camera->m_position = Vector4(100.0f, 0.0f, 800.0f, 1.0f);
    camera->StartCatchUp(0.5f);
    Switch().Update(0.016f);
    EXPECT_NEAR(Gap(*camera, point), 50.0f, 1e-3f);
    // Halving has to end in a snap, because a gap that is only ever halved does not reach zero in
    // a useful number of frames. Twenty frames are ample for 50 units.
    int frames = 0;
    while (camera->m_catchUp && frames++ < 20) Switch().Update(0.016f);
    EXPECT_EQ(camera->m_catchUp, 0);

    // Factors that cannot close anything start nothing.
    camera->StartCatchUp(0.0f);
    // The flag is still 0 from the finished catch-up above, so either call would show if it set
    // it.
    camera->StartCatchUp(-4.0f);
    EXPECT_EQ(camera->m_catchUp, 0);
}

// Camera and pelican work together here: the pelican is held at the tube's entry, and it is the
// camera's update that lets it go once the camera has closed in.
TEST_F(TargetCameraTest, PelicanCameraWaitsAtATubeThenStartsTheTurn) {
    auto* pelican = MakeCharacter<Pelican>(ObjectType::Pelican);
    pelican->m_position = Vector4(0.0f, 0.0f, -200.0f, 1.0f);
    pelican->m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    pelican->m_cameraOffset = Vector3(0.0f, 100.0f, 1200.0f);
    pelican->m_cameraSlowDown = 0.5f;
    pelican->m_boosterTubeZoom = 1500.0f;
    pelican->m_boosterTubeFrontOffset = 200.0f;
    pelican->m_ridePoint = Vector3(1000.0f, 0.0f, -200.0f);
    pelican->m_rideTangent = Vector3(1.0f, 0.0f, 0.0f);
    auto* camera = static_cast<PelicanCamera*>(Switch().ActivateCamera(CameraType::Pelican));
    ASSERT_EQ(camera->GetTarget(), pelican);

    pelican->m_ridingTube = 1;
    // The hold is the signal between the two. The test sets it and then waits for the camera to
    // clear it and start the loop.
    pelican->m_tubeEntryHold = 1;
    const Vector3 desired(1200.0f, 0.0f, 1300.0f);
    int frames = 0;
    while (pelican->m_tubeEntryHold && frames < 100) {
        Switch().Update(0.016f);
        ++frames;
    }
    EXPECT_EQ(pelican->m_tubeEntryHold, 0);
    EXPECT_EQ(pelican->m_looping, 1) << "the ride starts with the half loop";
    // Being caught up is judged by how far the camera moved in its last frame. With easing that
    // step shrinks along with the gap.
    EXPECT_LE(camera->m_lastStep.Length(), PelicanCamera::kTubeCaughtUp);
    EXPECT_GT(frames, 5) << "the camera eased in";

    // Caught up, the camera sits on the ride point.
    pelican->m_ridePoint = Vector3(1400.0f, 40.0f, -200.0f);
    Switch().Update(0.016f);
    // The point is the ride point plus 200 along the tangent and 1500 in z: 1400 + 200 = 1600 and
    // -200 + 1500 = 1300. The ride point jumped 400 units in x, so easing at 0.5 would have left
    // about 200 of them.
    EXPECT_NEAR(Gap(*camera, Vector3(1600.0f, 40.0f, 1300.0f)), 0.0f, 1e-3f);
    (void)desired;

    // Off the tube it follows the offset in the pelican's facing frame.
    pelican->m_ridingTube = 0;
    pelican->m_cameraSlowDown = 1.0f;
    Switch().Update(0.016f);
    // The pelican faces -z, so a positive z offset puts the camera behind it: -200 + 1200 = 1000.
    // The ride point no longer counts.
    EXPECT_NEAR(Gap(*camera, Vector3(0.0f, 100.0f, 1000.0f)), 0.0f, 1e-3f);
}

TEST_F(TargetCameraTest, SnakeCameraSwingsAcrossWhenTheSnakeTurnsRound) {
    auto* snake = MakeCharacter<Snake>(ObjectType::Snake);
    snake->m_position = Vector4(0.0f, 0.0f, -200.0f, 1.0f);
    snake->m_cameraOffset = Vector3(300.0f, 0.0f, 1000.0f);
    snake->m_cameraSlowDown = 0.1f;
    snake->m_cameraZoomSlowDown = 0.1f;
    snake->m_headDirection = Vector4(1.0f, 0.0f, 0.0f, 0.0f);
    auto* camera = static_cast<SnakeCamera*>(Switch().ActivateCamera(CameraType::Snake));
    ASSERT_EQ(camera->GetTarget(), snake);
    EXPECT_FLOAT_EQ(camera->m_position.x, 100.0f) << "starts 100 units along +x";
    EXPECT_FLOAT_EQ(camera->m_side, -1.0f);

    // Settle on side -1 (x = -300), then turn to +1.
    for (int frame = 0; frame < 300; ++frame) Switch().Update(0.016f);
    // The x offset is multiplied by the side: -1 * 300 = -300.
    EXPECT_NEAR(camera->m_position.x, -300.0f, 0.5f);

    // A heading that wobbles inside the band starts no swing.
    for (float heading : {0.1f, -0.15f, 0.19f, -0.1f}) {
        snake->m_headDirection = Vector4(heading, 1.0f, 0.0f, 0.0f);
        Switch().Update(0.016f);
        EXPECT_EQ(camera->m_swinging, 0) << heading;
    }

    snake->m_headDirection = Vector4(1.0f, 0.0f, 0.0f, 0.0f);
    const float start = camera->m_position.x;
    Switch().Update(0.016f);
    EXPECT_EQ(camera->m_swinging, 1);
    EXPECT_FLOAT_EQ(camera->m_side, 1.0f);
    // The first frame only switches the side and keeps the distance, so the picture does not jump;
    // the steps begin with the next frame.
    EXPECT_NEAR(camera->m_position.x, start, 1e-3f) << "the swing holds the x distance in its first frame";
    float previous = camera->m_position.x;
    int frames = 0;
    while (camera->m_swinging && frames < 100) {
        Switch().Update(0.016f);
        ++frames;
        // The frame that ends the swing is left out, as its move need not be a full step.
        if (camera->m_swinging) {
            // A swing moves at a steady rate of 85 times the slow-down, 8.5 units a frame here,
            // unlike easing, whose steps shrink.
            EXPECT_NEAR(camera->m_position.x - previous, 85.0f * 0.1f, 1e-3f);
        }
        previous = camera->m_position.x;
    }
    EXPECT_EQ(camera->m_swinging, 0);
    // From -300 to 300 is 600 units, about 70.6 frames at 8.5 each. The margin of 2 covers the
    // frames at either end.
    EXPECT_NEAR(frames, 600.0f / 8.5f, 2.0f);
    // Then it eases on the new side.
    for (int frame = 0; frame < 300; ++frame) Switch().Update(0.016f);
    EXPECT_NEAR(camera->m_position.x, 300.0f, 0.5f);
}

TEST_F(TargetCameraTest, SnakeSwingWithoutAStepEndsAtOnce) {
    auto* snake = MakeCharacter<Snake>(ObjectType::Snake);
    snake->m_cameraOffset = Vector3(300.0f, 0.0f, 1000.0f);
    // A slow-down of 0 makes the swing step 85 * 0 = 0. Such a swing could not reach the other
    // side, so it has to finish in the frame it starts, with the look offset already at its full
    // 300.
    snake->m_cameraSlowDown = 0.0f;
    snake->m_headDirection = Vector4(-1.0f, 0.0f, 0.0f, 0.0f);
    auto* camera = static_cast<SnakeCamera*>(Switch().ActivateCamera(CameraType::Snake));
    snake->m_headDirection = Vector4(1.0f, 0.0f, 0.0f, 0.0f);
    Switch().Update(0.016f);
    EXPECT_EQ(camera->m_swinging, 0);
    EXPECT_FLOAT_EQ(camera->m_lookOffset, 300.0f);
}

TEST_F(TargetCameraTest, TargetCameraFollowsItsObjectByTheObjectsOwnValues) {
    Object* pod = Create(ObjectType::ZepaPod);
    pod->m_position = Vector4(400.0f, -44.0f, -200.0f, 1.0f);
    pod->m_cameraOffset = Vector3(0.0f, 80.0f, 1400.0f);
    pod->m_cameraSlowDown = 0.25f;
    SwitchTo(CameraType::Target, 0.0f, 0.0f, 0.0f, 0.0f, pod);
    Camera* camera = Switch().ActiveCamera();
    // Puts the camera about 1265 units from the point, so one frame at 0.25 should leave about
    // 949.
    camera->m_position = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    // The pod's direction (0, 0, 1) and up (0, 1, 0) leave the offset as it is.
    const Vector3 desired(400.0f, 36.0f, 1200.0f);
    const float before = Gap(*camera, desired);
    Switch().Update(0.016f);
    EXPECT_NEAR(Gap(*camera, desired), before * 0.75f, 1e-2f);
}

TEST_F(TargetCameraTest, SimpleTargetCameraWithNothingSetSitsOnItsTargetWithAFiniteView) {
    Object* pod = Create(ObjectType::ZepaPod);
    pod->m_position = Vector4(10.0f, 20.0f, -200.0f, 1.0f);
    SwitchTo(CameraType::SimpleTarget, 0.0f, 0.0f, 0.0f, 0.0f, pod);
    auto* camera = static_cast<SimpleTargetCamera*>(Switch().ActiveCamera());
    ASSERT_EQ(camera->GetType(), CameraType::SimpleTarget);
    // No offset has been set yet, so eye and look point coincide. Normalizing the zero vector
    // between them would divide by zero and spread NaN through the view.
    Switch().Update(0.016f);
    EXPECT_EQ(camera->m_position.Xyz(), pod->m_position.Xyz());
    EXPECT_TRUE(ViewIsFinite(*camera)) << "no NaN from a zero look direction";

    camera->m_eyeOffset = Vector4(0.0f, 100.0f, 1000.0f, 0.0f);
    camera->m_lookOffset = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    camera->m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    Switch().Update(0.016f);
    // The eye is the pod's position plus the eye offset: 20 + 100 = 120 and -200 + 1000 = 800.
    EXPECT_EQ(camera->m_position.Xyz(), Vector3(10.0f, 120.0f, 800.0f));
    const Vector4 f = camera->m_forward;
    // Looking from the eye to the pod gives a forward of about (0, -0.1, -0.995). Against the up
    // of (0, 1, 0) set above, the dot product would be about -0.1, so the update has to straighten
    // up as well.
    EXPECT_NEAR(f.x * camera->m_up.x + f.y * camera->m_up.y + f.z * camera->m_up.z, 0.0f, 1e-4f);
    EXPECT_LT(f.z, -0.9f);
}

}  // namespace
