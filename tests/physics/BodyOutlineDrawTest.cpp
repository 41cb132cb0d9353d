/*
 * Compares a picture drawn before a body exists with one drawn after debug drawing is on, and
 * measures how far the new blue marks lie from the circle's centre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "editor/EditorTestSupport.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/RigidBody.h"

namespace {

class BodyOutlines : public CursorPlacement<480, 300> {};

// With debug drawing on, a body outlines its shapes in its own colour: a
// circle shape is a ring of the circle's radius round its centre.
TEST_F(BodyOutlines, ACircleShapeIsARingOfItsRadiusInTheBodysColour) {
    const EditorPicture before = DrawEditorPicture(session.engine);
    auto* body = Make<RigidBody>(ObjectType::RigidBody);
    ASSERT_NE(body, nullptr);
    body->m_color = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    auto& circle = static_cast<CircleShape&>(*body->AddShape(ShapeKind::Circle));
    circle.m_radius = 120.0f;
    circle.SetPosition(at);
    auto debug = MakeMessage<MsgSetDebugDraw>();
    debug.on = 1;
    session.engine.Bus().Broadcast(debug);

    const EditorPicture ring = DrawEditorPicture(session.engine);
    // Only pixels that are strongly blue and new since the first picture count, which matches the
    // body's colour set above.
    const Marks marks = MarksOnlyIn(ring, before, [](const uint8_t* p) { return p[2] > 200 && p[0] < 90 && p[1] < 90; });
    ASSERT_GT(marks.count, 50) << "a ring is drawn";
    // The radius is in world units and the marks are in pixels.
    const float radius = 120.0f * pixelsPerUnit;
    int onRing = 0;
    for (const auto& [x, y] : marks.points) {
        const float d = std::hypot(static_cast<float>(x - kX), static_cast<float>(y - Row(ring)));
        if (std::fabs(d - radius) <= 3.0f) ++onRing;
    }
    // Up to a tenth may stray beyond three pixels: of 51 marks, at least 46 must be on the ring.
    EXPECT_GT(onRing, marks.count * 9 / 10) << "every mark lies on the circle's radius";
}

}  // namespace
