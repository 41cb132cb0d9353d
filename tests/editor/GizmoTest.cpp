/*
 * Drives the editor's gizmos one frame at a time and checks the values they derive, the shapes
 * they change and the callbacks they raise. A probe tool holds pointers to the fixture's cursor
 * and input word, so a test starts a gizmo in a mode, writes both for each frame and runs the
 * command named after the gizmo's kind. State carries over from frame to frame, so the order of
 * presses, releases and idle frames is part of each scenario. The last tests call a model tool
 * directly, for its drags and its mesh name text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/Gizmo.h"
#include "editor/InputFlags.h"
#include "editor/Tool.h"
#include "engine/GameEngine.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"

namespace {

using namespace InputFlags;

// A tool that records every gizmo callback it receives, with a copy of the
// status fields the tests read.
class GizmoProbe : public Tool {
public:
    // The path is set during construction because the fixture calls RegisterCommands right
    // afterwards.
    GizmoProbe(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : Tool(engine, cursor, input) {
        m_toolPath = "Probe/Gizmos";
    }
    // Holds names in the order of arrival, so comparing the whole vector also proves that no other
    // callback ran and that none ran twice.
    std::vector<std::string> calls;

// Expands to one override for each shape, mode and event in the callback list. The three
// stringized parts are adjacent literals and join into one name: Line, Draw and Done give
// "LineDrawDone". Frame events are left out of the record, so a test can expect an empty list
// after many frames.
#define PROBE_CALLBACK(shape, mode, event)                       \
    void On##shape##mode##event(GizmoStatus&) override {         \
        if (std::string(#event) != "Frame") calls.push_back(#shape #mode #event); \
    }
    ZEPALUNE_GIZMO_CALLBACKS(PROBE_CALLBACK)
#undef PROBE_CALLBACK
};

// One editor frame: the input word and where the cursor is.
struct Frame {
    // Bits from InputFlags, joined with |; 0 is an idle frame with no button or key.
    uint32_t input;
    float x;
    float y;
};

// GoogleTest builds a new fixture for each test, so no gizmo state or recorded call passes from
// one test to another.
class Gizmos : public ::testing::Test {
protected:
    // The probe keeps the addresses of cursor and input, and both are declared before it, so they
    // are ready when it is built and outlive it.
    Gizmos() : probe(engine, &cursor, &input) { probe.RegisterCommands(); }

    // Starts the gizmo of a kind in a mode, as a tool does.
    Gizmo* Begin(int32_t kind, int32_t mode, Shape* shape = nullptr) {
        // The kind must be one that GetGizmo knows, 1 to 5: for 0 and 6 it returns null, and the
        // next line would dereference that.
        Gizmo* gizmo = probe.GetGizmo(kind);
        gizmo->Start(mode);
        // Without a shape SetShape isn't called at all, so the gizmo works with whatever Start
        // leaves it.
        if (shape != nullptr) gizmo->SetShape(shape);
        return gizmo;
    }
    // Runs the shape command of the kind once per frame.
    void Run(const char* command, const std::vector<Frame>& frames) {
        // The input word and cursor of the last frame stay set after the loop. A later RunCommand
        // made directly by a test sees them unless the test writes new ones.
        for (const Frame& frame : frames) {
            input = frame.input;
            // The z of -200 is the plane on which the tests place their shapes, so distances to
            // the cursor are purely in x and y.
            cursor = Vector4(frame.x, frame.y, -200.0f, 0.0f);
            probe.RunCommand(command);
        }
    }
    // A press held for a frame, then released, at a point.
    static std::vector<Frame> Click(float x, float y, uint32_t extra = 0) {
        // The closing idle frame matters: a press is latched until no button is down, so without
        // it the next press could be taken for the same one. Extra keys such as Ctrl are held for
        // the press and the release, but not for the idle frame.
        return {{LeftMouseHeld | extra, x, y}, {LeftMouseReleased | extra, x, y}, {0, x, y}};
    }
    static std::vector<Frame> RightClick(float x, float y) {
        return {{RightMouseHeld, x, y}, {RightMouseReleased, x, y}, {0, x, y}};
    }
    // Appends the parts in order, so a scenario reads as a list of clicks and single frames.
    static std::vector<Frame> Join(std::initializer_list<std::vector<Frame>> parts) {
        std::vector<Frame> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    // Members are built in this order and destroyed in reverse, so the engine, cursor and input
    // must stay above the probe that refers to them.
    GameEngine engine;
    Vector4 cursor;
    uint32_t input = 0;
    GizmoProbe probe;
};

TEST_F(Gizmos, KindsComeFromCommandNamesAndAreMadeOnceEach) {
    EXPECT_EQ(GizmoTypeFromName("Line"), 1);
    EXPECT_EQ(GizmoTypeFromName("Polygon"), 5);
    EXPECT_EQ(GizmoTypeFromName("Void"), 0);
    // The valid kinds run from 1 to 5; the values just outside yield null instead of a gizmo.
    EXPECT_EQ(probe.GetGizmo(0), nullptr);
    EXPECT_EQ(probe.GetGizmo(6), nullptr);
    Gizmo* curve = probe.GetGizmo(GizmoType::Curve);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetType(), GizmoType::Curve);
    EXPECT_EQ(probe.GetGizmo(GizmoType::Curve), curve);
    // The create call and the lookup must agree on one object, whichever comes first; a second
    // gizmo of the same kind would split its state.
    EXPECT_EQ(probe.CreatePolygonGizmo(), probe.GetGizmo(GizmoType::Polygon));
    EXPECT_FALSE(probe.IsGizmoActive());
    curve->Start(GizmoMode::Draw);
    EXPECT_TRUE(probe.IsGizmoActive());
    curve->Stop();
    // Stopping a gizmo that is already stopped must be harmless.
    curve->Stop();
    EXPECT_FALSE(probe.IsGizmoActive());
}

TEST_F(Gizmos, LineDrawTakesOnePointPerPressAndARightPressDropsOrCloses) {
    Begin(GizmoType::Line, GizmoMode::Draw);
    // Held for three frames: one point. A right press drops it.
    Run("Line", {{LeftMouseHeld, 0, 0}, {LeftMouseHeld, 5, 5}, {LeftMouseHeld, 9, 9}, {0, 9, 9}});
    auto& status = static_cast<LineGizmo*>(probe.GetGizmo(GizmoType::Line))->m_status;
    EXPECT_EQ(status.pointCount, 1);
    // Dropping the only point leaves the gizmo running and raises no callback, which the empty
    // call list shows.
    Run("Line", RightClick(3, 3));
    EXPECT_EQ(status.pointCount, 0);
    EXPECT_TRUE(probe.calls.empty());
    Run("Line", Click(10, 0));
    // A single held frame is enough: the second point finishes the line on the press, not on the
    // release.
    input = LeftMouseHeld;
    cursor = Vector4(10, 20, -200, 0);
    probe.RunCommand("Line");
    ASSERT_EQ(probe.calls, std::vector<std::string>{"LineDrawDone"});
    EXPECT_FALSE(probe.IsGizmoActive());

    // The latch holds until no button is down.
    probe.calls.clear();
    Begin(GizmoType::Line, GizmoMode::Draw);
    // The previous line ended with the left button still held, so an idle frame comes first. With
    // no point to drop, the right press then closes the gizmo.
    Run("Line", Join({{{0, 0, 0}}, RightClick(0, 0)}));
    EXPECT_EQ(probe.calls, std::vector<std::string>{"LineDrawClosed"});
}

TEST_F(Gizmos, LineDerivedValuesAndSlideBeyondTheEnds) {
    auto* line = static_cast<LineGizmo*>(Begin(GizmoType::Line, GizmoMode::Slide));
    line->m_status.points[0] = Vector3(0, 0, -200);
    line->m_status.points[1] = Vector3(0, 20, -200);
    // The points were written directly, so the derived values have to be computed by hand. From
    // (0, 0) to (0, 20) the length is 20, the direction (0, 1) and the normal (1, 0).
    line->ComputeLine();
    EXPECT_FLOAT_EQ(line->m_status.length, 20.0f);
    EXPECT_FLOAT_EQ(line->m_status.direction.y, 1.0f);
    EXPECT_FLOAT_EQ(line->m_status.normal.x, 1.0f);
    // The cursor (7, 55) projects onto the line x = 0 at (0, 55). That is past the end at y = 20,
    // so sliding follows the endless line, not the segment.
    Run("Line", {{0, 7, 55}});
    EXPECT_FLOAT_EQ(line->m_status.slidePoint.x, 0.0f);
    EXPECT_FLOAT_EQ(line->m_status.slidePoint.y, 55.0f);
    // Coinciding points have no direction: the slide point stays.
    line->m_status.points[1] = line->m_status.points[0];
    Run("Line", {{0, 3, 80}});
    EXPECT_FLOAT_EQ(line->m_status.slidePoint.y, 55.0f);
    // Normalising a zero-length direction would give NaN, which this check would catch.
    EXPECT_TRUE(std::isfinite(line->m_status.slidePoint.x));
}

TEST_F(Gizmos, ADoneAndClosedFrameRunsOnlyTheDoneCallback) {
    LineShape shape(Vector3(0, 0, -200), Vector3(10, 0, -200));
    Begin(GizmoType::Line, GizmoMode::Edit, &shape);
    // Both buttons are released in the same frame. The left one means done and takes precedence,
    // and the end point still moves from x = 10 to the cursor's 30.
    Run("Line", {{LeftMouseReleased | RightMouseReleased, 30, 0}});
    EXPECT_EQ(probe.calls, std::vector<std::string>{"LineEditDone"});
    EXPECT_FLOAT_EQ(shape.m_end.x, 30.0f);
}

TEST_F(Gizmos, LineRangePicksTwoPointsOnTheLineAndARightReleaseFreesTheStart) {
    LineShape shape(Vector3(0, 0, -200), Vector3(100, 0, -200));
    auto* line = static_cast<LineGizmo*>(Begin(GizmoType::Line, GizmoMode::Range, &shape));
    // The cursor is 40 above the line, so the start is its projection (30, 0). The release fixes
    // that start, and the following idle frame moves only the range's end, to x = 60.
    Run("Line", {{0, 30, 40}, {LeftMouseReleased, 30, 40}, {0, 60, -10}});
    EXPECT_TRUE(line->m_status.rangeStartPicked);
    EXPECT_FLOAT_EQ(line->m_status.rangeStart.x, 30.0f);
    EXPECT_FLOAT_EQ(line->m_status.rangeStart.y, 0.0f);
    EXPECT_FLOAT_EQ(line->m_status.rangeEnd.x, 60.0f);
    Run("Line", {{RightMouseReleased, 60, -10}});
    EXPECT_FALSE(line->m_status.rangeStartPicked);
    // Two releases in consecutive frames count as two picks, start and then end. The single Done
    // shows that the start freed before had really been given up.
    Run("Line", {{LeftMouseReleased, 20, 0}, {LeftMouseReleased, 70, 0}});
    EXPECT_EQ(probe.calls, std::vector<std::string>{"LineRangeDone"});
}

TEST_F(Gizmos, BoxDragsARectangleAndAClickWithoutMotionIsEmpty) {
    auto* box = static_cast<BoxGizmo*>(Begin(GizmoType::Box, GizmoMode::Draw));
    // The first held frame sets one corner and the next the opposite one: from (0, 0) to (10, 20)
    // the half sizes are 5 and 10, and the centre is (5, 10).
    Run("Box", {{LeftMouseHeld, 0, 0}, {LeftMouseHeld, 10, 20}});
    EXPECT_FLOAT_EQ(box->m_status.halfWidth, 5.0f);
    EXPECT_FLOAT_EQ(box->m_status.halfHeight, 10.0f);
    EXPECT_FLOAT_EQ(box->m_status.centre.x, 5.0f);
    EXPECT_FLOAT_EQ(box->m_status.centre.y, 10.0f);
    Run("Box", {{LeftMouseReleased, 10, 20}});
    EXPECT_EQ(probe.calls, std::vector<std::string>{"BoxDrawDone"});

    probe.calls.clear();
    Begin(GizmoType::Box, GizmoMode::Draw);
    Run("Box", {{LeftMouseHeld, 40, 50}});
    // The new drag starts from its own press point, with nothing left of the 10 by 20 rectangle
    // before it.
    EXPECT_FLOAT_EQ(box->m_status.halfWidth, 0.0f);
    EXPECT_FLOAT_EQ(box->m_status.centre.x, 40.0f);
    Run("Box", {{LeftMouseReleased, 40, 50}});
    EXPECT_EQ(probe.calls, std::vector<std::string>{"BoxDrawDone"});
}

TEST_F(Gizmos, ABoxInRangeModeNeverFinishesButARightReleaseStopsIt) {
    Begin(GizmoType::Box, GizmoMode::Range);
    Run("Box", Join({Click(0, 0), RightClick(0, 0), Click(5, 5)}));
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_TRUE(probe.IsGizmoActive());
    // The tool's Stop ends a gizmo that has no step for its mode.
    input = RightMouseReleased;
    probe.RunCommand("Stop");
    EXPECT_FALSE(probe.IsGizmoActive());
    // A gizmo that can finish keeps the tool's Stop from acting.
    Begin(GizmoType::Line, GizmoMode::Draw);
    // The input word still holds the right release that stopped the box above, so only the gizmo's
    // kind and mode make the difference here.
    probe.RunCommand("Stop");
    EXPECT_TRUE(probe.IsGizmoActive());
}

TEST_F(Gizmos, CircleFromTwoPressesOnItsDiameter) {
    auto* circle = static_cast<CircleGizmo*>(Begin(GizmoType::Circle, GizmoMode::Draw));
    // A right release between the presses drops the circle, not the gizmo.
    Run("Circle", Join({Click(0, 0), RightClick(3, 0)}));
    EXPECT_FALSE(circle->m_status.started);
    EXPECT_TRUE(probe.IsGizmoActive());
    // The idle frame at (10, 0) previews the circle: the presses are the ends of a diameter, so
    // the centre lies halfway at x = 5 and the radius is 5.
    Run("Circle", Join({Click(0, 0), {{0, 10, 0}}}));
    EXPECT_TRUE(circle->m_status.started);
    EXPECT_FLOAT_EQ(circle->m_status.centre.x, 5.0f);
    EXPECT_FLOAT_EQ(circle->m_status.radius, 5.0f);
    Run("Circle", {{LeftMouseHeld, 20, 0}});
    EXPECT_EQ(probe.calls, std::vector<std::string>{"CircleDrawDone"});
    probe.calls.clear();
    Begin(GizmoType::Circle, GizmoMode::Draw);
    // With no circle started there is nothing to drop, so the same right click closes the gizmo.
    Run("Circle", RightClick(0, 0));
    EXPECT_EQ(probe.calls, std::vector<std::string>{"CircleDrawClosed"});
}

TEST_F(Gizmos, CircleSlideKeepsItsPointWithTheCursorOnTheCentre) {
    auto* circle = static_cast<CircleGizmo*>(Begin(GizmoType::Circle, GizmoMode::Slide));
    circle->m_status.centre = Vector3(0, 0, -200);
    circle->m_status.radius = 50.0f;
    // The point lies on the circle in the direction of the cursor: straight up from the centre at
    // radius 50, although the cursor is 100 away.
    Run("Circle", {{0, 0, 100}});
    EXPECT_NEAR(circle->m_status.slidePoint.y, 50.0f, 1e-4f);
    // A cursor on the centre gives no direction, so the last point must stay instead of becoming
    // NaN.
    Run("Circle", {{0, 0, 0}});
    EXPECT_NEAR(circle->m_status.slidePoint.y, 50.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(circle->m_status.slidePoint.x));
}

TEST_F(Gizmos, SnapAngleTurnsByFifteenAndWrapsAfterReading360) {
    Gizmo* gizmo = Begin(GizmoType::Line, GizmoMode::Draw);
    Run("Line", {{ShiftKeyHeld, 0, 0}});
    // 24 turns of 15 degrees make 360, which is shown as 360 and not as 0.
    for (int i = 0; i < 24; ++i) Run("Line", {{ShiftKeyHeld | MouseWheelUp, 0, 0}});
    EXPECT_FLOAT_EQ(gizmo->m_snapAngle, 360.0f);
    // One more turn gives 0, not 15, and a turn back gives 360 again: the two ends are separate
    // steps although they mean the same direction.
    Run("Line", {{ShiftKeyHeld | MouseWheelUp, 0, 0}});
    EXPECT_FLOAT_EQ(gizmo->m_snapAngle, 0.0f);
    Run("Line", {{ShiftKeyHeld | MouseWheelDown, 0, 0}});
    EXPECT_FLOAT_EQ(gizmo->m_snapAngle, 360.0f);
    // With a point placed the cursor snaps onto the line along the angle.
    Run("Line", {{ShiftKeyHeld | LeftMouseHeld, 0, 0}, {ShiftKeyHeld, 30, 12}});
    auto& status = static_cast<LineGizmo*>(gizmo)->m_status;
    // The angle is 360, so the snap line is horizontal through the placed point (0, 0), and the
    // cursor (30, 12) lands on (30, 0).
    EXPECT_NEAR(status.cursorPoint.x, 30.0f, 1e-3f);
    EXPECT_NEAR(status.cursorPoint.y, 0.0f, 1e-3f);
}

TEST_F(Gizmos, BezierFourClicksMakeASegmentAndTheFifthLandsOnTheTangent) {
    auto* bezier = static_cast<BezierGizmo*>(Begin(GizmoType::Curve, GizmoMode::Draw));
    Run("Curve", Join({Click(0, 0), Click(100, 0), Click(200, 100), Click(300, 100)}));
    auto& status = bezier->m_status;
    EXPECT_EQ(status.controlPoints.size(), 4u);
    EXPECT_EQ(status.segments.size(), 1u);
    // The tangent at the joint runs along +x from (300, 100).
    Run("Curve", Click(350, 180));
    ASSERT_EQ(status.controlPoints.size(), 5u);
    // The third and fourth points, (200, 100) and (300, 100), give the tangent its direction. The
    // click at (350, 180) is projected onto it: x stays 350 and y becomes 100, which keeps the
    // joint smooth.
    EXPECT_FLOAT_EQ(status.controlPoints[4].x, 350.0f);
    EXPECT_FLOAT_EQ(status.controlPoints[4].y, 100.0f);
    // A right press removes the fifth point, then the fourth with the segment.
    Run("Curve", Join({RightClick(0, 0), RightClick(0, 0)}));
    EXPECT_EQ(status.controlPoints.size(), 3u);
    EXPECT_TRUE(status.segments.empty());
    // Ctrl + click ends the curve without adding the point.
    Run("Curve", Click(400, 0, CtrlKeyHeld));
    // Done is raised even though the right presses left three points and no finished segment.
    EXPECT_EQ(probe.calls, std::vector<std::string>{"CurveDrawDone"});

    probe.calls.clear();
    Begin(GizmoType::Curve, GizmoMode::Draw);
    // The right click takes back the only point and leaves the gizmo active; it takes another,
    // with no points left, to close it.
    Run("Curve", Join({Click(0, 0), RightClick(0, 0)}));
    EXPECT_TRUE(bezier->m_status.controlPoints.empty());
    Run("Curve", RightClick(0, 0));
    EXPECT_EQ(probe.calls, std::vector<std::string>{"CurveDrawClosed"});
}

TEST_F(Gizmos, BezierSmoothingWithAZeroTangentKeepsTheClickedPoint) {
    auto* bezier = static_cast<BezierGizmo*>(Begin(GizmoType::Curve, GizmoMode::Draw));
    // The third and fourth clicks coincide at (300, 100), so the joint has no tangent to project
    // onto, and the fifth point stays where it was clicked.
    Run("Curve", Join({Click(0, 0), Click(100, 0), Click(300, 100), Click(300, 100), Click(350, 180)}));
    ASSERT_EQ(bezier->m_status.controlPoints.size(), 5u);
    EXPECT_FLOAT_EQ(bezier->m_status.controlPoints[4].x, 350.0f);
    EXPECT_FLOAT_EQ(bezier->m_status.controlPoints[4].y, 180.0f);
}

TEST_F(Gizmos, BezierRangePastTheEndsClampsToTheCurvesEnds) {
    CurveShape curve;
    curve.AddSegment(BezierSegment(Vector3(0, 0, -200), Vector3(100, 0, -200), Vector3(200, 0, -200),
                                   Vector3(300, 0, -200)));
    auto* bezier = static_cast<BezierGizmo*>(Begin(GizmoType::Curve, GizmoMode::Range, &curve));
    // The curve runs straight from x = 0 to x = 300, so a cursor at -500 is nearest to its start,
    // parameter 0. The parameter is checked exactly, the position only to within one unit.
    Run("Curve", {{0, -500, 0}});
    EXPECT_NEAR(bezier->m_status.rangeStart.x, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(bezier->m_status.rangeStartOnCurve.parameter, 0.0f);
    // The release fixes the start; the idle frame at 900 then moves the end, which stops at
    // parameter 1.
    Run("Curve", {{LeftMouseReleased, -500, 0}, {0, 900, 0}});
    EXPECT_NEAR(bezier->m_status.rangeEnd.x, 300.0f, 1.0f);
    EXPECT_FLOAT_EQ(bezier->m_status.rangeEndOnCurve.parameter, 1.0f);
    Run("Curve", {{LeftMouseReleased, 900, 0}});
    EXPECT_EQ(probe.calls, std::vector<std::string>{"CurveRangeDone"});
}

TEST_F(Gizmos, BezierEditAndSlideOnACurveWithoutSegmentsDoNothing) {
    CurveShape empty;
    Begin(GizmoType::Curve, GizmoMode::Edit, &empty);
    // A press and a drag with nothing to grab must neither fail nor end the edit.
    Run("Curve", {{LeftMouseHeld, 0, 0}, {LeftMouseHeld, 50, 50}});
    EXPECT_TRUE(probe.IsGizmoActive());
    // In edit mode a right release finishes with Done, not Closed.
    Run("Curve", {{RightMouseReleased, 0, 0}});
    EXPECT_EQ(probe.calls, std::vector<std::string>{"CurveEditDone"});
    Begin(GizmoType::Curve, GizmoMode::Slide, &empty);
    Run("Curve", {{0, 10, 10}});
    EXPECT_TRUE(probe.IsGizmoActive());
}

TEST_F(Gizmos, BezierEditDragsAHandleAndItsJointFollows) {
    CurveShape curve;
    curve.AddSegment(BezierSegment(Vector3(0, 0, -200), Vector3(100, 0, -200), Vector3(200, 0, -200),
                                   Vector3(300, 0, -200)));
    curve.AddSegment(BezierSegment(Vector3(300, 0, -200), Vector3(400, 0, -200), Vector3(500, 0, -200),
                                   Vector3(600, 0, -200)));
    auto* bezier = static_cast<BezierGizmo*>(Begin(GizmoType::Curve, GizmoMode::Edit, &curve));
    // Grabbing the joint itself lets go at once.
    Run("Curve", {{LeftMouseHeld, 300, 0}, {LeftMouseHeld, 300, 40}});
    EXPECT_FLOAT_EQ(curve.m_segments[0].m_controlPoints[3].y, 0.0f);
    // The idle frame ends the first press, so that the next one is a new grab.
    Run("Curve", {{0, 300, 40}});
    // The second segment's first handle moves up by 20: the joint follows.
    Run("Curve", {{LeftMouseHeld, 400, 0}, {LeftMouseHeld, 400, 20}});
    EXPECT_TRUE(bezier->m_status.grabbed);
    EXPECT_FLOAT_EQ(curve.m_segments[1].m_controlPoints[1].y, 20.0f);
    EXPECT_GT(curve.m_segments[1].m_controlPoints[0].y, 0.0f);
    // The joint is stored twice, as the last point of one segment and the first of the next. Both
    // copies must move together, or the curve would come apart there.
    EXPECT_FLOAT_EQ(curve.m_segments[0].m_controlPoints[3].y, curve.m_segments[1].m_controlPoints[0].y);
}

TEST_F(Gizmos, PolygonCtrlClickClosesWithThreePointsOrMore) {
    auto* polygon = static_cast<PolygonGizmo*>(Begin(GizmoType::Polygon, GizmoMode::Draw));
    Run("Polygon", Join({Click(0, 0), Click(100, 0), Click(999, 999, CtrlKeyHeld)}));
    EXPECT_TRUE(probe.calls.empty());
    // With two points the Ctrl-click neither closes the polygon nor adds (999, 999) as a point.
    EXPECT_EQ(polygon->m_status.drawnPolygon.m_points.size(), 2u);
    Run("Polygon", Join({Click(100, 100), Click(999, 999, CtrlKeyHeld)}));
    EXPECT_EQ(probe.calls, std::vector<std::string>{"PolygonDrawDone"});

    probe.calls.clear();
    Begin(GizmoType::Polygon, GizmoMode::Draw);
    EXPECT_TRUE(polygon->m_status.drawnPolygon.m_points.empty());
    // Shift before the first point has nothing to snap to.
    Run("Polygon", {{ShiftKeyHeld, 0, 0}, {ShiftKeyHeld | LeftMouseHeld, 40, 30}, {ShiftKeyHeld, 40, 30}});
    ASSERT_EQ(polygon->m_status.drawnPolygon.m_points.size(), 1u);
    // The point stays at the cursor's y of 30: no earlier point exists for a snap line to pass
    // through.
    EXPECT_FLOAT_EQ(polygon->m_status.drawnPolygon.m_points[0].y, 30.0f);
    // The first release drops the single point; the second finds none and closes the gizmo.
    Run("Polygon", {{RightMouseReleased, 0, 0}, {RightMouseReleased, 0, 0}});
    EXPECT_EQ(probe.calls, std::vector<std::string>{"PolygonDrawClosed"});
}

TEST_F(Gizmos, PolygonEditSplitsAndRemovesEdgesWithTheMiddleButton) {
    // One middle click on a closed polygon: the points it starts with, the keys held and the
    // points expected afterwards.
    struct Case {
        int startPoints;
        uint32_t keys;
        std::size_t expected;
    };
    const Case cases[] = {
        {4, CtrlKeyHeld, 5},  // split the bottom edge at its midpoint
        {5, AltKeyHeld, 4},   // remove an edge of five
        {4, AltKeyHeld, 3},   // four edges may lose one
        {3, AltKeyHeld, 3},   // a triangle keeps its three
        {4, 0, 4},            // a plain middle click changes nothing
    };
    for (const Case& c : cases) {
        PolygonShape square;
        square.AddPoint(Vector3(0, 0, -200));
        square.AddPoint(Vector3(200, 0, -200));
        square.AddPoint(Vector3(200, 200, -200));
        if (c.startPoints != 3) square.AddPoint(Vector3(0, 200, -200));
        square.Close(true);
        // Splitting an edge of the closed square adds one point, which gives the five-point case;
        // the assertion below confirms the count before the click.
        if (c.startPoints == 5) square.SplitEdge(square.m_edges[1]);
        ASSERT_EQ(square.m_points.size(), static_cast<std::size_t>(c.startPoints));
        Begin(GizmoType::Polygon, GizmoMode::Edit, &square);
        // The point (60, -30) is 30 below the bottom edge, which runs from (0, 0) to (200, 0), so
        // that edge is the nearest one.
        Run("Polygon", {{MiddleMouseReleased | c.keys, 60, -30}});
        EXPECT_EQ(square.m_points.size(), c.expected) << c.startPoints << " " << c.keys;
        // The middle click doesn't end the edit, and the square is local to this pass, so the
        // gizmo is stopped while its shape still exists.
        probe.GetGizmo(GizmoType::Polygon)->Stop();
    }
}

TEST_F(Gizmos, PolygonGrabbedVertexKeepsItsGrabOffset) {
    PolygonShape square;
    square.AddPoint(Vector3(0, 0, -200));
    square.AddPoint(Vector3(200, 0, -200));
    square.AddPoint(Vector3(200, 200, -200));
    square.AddPoint(Vector3(0, 200, -200));
    square.Close(true);
    Begin(GizmoType::Polygon, GizmoMode::Edit, &square);
    // The press is (5, 3) away from the corner (200, 0). The drag keeps that offset, so the cursor
    // at (305, 53) puts the corner at (300, 50) and not under the cursor.
    Run("Polygon", {{LeftMouseHeld, 205, 3}, {LeftMouseHeld, 305, 53}});
    bool moved = false;
    // Searches every point, so the test doesn't depend on the vertex's index. These small whole
    // numbers are exact in a float, so == is enough.
    for (const Vector3& p : square.m_points) moved = moved || (p.x == 300.0f && p.y == 50.0f);
    EXPECT_TRUE(moved);
    Run("Polygon", {{RightMouseReleased, 0, 0}});
    EXPECT_EQ(probe.calls, std::vector<std::string>{"PolygonEditDone"});
}

}  // namespace

#include "editor/ModelTool.h"
#include "objects/Model.h"

namespace {

// The drags of the model layer turn about the model's own axes; an axis of
// no length turns nothing.
TEST(ModelToolDrags, AZeroAxisTurnsNothingAndZTurnsAboutUp) {
    GameEngine engine;
    Vector4 cursor;
    uint32_t input = 0;
    ModelTool tool(engine, &cursor, &input);
    tool.m_flags = ToolFlags::Model | ToolFlags::RotateDrag;
    Model model(engine);
    tool.SetObject(&model);
    // Marks the press as a long one, which the Ctrl-drag at the end needs; the test clears it
    // there.
    tool.m_heldLong = true;
    tool.m_cursorDelta = Vector3(0.0f, 25.0f, 0.0f);

    // Up along the direction: their cross product is zero.
    model.m_up = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    model.m_direction = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    tool.TweakXKeyMouseMotion();
    EXPECT_FLOAT_EQ(model.m_up.z, 1.0f);
    EXPECT_TRUE(std::isfinite(model.m_up.x) && std::isfinite(model.m_direction.x));

    // Z turns about the up vector by 25 x 0.08 = 2 degrees.
    model.m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    model.m_direction = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    tool.TweakZKeyMouseMotion();
    EXPECT_NEAR(model.m_up.y, 1.0f, 1e-5f);
    // The direction started at (0, 0, 1), so after the turn its x is the sine of the angle: about
    // 0.035 for 2 degrees. The absolute value accepts a turn either way, and 57.29578 converts
    // radians to degrees.
    EXPECT_NEAR(std::asin(std::fabs(model.m_direction.x)) * 57.29578f, 2.0f, 0.01f);

    // Without a long press the Ctrl-drag waits.
    tool.m_heldLong = false;
    const Vector4 before = model.m_direction;
    tool.TweakCtrlKeyMouseMotion();
    EXPECT_FLOAT_EQ(model.m_direction.x, before.x);
    // The model is declared after the tool and is destroyed first, so the tool lets go of it
    // before the test ends.
    tool.SetObject(nullptr);
}

TEST_F(Gizmos, AKindWithoutAShapeMovesNothingInItsShapeModes) {
    // Each kind is paired with its command: Begin goes by the number and Run by the name, so a
    // mismatch would run a gizmo that was never started.
    const struct {
        int32_t kind;
        const char* command;
    } kinds[] = {{GizmoType::Line, "Line"},
                 {GizmoType::Circle, "Circle"},
                 {GizmoType::Curve, "Curve"},
                 {GizmoType::Polygon, "Polygon"}};
    Model attached(engine);
    for (const auto& kind : kinds) {
        for (const int32_t mode : {GizmoMode::Edit, GizmoMode::Slide, GizmoMode::Range}) {
            SCOPED_TRACE(std::string(kind.command) + " mode " + std::to_string(mode));
            // Put back for each pass, so that a move in one mode can't show up as a failure in the
            // next.
            attached.SetPosition(5.0f, 5.0f, -200.0f, 0.0f);
            Gizmo* gizmo = Begin(kind.kind, mode);
            gizmo->SetAttachedObject(&attached);
            // The clicks and drags of every mode end the step as usual; with
            // no shape to work on, nothing is moved.
            Run(kind.command, Join({Click(0, 0), {{LeftMouseHeld, 10, 10}, {LeftMouseHeld, 40, 30}},
                                    Click(40, 30), Click(80, -20)}));
            EXPECT_FLOAT_EQ(attached.m_position.x, 5.0f);
            EXPECT_FLOAT_EQ(attached.m_position.y, 5.0f);
            const GizmoStatus& status = *gizmo->GetStatus();
            EXPECT_TRUE(std::isfinite(status.slidePoint.x) && std::isfinite(status.rangeEnd.x));
            // Not all of these passes need end by themselves, so a gizmo still active is stopped
            // before the next one starts.
            probe.StopGizmos();
        }
    }
}

TEST(ModelToolTexts, AnArtNameLongerThanTheTextIsCutToFit) {
    GameEngine engine;
    Vector4 cursor;
    uint32_t input = 0;
    ModelTool tool(engine, &cursor, &input);
    const std::string name(300, 'a');
    tool.SetMeshName(name.c_str());
    // Of the 300 characters the first 255 are kept, and the result must still be a properly
    // terminated string.
    EXPECT_EQ(std::string(tool.MeshText()), name.substr(0, 255));
    // A null name clears the text left by the long one.
    tool.SetMeshName(nullptr);
    EXPECT_STREQ(tool.MeshText(), "");
}

}  // namespace
