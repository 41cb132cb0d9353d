/*
 * Drives two cameras by hand, with no scene around them, and reads their public fields after each
 * Update. The cut camera is given two poses in a row, to show that the earlier one is kept for
 * later use. The transition camera is given a speed, then a pose to head for, then Update calls
 * until HasArrived reports true. Those loops carry a frame limit, so a camera that fails to arrive
 * fails its test and does not hang the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "logic/CutCamera.h"
#include "logic/TransitionCamera.h"

namespace {

// Leaves w out, so a direction's fourth component cannot disturb a right-angle check.
float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TEST(CutCameraTest, KeepsThePreviousPoseAndNeverTurns) {
    CutCamera cut;
    cut.SetPose(1.0f, 2.0f, 3.0f, 1.0f, 900.0f, 30.0f);
    // The second pose becomes current and pushes the first into the previous fields, zoom and roll
    // included.
    cut.SetPose(4.0f, 5.0f, 6.0f, 1.0f, 1200.0f, 45.0f);
    cut.Update(0.016f);
    EXPECT_EQ(cut.m_position, Vector4(4.0f, 5.0f, 6.0f, 1.0f));
    EXPECT_EQ(cut.m_previousPosition, Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_FLOAT_EQ(cut.m_previousZoom, 900.0f);
    EXPECT_FLOAT_EQ(cut.m_previousRollAngle, 30.0f);
    EXPECT_EQ(cut.m_forward, Vector4(0.0f, 0.0f, -1.0f, 0.0f));
    EXPECT_EQ(cut.m_up, Vector4(0.0f, 1.0f, 0.0f, 0.0f));
}

TEST(TransitionCameraTest, SpeedPointOneClosesTenPercentAFrameThenSnaps) {
    TransitionCamera camera;
    camera.SetSpeed(0.1f);
    camera.SetPose(1000.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    float remaining = 1000.0f;
    int frames = 0;
    while (!camera.HasArrived() && frames < 200) {
        camera.Update(0.016f);
        ++frames;
        const float now = (camera.m_destination - camera.m_position).Length();
        // The ratio holds only for a step that began outside the tolerance; one that begins inside
        // it snaps, so the gap drops to 0, not to nine tenths.
        if (remaining >= TransitionCamera::kArrivalTolerance) {
            if (!camera.HasArrived()) {
                EXPECT_NEAR(now, remaining * 0.9f, remaining * 1e-4f + 1e-4f) << frames;
            }
        }
        remaining = now;
    }
    ASSERT_TRUE(camera.HasArrived());
    EXPECT_EQ(camera.m_position, camera.m_destination) << "snapped onto the destination";
    // 1000 * 0.9^n falls under 0.2 after 81 frames; the next step snaps.
    EXPECT_EQ(frames, 82);
}

TEST(TransitionCameraTest, SpeedsThatCannotProgressArriveInOneStep) {
    // Zero, negative and NaN speeds would not close the gap, and 5 would overshoot it. NaN also
    // fails every ordered comparison, so a plain range test can let it slip through.
    for (float speed : {0.0f, -3.0f, 1.0f, 5.0f, std::nanf("")}) {
        SCOPED_TRACE(speed);
        TransitionCamera camera;
        camera.SetSpeed(speed);
        camera.SetPose(500.0f, -300.0f, 800.0f, 1.0f, 0.0f, 0.0f);
        camera.Update(0.016f);
        EXPECT_TRUE(camera.HasArrived());
        EXPECT_EQ(camera.m_position, Vector4(500.0f, -300.0f, 800.0f, 1.0f));
    }
}

TEST(TransitionCameraTest, ADestinationWithinTheToleranceArrivesInTheFirstStep) {
    TransitionCamera camera;
    camera.m_position = Vector4(10.0f, 10.0f, 10.0f, 1.0f);
    camera.SetSpeed(0.01f);
    // The gap is 0.1 in x and in z, about 0.141 in length, so it is already inside the tolerance.
    // At a speed of 0.01 an ordinary step would barely shorten it.
    camera.SetPose(10.1f, 10.0f, 10.1f, 1.0f, 0.0f, 0.0f);
    camera.Update(0.016f);
    EXPECT_TRUE(camera.HasArrived());
}

TEST(TransitionCameraTest, RollConvergesWithoutPassingItsTarget) {
    for (float speed : {0.05f, 0.5f, 1.0f}) {
        SCOPED_TRACE(speed);
        TransitionCamera camera;
        camera.SetSpeed(speed);
        // The destination is the origin, so the roll of 40 is what the camera has to work through
        // before it may arrive.
        camera.SetPose(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 40.0f);
        int frames = 0;
        float previous = camera.m_rollAngle;
        while (!camera.HasArrived() && frames < 1000) {
            camera.Update(0.016f);
            ++frames;
            EXPECT_LE(camera.m_rollAngle, 40.0f + 1e-3f);
            EXPECT_GE(camera.m_rollAngle, previous);
            previous = camera.m_rollAngle;
        }
        ASSERT_TRUE(camera.HasArrived()) << "a waiting cut scene always sees the arrival";
        EXPECT_FLOAT_EQ(camera.m_rollAngle, 40.0f);
        // Up has turned by about the roll and stays at right angles to forward.
        EXPECT_NEAR(std::acos(std::clamp(camera.m_up.y, -1.0f, 1.0f)) * 57.29578f, 40.0f, 0.5f);
        EXPECT_NEAR(Dot3(camera.m_up, camera.m_forward), 0.0f, 1e-4f);
    }
}

}  // namespace
