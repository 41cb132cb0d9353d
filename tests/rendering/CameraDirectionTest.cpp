/*
 * Gives Camera a usable direction, then a zero, a NaN and a tiny one, and checks that the refused
 * vectors alter neither axis nor spoil the view matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rendering/Camera.h"

namespace {

TEST(CameraDirection, UnusableVectorsKeepThePreviousOneAndTheViewStaysFinite) {
    Camera camera;
    camera.SetForward(Vector4(0.0f, 0.0f, -5.0f, 3.0f));
    EXPECT_EQ(camera.m_forward, Vector4(0.0f, 0.0f, -1.0f, 0.0f)) << "unit length, w 0";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last vector is neither zero nor NaN, so a check for those two alone would accept it.
    for (const Vector4& bad : {Vector4(), Vector4(nan, 0.0f, 0.0f, 0.0f), Vector4(1e-9f, 0.0f, 0.0f, 0.0f)}) {
        camera.SetForward(bad);
        camera.SetUp(bad);
    }
    EXPECT_EQ(camera.m_forward, Vector4(0.0f, 0.0f, -1.0f, 0.0f));
    EXPECT_EQ(camera.m_up, Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    camera.Update(0.016f);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) EXPECT_TRUE(std::isfinite(camera.m_viewMatrix(row, column)));
    }
}

}  // namespace
