/*
 * Drives a TransformHandle without a window: a message bus carries its requests to a fake scene,
 * which answers with a camera position and a mouse ray and records plane requests and draw
 * commands. Tests place the camera, aim the ray, change cursor and button state, then check what
 * Update returns. The handle reads cursor and input through the pointers given to Init, so
 * assigning the fixture's fields moves the mouse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/InputFlags.h"
#include "editor/TransformHandle.h"
#include "engine/Message.h"
#include "engine/MessageBus.h"

namespace {

// A camera position, a mouse ray and a record of the cursor-plane requests.
struct FakeScene {
    Vector3 eye;
    Vector3 ray;
    std::vector<std::pair<float, int32_t>> planes;
    int lines = 0;
    int quads = 0;

    // Aims from the current eye, so eye has to be set first; moving eye later leaves the old ray
    // in place.
    void LookAt(const Vector3& target) { ray = (target - eye).Normalized(); }

    static void Callback(void* self, Message& message) {
        auto* scene = static_cast<FakeScene*>(self);
        switch (message.id) {
            case MsgGetCameraPosition: {
                auto& m = As<MsgGetCameraPosition>(message);
                m.x = scene->eye.x;
                m.y = scene->eye.y;
                m.z = scene->eye.z;
                break;
            }
            case MsgGetCursor: {
                auto& m = As<MsgGetCursor>(message);
                m.x = scene->ray.x;
                m.y = scene->ray.y;
                m.z = scene->ray.z;
                break;
            }
            case MsgSetCursorPlane: {
                auto& m = As<MsgSetCursorPlane>(message);
                scene->planes.emplace_back(m.plane, m.mode);
                break;
            }
            case MsgQueueRenderCommand: {
                auto& m = As<MsgQueueRenderCommand>(message);
                if (m.kind == 5) ++scene->lines;
                if (m.kind == 7) ++scene->quads;
                break;
            }
            default:
                break;
        }
    }
};

// handle is declared last and so destroyed first, while the bus and the fields it points to still
// exist.
class Handle : public ::testing::Test {
protected:
    Handle() {
        bus.Subscribe(&scene, &FakeScene::Callback);
        handle.Init(&bus, &cursor, &input);
        handle.m_enabled = true;
    }

    MessageBus bus;
    FakeScene scene;
    Vector4 cursor;
    uint32_t input = 0;
    TransformHandle handle;
};

TEST_F(Handle, KeepsItsScreenSizeAndFacesTheCamera) {
    scene.eye = Vector3(0.0f, 0.0f, 1600.0f);
    scene.ray = Vector3(0.0f, 0.0f, -1.0f);
    handle.Update();
    EXPECT_NEAR(handle.m_arrowLength, 100.0f, 1e-3f);
    EXPECT_EQ(handle.m_signs, Vector3(1.0f, 1.0f, 1.0f));

    scene.eye = Vector3(-900.0f, 100.0f, 800.0f);
    // No Update follows the camera's move, so SetPosition has to refresh the signs itself.
    handle.SetPosition(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(handle.m_signs, Vector3(-1.0f, 1.0f, 1.0f));

    // A camera on the handle gives no direction; the signs stay.
    scene.eye = Vector3();
    handle.FaceCamera();
    EXPECT_EQ(handle.m_signs, Vector3(-1.0f, 1.0f, 1.0f));
}

TEST_F(Handle, AGrabbedXArrowFollowsTheCursorAlongXOnly) {
    scene.eye = Vector3(0.0f, 300.0f, 1600.0f);
    handle.Update();
    const float l = handle.m_arrowLength;
    scene.LookAt(Vector3(l, 0.0f, 0.0f));
    input = InputFlags::LeftMouseHeld;
    cursor = Vector4(5.0f, 7.0f, -200.0f, 0.0f);
    // The update that grabs returns no movement although the cursor is already at 5, 7; that
    // reading is only the starting point.
    EXPECT_EQ(handle.Update(), Vector3());
    ASSERT_TRUE(handle.m_arrowGrabbed);
    EXPECT_TRUE(handle.m_hoverX);
    Vector3 total;
    for (int step = 1; step <= 3; ++step) {
        cursor = Vector4(5.0f + 10.0f * step, 7.0f + 4.0f * step, -200.0f, 0.0f);
        total += handle.Update();
    }
    // Three steps of 10 add up to 30 along x, while the 12 the cursor gains in y is dropped.
    EXPECT_NEAR(total.x, 30.0f, 1e-4f);
    EXPECT_EQ(total.y, 0.0f);
    EXPECT_EQ(total.z, 0.0f);
    input = 0;
    EXPECT_EQ(handle.Update(), Vector3());
    EXPECT_FALSE(handle.m_grabbed);
    EXPECT_TRUE(scene.planes.empty());
}

TEST_F(Handle, AGrabbedSquareMovesTheCursorPlaneAndItsReleasePutsItBack) {
    scene.eye = Vector3(1000.0f, 50.0f, 50.0f);
    handle.Update();
    const float l = handle.m_arrowLength;
    // The target lies in the plane x = 0, at 0.4 of the arrow length along y and z, which is
    // inside the YZ square.
    scene.LookAt(Vector3(0.0f, l / 2.5f, l / 2.5f));
    input = InputFlags::LeftMouseHeld;
    EXPECT_EQ(handle.Update(), Vector3());
    ASSERT_TRUE(handle.m_squareGrabbed);
    EXPECT_TRUE(handle.m_hoverYZ);
    ASSERT_EQ(scene.planes.size(), 1u);
    EXPECT_EQ(scene.planes[0], std::make_pair(0.0f, 3));
    cursor = Vector4(0.0f, 40.0f, 12.0f, 0.0f);
    // The first reading after the plane request gives no movement either, although the cursor
    // jumped by 40 and 12.
    EXPECT_EQ(handle.Update(), Vector3());
    input = 0;
    handle.Update();
    ASSERT_EQ(scene.planes.size(), 2u);
    EXPECT_EQ(scene.planes[1].second, 0);

    // Drawn hovered, the square is one filled quad; the rest are lines.
    handle.m_hoverYZ = true;
    handle.Draw();
    EXPECT_EQ(scene.quads, 1);
    // The counters run from the start of the test, so the exact 26 also shows that the updates
    // queued no lines.
    EXPECT_EQ(scene.lines, 8 + 2 * 9);
}

TEST_F(Handle, ARayParallelToEveryPlaneHitsNothing) {
    scene.eye = Vector3(0.0f, 0.0f, 1600.0f);
    handle.Update();
    // A zero direction has a zero dot product with any normal, which makes it parallel to all
    // three planes at once.
    scene.ray = Vector3(0.0f, 0.0f, 0.0f);
    input = InputFlags::LeftMouseHeld;
    EXPECT_EQ(handle.Update(), Vector3());
    EXPECT_FALSE(handle.m_grabbed);
    EXPECT_FALSE(handle.m_hoverX || handle.m_hoverY || handle.m_hoverXY || handle.m_hoverXZ || handle.m_hoverYZ);
}

}  // namespace
