/*
 * Feeds input messages straight into the two editor cameras, without a bus, and checks where the
 * cameras end up. A key message changes what is held, and `Update` turns that into movement scaled
 * by the frame time, so key tests need both calls. In the 3D camera a middle-button drag takes
 * effect within `HandleInput` itself. The orbit test is the only one that uses the object fixture,
 * because its pivot has to be a real object that can be killed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "logic/EditorKeys.h"
#include "logic/InputControlledCamera2D.h"
#include "logic/InputControlledCamera3D.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"

namespace {

// Finds the concrete camera by `dynamic_cast` and calls its own `HandleInput`; a camera of neither
// type would receive nothing.
template <MessageId Id>
void SendKey(Camera& camera, uint16_t key) {
    auto message = MakeMessage<Id>();
    message.key = key;
    if (auto* flat = dynamic_cast<InputControlledCamera2D*>(&camera)) flat->HandleInput(message);
    if (auto* free = dynamic_cast<InputControlledCamera3D*>(&camera)) free->HandleInput(message);
}

template <MessageId Id>
MessageOf<Id> Button(int32_t button) {
    auto message = MakeMessage<Id>();
    message.button = button;
    return message;
}

MessageOf<MsgMouseMotion> MiddleDrag(int32_t dx, int32_t dy) {
    auto motion = MakeMessage<MsgMouseMotion>();
    // Motion messages carry the state of held buttons, whereas press and release messages name one
    // button with `kMiddleButton`.
    motion.buttonState = EditorKeys::kMiddleHeld;
    motion.dx = dx;
    motion.dy = dy;
    return motion;
}

bool Finite(const Vector4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(InputControlledCamera2DTest, KeysPanFasterWhenZoomedOut) {
    // The rows fit a speed of 450 per second times zoom / 700, with 450 as the floor: 1400 gives
    // 900, while 500 stays at 450 instead of dropping to about 321.
    const struct {
        float zoom;
        float expected;
    } rows[] = {{1400.0f, 900.0f}, {500.0f, 450.0f}, {700.0f, 450.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zoom);
        float zoom = row.zoom;
        InputControlledCamera2D camera;
        camera.SetZoom(&zoom);
        SendKey<MsgKeyDown>(camera, EditorKeys::kD);
        // One second of frames.
        for (int frame = 0; frame < 100; ++frame) camera.Update(0.01f);
        EXPECT_NEAR(camera.m_position.x, row.expected, 0.05f);
        SendKey<MsgKeyUp>(camera, EditorKeys::kD);
        // Another frame after the release must not move the camera any further.
        camera.Update(0.01f);
        EXPECT_NEAR(camera.m_position.x, row.expected, 0.05f);
    }
}

TEST(InputControlledCamera2DTest, EachKeyMovesItsWay) {
    const struct {
        uint16_t key;
        float dx, dy;
    } rows[] = {{EditorKeys::kUp, 0, 1},   {EditorKeys::kW, 0, 1},     {EditorKeys::kLeft, -1, 0},
                {EditorKeys::kA, -1, 0},   {EditorKeys::kRight, 1, 0}, {EditorKeys::kDown, 0, -1},
                {EditorKeys::kS, 0, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // A new camera for each key keeps the moves from adding up. It has no zoom value, so one
        // second moves it by the base 450.
        InputControlledCamera2D camera;
        SendKey<MsgKeyDown>(camera, row.key);
        camera.Update(1.0f);
        EXPECT_FLOAT_EQ(camera.m_position.x, 450.0f * row.dx);
        EXPECT_FLOAT_EQ(camera.m_position.y, 450.0f * row.dy);
    }
}

TEST(InputControlledCamera2DTest, FollowsTheEditorZoomInDepth) {
    float zoom = 1000.0f;
    InputControlledCamera2D camera;
    camera.SetZoom(&zoom);
    // The first update only takes the zoom as its starting point, so z stays 0 at zoom 1000. After
    // that only changes count: 1500 adds 500, and an unchanged zoom adds nothing.
    camera.Update(0.016f);
    EXPECT_FLOAT_EQ(camera.m_position.z, 0.0f);
    zoom = 1500.0f;
    camera.Update(0.016f);
    EXPECT_FLOAT_EQ(camera.m_position.z, 500.0f);
    camera.Update(0.016f);
    EXPECT_FLOAT_EQ(camera.m_position.z, 500.0f);

    // Without a zoom value the zoom terms are left out.
    InputControlledCamera2D loose;
    auto motion = MiddleDrag(10, 0);
    loose.HandleInput(motion);
    loose.Update(0.016f);
    // Ten pixels to the right move the camera 14 units to the left, 1.4 per pixel, so the scene
    // follows the mouse.
    EXPECT_FLOAT_EQ(loose.m_position.x, -14.0f);
    EXPECT_FLOAT_EQ(loose.m_position.z, 0.0f);
}

TEST(InputControlledCamera2DTest, ADragGlidesOnlyWhenReleasedFast) {
    // One speed lies below `kGlideSpeed` and the other above it.
    for (float speed : {20.0f, 50.0f}) {
        SCOPED_TRACE(speed);
        float zoom = 0.0f;
        InputControlledCamera2D camera;
        camera.SetZoom(&zoom);
        auto down = Button<MsgMouseButtonDown>(EditorKeys::kMiddleButton);
        camera.HandleInput(down);
        // The speed is set directly between press and release, so the test doesn't depend on how
        // motion builds it up.
        camera.m_panVelocityX = speed;
        auto up = Button<MsgMouseButtonUp>(EditorKeys::kMiddleButton);
        camera.HandleInput(up);
        if (speed < InputControlledCamera2D::kGlideSpeed) {
            EXPECT_FLOAT_EQ(camera.m_panVelocityX, 0.0f) << "stops at once";
            continue;
        }
        float last = speed;
        int frames = 0;
        // The frame limit turns a glide that doesn't end into a failed check instead of a hang.
        while (camera.m_panVelocityX != 0.0f && frames < 500) {
            last = camera.m_panVelocityX;
            camera.Update(0.016f);
            ++frames;
        }
        EXPECT_FLOAT_EQ(camera.m_panVelocityX, 0.0f);
        // `last` is the speed before the final update: still above the stop limit, but at or below
        // it after one damping. The glide therefore ends in the first frame that reaches the
        // limit, not later.
        EXPECT_LE(last * InputControlledCamera2D::kGlideDamping, InputControlledCamera2D::kGlideStop);
        EXPECT_GT(last, InputControlledCamera2D::kGlideStop);
        EXPECT_GT(camera.m_position.x, speed) << "it glided on";
    }
}

TEST(InputControlledCamera2DTest, AZeroDragDoesNothing) {
    InputControlledCamera2D camera;
    auto motion = MiddleDrag(0, 0);
    camera.HandleInput(motion);
    // A motion message without distance must not count as a drag.
    EXPECT_EQ(camera.m_moved, 0);
    camera.Update(0.016f);
    EXPECT_EQ(camera.m_position, Vector4());
}

TEST(InputControlledCamera3DTest, KeysFlyAlongForwardAndSide) {
    InputControlledCamera3D camera;
    SendKey<MsgKeyDown>(camera, EditorKeys::kW);
    camera.Update(1.0f);
    // A new camera looks along negative z, so one second forward gives -10050; half a second
    // sideways then gives 5025 on x at the same speed.
    EXPECT_NEAR(camera.m_position.z, -10050.0f, 0.01f);
    SendKey<MsgKeyUp>(camera, EditorKeys::kW);
    SendKey<MsgKeyDown>(camera, EditorKeys::kD);
    camera.Update(0.5f);
    EXPECT_NEAR(camera.m_position.x, 5025.0f, 0.01f);
}

TEST(InputControlledCamera3DTest, PitchStaysWithinItsLimits) {
    InputControlledCamera3D camera;
    for (int step = 0; step < 50; ++step) {
        auto motion = MiddleDrag(7, -40);
        camera.HandleInput(motion);
        // Checked after each step, so an overshoot that a later step corrected would still fail.
        EXPECT_LE(camera.m_pitch, 89.0f);
        EXPECT_GE(camera.m_pitch, -89.0f);
    }
    EXPECT_FLOAT_EQ(camera.m_pitch, 89.0f);
    for (int step = 0; step < 50; ++step) {
        auto motion = MiddleDrag(0, 40);
        camera.HandleInput(motion);
    }
    EXPECT_FLOAT_EQ(camera.m_pitch, -89.0f);
    // Close to straight up or down the view direction nearly lines up with the vertical, where its
    // side vector could degenerate, so the results are also checked for NaN and infinity.
    EXPECT_TRUE(Finite(camera.m_forward));
    camera.Update(0.016f);
    EXPECT_TRUE(Finite(camera.m_position));
}

TEST(InputControlledCamera3DTest, ModifiersStrafeAndDolly) {
    InputControlledCamera3D camera;
    SendKey<MsgKeyDown>(camera, EditorKeys::kLeftShift);
    // Each strafe has a main axis of ten pixels that moves the camera 230 units, 23 per pixel:
    // against the mouse on x, and upward for a positive `dy`.
    auto across = MiddleDrag(10, 1);
    camera.HandleInput(across);
    EXPECT_NEAR(camera.m_position.x, -230.0f, 1e-3f);
    auto upward = MiddleDrag(1, 10);
    camera.HandleInput(upward);
    EXPECT_NEAR(camera.m_position.y, 230.0f, 1e-3f);
    // The left key was pressed and the right one is released: both share one flag, so either
    // release ends the strafe.
    SendKey<MsgKeyUp>(camera, EditorKeys::kRightShift);
    EXPECT_EQ(camera.m_shift, 0);

    SendKey<MsgKeyDown>(camera, EditorKeys::kRightAlt);
    auto dolly = MiddleDrag(0, 2);
    camera.HandleInput(dolly);
    // Two pixels down with Alt held move the camera 350 units forward along negative z, 175 per
    // pixel.
    EXPECT_NEAR(camera.m_position.z, -350.0f, 1e-3f);
}

class InputControlledCamera3DOrbitTest : public ObjectFixture {};

TEST_F(InputControlledCamera3DOrbitTest, OrbitKeepsTheDistanceAndFacesThePivot) {
    Object* pivot = Create(ObjectType::ZepaPod);
    pivot->m_position = Vector4(100.0f, 0.0f, -200.0f, 1.0f);
    InputControlledCamera3D camera;
    // The camera starts 1000 units from the pivot along z, so the length check and the divisions
    // by 1000 below use that distance.
    camera.m_position = Vector4(100.0f, 0.0f, 800.0f, 1.0f);
    camera.SetPivot(pivot);
    auto drag = MiddleDrag(50, 20);
    camera.HandleInput(drag);
    const Vector4 arm = camera.m_position - pivot->m_position;
    EXPECT_NEAR(arm.Length(), 1000.0f, 0.05f);
    // Facing the pivot means that forward is the arm from pivot to camera, reversed and scaled to
    // length one.
    EXPECT_NEAR(camera.m_forward.x, -arm.x / 1000.0f, 1e-4f);
    EXPECT_NEAR(camera.m_forward.z, -arm.z / 1000.0f, 1e-4f);
    const Vector4& f = camera.m_forward;
    const Vector4& u = camera.m_up;
    // A zero dot product means that up was turned along with forward and is still at right angles
    // to it.
    EXPECT_NEAR(f.x * u.x + f.y * u.y + f.z * u.z, 0.0f, 1e-4f);

    // On the pivot there is nothing to face: nothing changes, nothing is NaN.
    camera.m_position = pivot->m_position;
    const Vector4 forward = camera.m_forward;
    camera.HandleInput(drag);
    EXPECT_EQ(camera.m_forward, forward);
    EXPECT_TRUE(Finite(camera.m_position));

    // A deleted pivot is no pivot: the drag looks around instead.
    pivot->Kill();
    // Killing the object is enough: the camera reports no pivot without being told through
    // `SetPivot`.
    EXPECT_EQ(camera.GetPivot(), nullptr);
    camera.HandleInput(drag);
    // The 50 pixels now turn the view itself by -25 degrees, half a degree per pixel.
    EXPECT_FLOAT_EQ(camera.m_yaw, -25.0f);
}

}  // namespace
