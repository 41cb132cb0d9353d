/*
 * Lets the cursor draw a shape, edit one, slide an object along it or pick a range on it. Start
 * sets the mode; Update then runs one step of that mode, reading the cursor and input flags
 * through pointers held since construction, and returns a status. A step sets `done` when the work
 * is complete and `closed` when it is given up, but neither ends the gizmo: that takes Stop.
 * Outside drawing, a step needs a shape of the matching type from SetShape before it has anything
 * to work on. Draw changes no state and queues render commands for the preview.
 */
#include "editor/Gizmo.h"

#include <algorithm>
#include <cmath>

#include "editor/InputFlags.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "engine/Message.h"
#include "objects/Object.h"
#include "physics/CircleShape.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "rendering/Camera.h"

using namespace InputFlags;

namespace {

// The kind of a queued render command must agree with the member filled beside it: `circle`,
// `line` or `box`.
constexpr int32_t kCommandCircle = 4;
constexpr int32_t kCommandLine = 5;
constexpr int32_t kCommandRectangle = 8;
// Degrees the snap line turns for one wheel step.
constexpr float kSnapStep = 15.0f;
constexpr float kRadiansToDegrees = 57.295779513f;
const Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Vector4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

Vector3 Xyz(const Vector4& v) { return Vector3(v.x, v.y, v.z); }

// The unit vector, or false for one too short to have a direction.
bool Unit(const Vector3& v, Vector3& unit) {
    const float length = v.Length();
    // The negated test also rejects a NaN length. `unit` keeps what it held, so a caller can
    // preset a default direction or go on using an earlier one.
    if (!(length > 1e-6f) || !std::isfinite(length)) return false;
    unit = v * (1.0f / length);
    return true;
}

}  // namespace

// The match is exact, case included; any other name gives None.
int32_t GizmoTypeFromName(const std::string& name) {
    if (name == "Line") return GizmoType::Line;
    if (name == "Box") return GizmoType::Box;
    if (name == "Circle") return GizmoType::Circle;
    if (name == "Curve") return GizmoType::Curve;
    if (name == "Polygon") return GizmoType::Polygon;
    return GizmoType::None;
}

// ---- Base ----------------------------------------------------------------------

Gizmo::Gizmo(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : m_engine(engine), m_cursor(cursor), m_input(input) {}

void Gizmo::SetAttachedObject(Object* object) { m_attached = object; }

void Gizmo::Broadcast(Message& message) const { m_engine.Bus().Broadcast(message); }

// Blocks box selection and group clearing, so that clicks meant for the gizmo do not also change
// the selection. Stop lifts both blocks, so a Start must be followed by a Stop.
void Gizmo::Start(int32_t mode) {
    m_active = true;
    m_mode = mode;
    auto box = MakeMessage<MsgBlockBoxSelection>();
    box.on = 1;
    Broadcast(box);
    auto clear = MakeMessage<MsgBlockGroupClear>();
    clear.on = 1;
    Broadcast(clear);
}

// Any mode other than Edit, Slide and Range draws.
GizmoStatus* Gizmo::Update() {
    switch (m_mode) {
        case GizmoMode::Edit: return EditShape();
        case GizmoMode::Slide: return SlideObject();
        case GizmoMode::Range: return PickRange();
        default: return DrawNewShape();
    }
}

// Lets go of the attached object and lifts the blocks set by Start. The mode, snap angle and
// button latch keep their values here; a gizmo with more state to clear does so in its own Stop
// after calling this one.
void Gizmo::Stop() {
    m_grabOffset = Vector4();
    m_attached.Reset();
    m_active = false;
    auto box = MakeMessage<MsgBlockBoxSelection>();
    box.on = 0;
    Broadcast(box);
    auto clear = MakeMessage<MsgBlockGroupClear>();
    clear.on = 0;
    Broadcast(clear);
}

// A gizmo that does not override the step of a mode answers with the base status, which these
// steps leave unchanged.
GizmoStatus* Gizmo::DrawNewShape() { return &m_baseStatus; }
GizmoStatus* Gizmo::SlideObject() { return &m_baseStatus; }
GizmoStatus* Gizmo::PickRange() { return &m_baseStatus; }

// Takes the clicks of a range in two stages: the first left release fixes the start, the next one
// sets `done`. A right release goes one stage back, or sets `closed` when no start is fixed. One
// call moves at most one stage, and left wins over right. Callers store the point under the cursor
// first, so a click keeps the point of the same update.
GizmoStatus* Gizmo::RangeClicks(GizmoStatus& s) {
    if (!s.rangeStartPicked) {
        if (Held(LeftMouseReleased)) {
            s.rangeStartPicked = true;
        } else if (Held(RightMouseReleased)) {
            s.closed = true;
        }
    } else if (Held(LeftMouseReleased)) {
        s.done = true;
    } else if (Held(RightMouseReleased)) {
        s.rangeStartPicked = false;
    }
    return &s;
}
GizmoStatus* Gizmo::EditShape() { return &m_baseStatus; }

void Gizmo::TurnSnapAngle() {
    bool turned = false;
    if (Held(MouseWheelUp)) {
        m_snapAngle += kSnapStep;
        // The angle stays within 0 to 360 with both ends allowed: 345 goes up to 360 and then to
        // 0, and 0 goes down to 360.
        if (m_snapAngle > 360.0f) m_snapAngle = 0.0f;
        turned = true;
    }
    if (Held(MouseWheelDown)) {
        m_snapAngle -= kSnapStep;
        if (m_snapAngle < 0.0f) m_snapAngle = 360.0f;
        turned = true;
    }
    // The busy message goes out only when the wheel has turned the angle, not for as long as Shift
    // is held.
    if (!turned) return;
    auto busy = MakeMessage<MsgSetToolBusy>();
    busy.on = 1;
    Broadcast(busy);
}

// Projects the cursor onto the line through `p` at the snap angle. With angle 0, `p` at (0, 0) and
// the cursor at (30, 40), the result is (30, 0). The line lies flat in z, so the result takes the
// z of `p`.
Vector4 Gizmo::SnapPoint(const Vector3& p) const {
    const Vector3 d = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), m_snapAngle)
                          .RotateVector(Vector3(1.0f, 0.0f, 0.0f));
    const Vector3 q = p + d * ((Xyz(*m_cursor) - p).Dot(d));
    return Vector4(q.x, q.y, q.z, 0.0f);
}

// Turns a held button into a single press: 1 for left, 2 for right, 0 for nothing new. The latch
// opens once both buttons are up, so pressing right while left is still down gives no press. It
// has to be called on updates without a press too, or it would miss the release.
int Gizmo::TakePress() {
    const bool left = Held(LeftMouseHeld);
    const bool right = Held(RightMouseHeld);
    int press = 0;
    if (!m_buttonLatch && (left || right)) {
        m_buttonLatch = true;
        press = left ? 1 : 2;
    }
    if (!left && !right) m_buttonLatch = false;
    return press;
}

void Gizmo::FollowShift(GizmoStatus& status) {
    if (Held(ShiftKeyHeld)) {
        // A fresh press of Shift starts at 0 degrees; while it stays down, the angle set with the
        // wheel is kept. The drawing steps call this after placing their point, so a change of
        // snapping or angle shows from the next update on.
        if (!m_snapping) m_snapAngle = 0.0f;
        m_snapping = true;
    } else {
        m_snapping = false;
    }
    if (m_snapping) TurnSnapAngle();
    status.snapping = m_snapping;
}

void Gizmo::QueueLine(const Vector3& from, const Vector3& to, const Vector4& colour, float width) const {
    auto command = MakeMessage<MsgQueueRenderCommand>();
    command.kind = kCommandLine;
    // The order is fixed: both ends, then the width, then the colour.
    command.line = {from.x, from.y, from.z, to.x, to.y, to.z, width, colour.x, colour.y, colour.z, colour.w};
    Broadcast(command);
}

void Gizmo::QueueCircle(const Vector3& centre, float radius, const Vector4& colour, float width) const {
    auto command = MakeMessage<MsgQueueRenderCommand>();
    command.kind = kCommandCircle;
    // The radius goes in twice, and the width comes last, after the colour, unlike in a line
    // command.
    command.circle = {centre.x, centre.y, centre.z, radius, radius, colour.x, colour.y, colour.z, colour.w, width};
    Broadcast(command);
}

// ---- Line ----------------------------------------------------------------------

void LineGizmo::ComputeLine() {
    LineGizmoStatus& s = m_status;
    const Vector3 span = s.points[1] - s.points[0];
    s.length = span.Length();
    s.midpoint = (s.points[0] + s.points[1]) * 0.5f;
    // Coinciding points have no direction; the previous one stays.
    Vector3 unit;
    if (Unit(span, unit)) s.direction = unit;
    // The normal is the direction turned a quarter clockwise. Points (0, 0) and (10, 0) give
    // length 10, midpoint (5, 0), direction (1, 0) and normal (0, -1).
    s.normal = Vector3(s.direction.y, -s.direction.x, s.direction.z);
}

// Two left presses place the two ends and finish the line. A right press takes the first end back,
// or sets `closed` when none is placed.
GizmoStatus* LineGizmo::DrawNewShape() {
    LineGizmoStatus& s = m_status;
    s.cursorPoint = Xyz(*m_cursor);
    // Snapping needs an end to turn about, so it starts after the first point.
    if (m_snapping && s.pointCount >= 1) s.cursorPoint = Xyz(SnapPoint(s.points[0]));
    const int press = TakePress();
    // The limit keeps the index inside the two-point array if updates go on after the line is
    // done.
    if (press == 1 && s.pointCount < 2) {
        s.points[s.pointCount++] = s.cursorPoint;
        if (s.pointCount == 2) {
            s.done = true;
            ComputeLine();
        }
    } else if (press == 2) {
        if (s.pointCount == 0) {
            s.closed = true;
        } else {
            s.pointCount = 0;
        }
    }
    FollowShift(s);
    return &s;
}

GizmoStatus* LineGizmo::SlideObject() {
    LineGizmoStatus& s = m_status;
    Vector3 d;
    if (Unit(s.points[1] - s.points[0], d)) {
        // The projection is not limited to the stretch between the points: on a line from (0, 0)
        // to (10, 0), a cursor at (15, 5) puts the object at (15, 0). A line without length moves
        // nothing, but the release below still ends the slide.
        const Vector3 p = s.points[0] + d * ((Xyz(*m_cursor) - s.points[0]).Dot(d));
        s.slidePoint = Vector4(p.x, p.y, p.z, 0.0f);
        if (Object* object = AttachedObject()) object->SetPosition(p.x, p.y, p.z, 0.0f);
    }
    if (Held(LeftMouseReleased)) s.done = true;
    return &s;
}

GizmoStatus* LineGizmo::EditShape() {
    LineGizmoStatus& s = m_status;
    s.pointCount = std::max(s.pointCount, 1);
    if (s.line != nullptr) {
        // Only the end follows the cursor; the beginning stays. The end is written straight into
        // the shape, so Recompute has to follow.
        s.line->m_end = Xyz(*m_cursor);
        s.line->Recompute();
    }
    if (Held(LeftMouseReleased)) s.done = true;
    if (Held(RightMouseReleased)) s.closed = true;
    return &s;
}

GizmoStatus* LineGizmo::PickRange() {
    LineGizmoStatus& s = m_status;
    // Without a line the clicks are not read either, so no range can be picked or closed.
    if (s.line == nullptr) return &s;
    Vector3 d;
    const Vector3 begin = s.line->m_begin;
    // The direction is taken in x and y alone, so a difference in z between the ends does not
    // shift the point. From (0, 0) to (0, 10) with the cursor at (4, 7), `along` is 7 and the
    // point is (0, 7), with the z of the line's end.
    if (Unit(Vector3(s.line->m_end.x - begin.x, s.line->m_end.y - begin.y, 0.0f), d)) {
        const Vector3 c = Xyz(*m_cursor);
        const float along = (c.x - begin.x) * d.x + (c.y - begin.y) * d.y;
        const Vector4 p(begin.x + d.x * along, begin.y + d.y * along, s.line->m_end.z, 0.0f);
        s.PickedRangePoint() = p;
    }
    return RangeClicks(s);
}

void LineGizmo::SetShape(Shape* shape) {
    // A shape of another type gives null here, which clears the line and makes the steps skip
    // their work on it.
    m_status.line = dynamic_cast<LineShape*>(shape);
    m_status.shape = m_status.line;
}

void LineGizmo::Draw() {
    // There is a preview only between the first and the second press, when one end is fixed.
    if (m_mode != GizmoMode::Draw || m_status.pointCount != 1) return;
    QueueLine(m_status.points[0], m_status.cursorPoint, m_color, 2.0f);
}

// ---- Box -----------------------------------------------------------------------

GizmoStatus* BoxGizmo::DrawNewShape() {
    BoxGizmoStatus& s = m_status;
    const Vector3 cursor = Xyz(*m_cursor);
    // The release counts as a start as well: a click so short that just its release is seen begins
    // and ends in one update, giving a box of size zero.
    if (!m_started && (Held(LeftMouseHeld) || Held(LeftMouseReleased))) {
        m_anchor = cursor;
        m_started = true;
    }
    if (m_started) {
        // The anchor and the cursor are opposite corners. Anchor (0, 0) and cursor (40, 20) give
        // half sizes 20 and 10 and centre (20, 10). This runs before the release is handled, so
        // the final box includes the last cursor position.
        s.halfWidth = std::fabs(m_anchor.x - cursor.x) / 2.0f;
        s.halfHeight = std::fabs(m_anchor.y - cursor.y) / 2.0f;
        s.centre = (m_anchor + cursor) * 0.5f;
    }
    if (m_started && Held(LeftMouseReleased)) {
        m_started = false;
        s.done = true;
    }
    return &s;
}

void BoxGizmo::Draw() {
    auto command = MakeMessage<MsgQueueRenderCommand>();
    command.kind = kCommandRectangle;
    command.box = {m_status.halfWidth, m_status.halfHeight, m_status.centre.x, m_status.centre.y,
                   m_status.centre.z, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 2.0f};
    Broadcast(command);
}

void BoxGizmo::Stop() {
    Gizmo::Stop();
    m_anchor = Vector3();
    m_started = false;
    m_buttonLatch = false;
    // The whole status is replaced, size, centre and `done` included, so results must be read
    // before Stop.
    m_status = BoxGizmoStatus();
}

// ---- Circle --------------------------------------------------------------------

bool CircleGizmo::NearestOnCircle(Vector4& point) const {
    // No circle (none given, none drawn) has no point to offer.
    if (!(m_status.radius > 0.0f)) return false;
    const Vector3 cursor = Xyz(*m_cursor);
    const Vector3 v = cursor - m_status.centre;
    Vector3 unit;
    if (!Unit(v, unit)) return false;
    // The cursor is moved along the radius by its surplus distance. With the centre at (0, 0) and
    // radius 5, a cursor at (8, 0) moves back by 3 and one at (2, 0) outward by 3; both end at (5,
    // 0).
    const Vector3 p = cursor - unit * (v.Length() - m_status.radius);
    point = Vector4(p.x, p.y, p.z, m_cursor->w);
    return true;
}

GizmoStatus* CircleGizmo::DrawNewShape() {
    CircleGizmoStatus& s = m_status;
    const Vector3 cursor = Xyz(*m_cursor);
    auto follow = [&s, &cursor]() {
        // The first point and the cursor are the two ends of a diameter: (0, 0) and (6, 8) give
        // centre (3, 4) and radius 5. The centre takes its z from the cursor rather than halfway
        // between.
        s.centre = Vector3((cursor.x + s.firstPoint.x) / 2.0f, (cursor.y + s.firstPoint.y) / 2.0f, cursor.z);
        s.radius = (s.firstPoint - cursor).Length() / 2.0f;
    };
    if (TakePress() == 1) {
        if (s.started) {
            // Clearing `started` skips the update at the end of this step, so the final centre and
            // radius are computed here first.
            follow();
            s.started = false;
            s.done = true;
        } else {
            s.firstPoint = cursor;
            s.started = true;
        }
    }
    // The right button acts on its release, not its press: it drops the first point, or sets
    // `closed` when there is none.
    if (Held(RightMouseReleased)) {
        if (s.started) {
            s.started = false;
        } else {
            s.closed = true;
        }
    }
    if (s.started) follow();
    return &s;
}

GizmoStatus* CircleGizmo::SlideObject() {
    CircleGizmoStatus& s = m_status;
    // With the cursor on the centre the previous point stays.
    Vector4 p;
    if (NearestOnCircle(p)) {
        s.slidePoint = p;
        if (Object* object = AttachedObject()) object->SetPosition(p.x, p.y, p.z, p.w);
    }
    if (Held(LeftMouseReleased)) s.done = true;
    if (Held(RightMouseReleased)) s.closed = true;
    return &s;
}

GizmoStatus* CircleGizmo::EditShape() {
    CircleGizmoStatus& s = m_status;
    if (s.circle == nullptr) return &s;
    const Vector3 cursor = Xyz(*m_cursor);
    // The first update picks the point of the circle nearest the cursor and holds it as the fixed
    // end of a diameter; the cursor is the other end from then on. With centre (0, 0), radius 5
    // and the cursor at (3, 0), the fixed point is (5, 0), so the circle becomes centre (4, 0),
    // radius 1.
    if (!s.started) {
        const Vector4 centre = s.circle->GetPosition();
        // The direction used when the cursor lies on the centre, where Unit fails and leaves it
        // alone.
        Vector3 unit(1.0f, 0.0f, 0.0f);
        Unit(cursor - Xyz(centre), unit);
        s.firstPoint = Xyz(centre) + unit * s.circle->m_radius;
        s.started = true;
    }
    s.centre = Vector3((cursor.x + s.firstPoint.x) / 2.0f, (cursor.y + s.firstPoint.y) / 2.0f, cursor.z);
    s.radius = (s.firstPoint - cursor).Length() / 2.0f;
    // The shape itself changes with each update; no earlier position or radius is kept to go back
    // to.
    s.circle->SetPosition(Vector4(s.centre.x, s.centre.y, s.centre.z, 0.0f));
    s.circle->m_radius = s.radius;
    if (Held(LeftMouseReleased)) s.done = true;
    return &s;
}

GizmoStatus* CircleGizmo::PickRange() {
    CircleGizmoStatus& s = m_status;
    Vector4 p;
    // With the cursor on the centre the earlier point stays, but the clicks are still read.
    if (NearestOnCircle(p)) s.PickedRangePoint() = p;
    return RangeClicks(s);
}

void CircleGizmo::SetShape(Shape* shape) {
    m_status.circle = dynamic_cast<CircleShape*>(shape);
    m_status.shape = m_status.circle;
    if (m_status.circle != nullptr) {
        // The nearest point is computed from these copies, not from the shape, so a circle changed
        // elsewhere has to be set again.
        m_status.centre = Xyz(m_status.circle->GetPosition());
        m_status.radius = m_status.circle->m_radius;
    }
}

void CircleGizmo::Draw() {
    if (!m_status.started) return;
    // The colour words go first, third, second, fourth.
    QueueCircle(m_status.centre, m_status.radius, Vector4(m_color.x, m_color.z, m_color.y, m_color.w), 2.0f);
}

// ---- Bezier --------------------------------------------------------------------

bool BezierGizmo::SmoothPoint(const Vector3& point, Vector3& smooth) const {
    // Projects the point onto the line through the last two control points, so that a handle
    // placed there continues the curve without a kink. With (0, 0) and (10, 0) as the last two, a
    // point at (25, 8) becomes (25, 0).
    const std::vector<Vector3>& points = m_status.controlPoints;
    if (points.size() < 2) return false;
    const Vector3& last = points.back();
    Vector3 d;
    if (!Unit(last - points[points.size() - 2], d)) return false;
    smooth = last + d * ((point - last).Dot(d));
    return true;
}

void BezierGizmo::AddControlPoint(const Vector3& point, bool noSmoothing) {
    std::vector<Vector3>& points = m_status.controlPoints;
    Vector3 p = point;
    // A count of 4, 7, 10 and so on means the last point closed a segment, so the new one is the
    // first handle of the next segment and is lined up with the handle before the joint.
    if (points.size() >= 3 && points.size() % 3 == 1 && !noSmoothing) {
        // A zero tangent at the joint leaves the point as clicked.
        Vector3 smooth;
        if (SmoothPoint(point, smooth)) p = smooth;
    }
    points.push_back(p);
    const std::size_t n = points.size();
    // The first segment takes four points and each later one three more, since it starts at the
    // last point of the one before: at 4 points it uses 0 to 3, at 7 points 3 to 6.
    if (n >= 4 && n % 3 == 1) {
        m_status.segments.emplace_back(points[n - 4], points[n - 3], points[n - 2], points[n - 1]);
    }
}

GizmoStatus* BezierGizmo::DrawNewShape() {
    BezierGizmoStatus& s = m_status;
    const int press = TakePress();
    if (press == 1) {
        if (Held(CtrlKeyHeld)) {
            // Finishing takes no further point. Control points that have not completed a segment
            // stay out of the segment list.
            s.done = true;
        } else {
            AddControlPoint(Xyz(*m_cursor), false);
        }
    } else if (press == 2) {
        if (s.controlPoints.empty()) {
            s.closed = true;
        } else {
            s.controlPoints.pop_back();
            const std::size_t n = s.controlPoints.size();
            // The removed point had completed a segment if a multiple of three remains: going from
            // 7 to 6 points drops the second segment. Going from 1 to 0 drops none, hence the test
            // for zero.
            if (n > 0 && n % 3 == 0 && !s.segments.empty()) s.segments.pop_back();
        }
    }
    return &s;
}

GizmoStatus* BezierGizmo::EditShape() {
    BezierGizmoStatus& s = m_status;
    auto zoom = MakeMessage<MsgGetEditorZoom>();
    Broadcast(zoom);
    // The reach grows with the zoom value, so handles stay easy to hit from afar: a value of 2500
    // gives 10, and with the 30 added below a reach of 40.
    s.pickRadius = zoom.value / 250.0f;
    if (Held(RightMouseReleased)) s.done = true;
    // A curve without segments has nothing to grab.
    if (s.curve == nullptr || s.curve->m_segments.empty()) return &s;
    std::vector<BezierSegment>& segments = s.curve->m_segments;
    const int count = static_cast<int>(segments.size());
    const Vector3 cursor = Xyz(*m_cursor);
    float t = 0.0f;
    // The closest segment is looked up again on each update, also during a drag, so the index can
    // change while the grabbed handle number stays the same.
    int index = s.curve->FindClosestSegment(cursor, t, true);
    index = std::clamp(index, 0, count - 1);

    auto setGrab = [this, &s](bool on) {
        s.grabbed = on;
        auto grabbed = MakeMessage<MsgSetHandleGrabbed>();
        grabbed.on = on ? 1 : 0;
        Broadcast(grabbed);
    };
    if (!Held(LeftMouseHeld)) {
        // The message is sent when a grab ends, not on every update without the button.
        if (s.grabbed) setGrab(false);
        s.grabbed = false;
    } else if (!s.grabbed) {
        // The loop does not stop at the first hit, so when several control points are in reach the
        // one with the highest index is taken.
        for (int i = 0; i < 4; ++i) {
            if ((segments[static_cast<std::size_t>(index)].m_controlPoints[i] - cursor).Length() < s.pickRadius + 30.0f) {
                s.grabbedIndex = i;
                setGrab(true);
            }
        }
    }
    if (!s.grabbed) return &s;

    BezierSegment& segment = segments[static_cast<std::size_t>(index)];
    Vector3* p = segment.m_controlPoints;
    // A copy of the old position: the direction and distance of the move are measured from it, and
    // the point itself is overwritten below.
    const Vector3 grabbed = p[s.grabbedIndex];
    const float d = (cursor - grabbed).Length();
    Vector3 u;
    const bool hasDirection = Unit(cursor - grabbed, u);
    auto rebuild = [](BezierSegment& seg) {
        seg.SetControlPoints(seg.m_controlPoints[0], seg.m_controlPoints[1], seg.m_controlPoints[2],
                             seg.m_controlPoints[3]);
    };
    switch (s.grabbedIndex) {
        case 0:
            // A start point other than the curve's first is a joint shared with the previous
            // segment. It cannot be dragged directly, so the grab is dropped; it moves along with
            // the handles beside it instead.
            if (index != 0) {
                setGrab(false);
                return &s;
            }
            p[0] = cursor;
            break;
        case 3:
            // The same rule at the other end: only the last point of the last segment is free.
            if (index != count - 1) {
                setGrab(false);
                return &s;
            }
            p[3] = cursor;
            break;
        case 1:
            p[1] = cursor;
            // The first segment has no neighbour before it, and a cursor that has not moved gives
            // no direction to shift the joint in.
            if (index > 0 && hasDirection) {
                BezierSegment& previous = segments[static_cast<std::size_t>(index - 1)];
                const float across = (grabbed - previous.m_controlPoints[2]).Length();
                if (across > 1e-6f) {
                    // The ratio tells how far along the way from the neighbour's handle to this
                    // one the joint lies. With that handle at (0, 0), the joint at (10, 0) and
                    // this handle at (40, 0) it is 0.25, so dragging this handle up by 8 lifts the
                    // joint by 2. The three points stay in line and the curve stays smooth there.
                    const float ratio = (previous.m_controlPoints[2] - p[0]).Length() / across;
                    const Vector3 joint = p[0] + u * (d * ratio);
                    p[0] = joint;
                    // Both segments store their own copy of the joint; writing just one would tear
                    // the curve apart. The neighbour is rebuilt here, as the rebuild after the
                    // switch covers only the grabbed segment.
                    previous.m_controlPoints[3] = joint;
                    rebuild(previous);
                }
            }
            break;
        default:
            p[2] = cursor;
            // The mirror of the case above: the joint after this handle moves by its share of the
            // drag, measured from the first handle of the next segment.
            if (index < count - 1 && hasDirection) {
                BezierSegment& next = segments[static_cast<std::size_t>(index + 1)];
                const float across = (next.m_controlPoints[1] - grabbed).Length();
                if (across > 1e-6f) {
                    const float ratio = (next.m_controlPoints[0] - next.m_controlPoints[1]).Length() / across;
                    const Vector3 joint = p[3] + u * (d * ratio);
                    p[3] = joint;
                    next.m_controlPoints[0] = joint;
                    rebuild(next);
                }
            }
            break;
    }
    // The points were written straight into the array, so they are passed through SetControlPoints
    // once more.
    rebuild(segment);
    return &s;
}

GizmoStatus* BezierGizmo::SlideObject() {
    BezierGizmoStatus& s = m_status;
    if (s.curve != nullptr && !s.curve->m_segments.empty()) {
        const int count = static_cast<int>(s.curve->m_segments.size());
        float t = 0.0f;
        // The index is brought into range before it is used, since the search may answer one
        // beyond either end.
        const int index = std::clamp(s.curve->FindClosestSegment(Xyz(*m_cursor), t, true), 0, count - 1);
        const Vector4 p = s.curve->m_segments[static_cast<std::size_t>(index)].ClosestPoint(Xyz(*m_cursor));
        s.slidePoint = p;
        if (Object* object = AttachedObject()) object->SetPosition(p.x, p.y, p.z, p.w);
    }
    if (Held(LeftMouseReleased)) s.done = true;
    return &s;
}

GizmoStatus* BezierGizmo::PickRange() {
    BezierGizmoStatus& s = m_status;
    if (s.curve != nullptr && !s.curve->m_segments.empty()) {
        const int count = static_cast<int>(s.curve->m_segments.size());
        float t = 0.0f;
        int index = s.curve->FindClosestSegment(Xyz(*m_cursor), t, true);
        // An index beyond an end is taken as that end of the curve, so `t` has to change with it:
        // with three segments, index 3 becomes segment 2 at t = 1.
        if (index < 0) {
            index = 0;
            t = 0.0f;
        } else if (index >= count) {
            index = count - 1;
            t = 1.0f;
        }
        t = std::clamp(t, 0.0f, 1.0f);
        const BezierSegment& segment = s.curve->m_segments[static_cast<std::size_t>(index)];
        const Vector3 p = segment.PointAt(t);
        const Vector3 tangent = segment.TangentAt(t);
        s.PickedRangePoint() = Vector4(p.x, p.y, p.z, 0.0f);
        // Position, segment and tangent are stored together; Draw needs the tangent to set up the
        // range marker.
        s.PickedOnCurve() = CurveRangePoint{t, index, tangent};
    }
    return RangeClicks(s);
}

void BezierGizmo::SetShape(Shape* shape) {
    m_status.curve = dynamic_cast<CurveShape*>(shape);
    m_status.shape = m_status.curve;
}

void BezierGizmo::Draw() {
    const BezierGizmoStatus& s = m_status;
    const Vector3 cursor = Xyz(*m_cursor);
    if (m_mode == GizmoMode::Draw) {
        for (const BezierSegment& segment : s.segments) {
            Vector3 previous = segment.PointAt(0.0f);
            for (float t = 0.05f; t <= 1.0f; t += 0.05f) {
                const Vector3 next = segment.PointAt(t);
                QueueLine(previous, next, m_color, 2.0f);
                previous = next;
            }
            // Adding 0.05 repeatedly is not exact in floats, so the loop may stop just short of 1.
            // This line closes the remaining gap.
            QueueLine(previous, segment.PointAt(1.0f), m_color, 2.0f);
            const Vector3* p = segment.m_controlPoints;
            QueueLine(p[0], p[1], m_color, 2.0f);
            QueueLine(p[1], p[2], m_color, 2.0f);
            QueueLine(p[2], p[3], m_color, 2.0f);
        }
        // With Ctrl held a click finishes the curve instead of adding a point, so the loose points
        // and the line to the cursor are left out.
        if (Held(CtrlKeyHeld) || s.controlPoints.empty()) return;
        const std::size_t n = s.controlPoints.size();
        const std::size_t loose = n >= 4 ? (n - 1) / 3 * 3 : 0;
        for (std::size_t i = loose; i + 1 < n; ++i) QueueLine(s.controlPoints[i], s.controlPoints[i + 1], m_color, 2.0f);
        Vector3 target = cursor;
        Vector3 smooth;
        // The same condition as in AddControlPoint, so the preview ends where a click would put
        // the point.
        if (n >= 4 && n % 3 == 1 && SmoothPoint(cursor, smooth)) target = smooth;
        QueueLine(s.controlPoints.back(), target, m_color, 2.0f);
        return;
    }
    if (m_mode != GizmoMode::Range) return;
    auto marker = [this, &cursor](const Vector4& at, const Vector3& tangent) {
        Vector3 normal(tangent.y, -tangent.x, 0.0f);
        const Vector3 from(at.x, at.y, at.z);
        // The normal is flipped if it points away from the cursor: for tangent (1, 0) it is (0,
        // -1), and with the cursor above the curve it becomes (0, 1).
        if ((cursor - from).Dot(normal) < 0.0f) normal = Vector3(-normal.x, -normal.y, 0.0f);
        QueueLine(from, from + normal * 300.0f, kWhite, 2.0f);
    };
    marker(s.rangeStart, s.rangeStartOnCurve.tangent);
    if (s.rangeStartPicked) marker(s.rangeEnd, s.rangeEndOnCurve.tangent);
}

// ---- Polygon -------------------------------------------------------------------

void PolygonGizmo::SendCursorDepth(float z) const {
    auto depth = MakeMessage<MsgSetCursorDepth>();
    depth.value = z;
    Broadcast(depth);
}

void PolygonGizmo::Start(int32_t mode) {
    Gizmo::Start(mode);
    // SlideStep takes an outline point at exactly the origin as not set yet and then reads no edge
    // normal, so the point starts at the cursor.
    m_status.outlinePoint = Xyz(*m_cursor);
    m_rangeEndSet = false;
}

GizmoStatus* PolygonGizmo::DrawNewShape() {
    PolygonGizmoStatus& s = m_status;
    // The status points at the polygon held inside itself, so the pointer is of use only until
    // Stop clears that polygon.
    s.shape = &s.drawnPolygon;
    s.cursorPoint = Xyz(*m_cursor);
    // Each new edge snaps about the last point placed, not about the first one.
    if (m_snapping && !s.drawnPolygon.m_points.empty()) s.cursorPoint = Xyz(SnapPoint(s.drawnPolygon.m_points.back()));
    if (!m_buttonLatch && Held(LeftMouseHeld)) {
        m_buttonLatch = true;
        if (Held(CtrlKeyHeld)) {
            // A polygon needs three points to close; fewer keep drawing.
            if (s.drawnPolygon.m_points.size() >= 3) {
                s.drawnPolygon.Close(true);
                s.done = true;
            }
            m_buttonLatch = false;
        } else {
            s.drawnPolygon.AddPoint(s.cursorPoint);
        }
    } else if (Held(RightMouseReleased)) {
        if (s.drawnPolygon.m_points.empty()) {
            s.closed = true;
        } else {
            // A right release takes back the last point; with none left it sets `closed` instead.
            s.drawnPolygon.RemovePoint(static_cast<int>(s.drawnPolygon.m_points.size()) - 1);
        }
    }
    FollowShift(s);
    // The latch makes a held button add a single point; releasing the left button opens it for the
    // next.
    if (Held(LeftMouseReleased)) m_buttonLatch = false;
    return &s;
}

GizmoStatus* PolygonGizmo::EditShape() {
    PolygonGizmoStatus& s = m_status;
    PolygonShape* shape = s.outline;
    if (Held(RightMouseReleased)) s.done = true;
    if (shape == nullptr) return &s;
    const Vector3 cursor = Xyz(*m_cursor);
    auto camera = MakeMessage<MsgGetCamera>();
    Broadcast(camera);
    const Vector4 position = shape->GetPosition();
    float r = 0.0f;
    // The reach grows with the distance of the camera: 2000 away gives 10, and with the 20 added
    // below a reach of 30. Without a camera it is 20.
    if (camera.camera != nullptr) r = (Xyz(camera.camera->m_position) - Xyz(position)).Length() / 200.0f;
    // The search rests during a drag, so the grabbed vertex is not swapped for another one it
    // passes.
    if (!s.vertexGrabbed) s.foundVertex = shape->FindPointNear(cursor, r + 20.0f);
    if (s.vertexGrabbed || s.foundVertex == nullptr) {
        // Edges can be changed only with no vertex in reach and the cursor at a positive signed
        // distance, so a click near a corner goes to the vertex.
        if (!s.vertexGrabbed && shape->SignedDistance(cursor) > 0.0f) {
            if (LineShape* edge = shape->NearestEdge(cursor)) {
                QueueLine(edge->m_begin, edge->m_end, kRed, 3.0f);
                if (Held(MiddleMouseReleased)) {
                    // The edge list changes under these; the edge is not read after.
                    if (Held(CtrlKeyHeld)) {
                        shape->SplitEdge(*edge);
                    } else if (Held(AltKeyHeld)) {
                        shape->RemoveEdge(*edge);
                    }
                }
            }
        }
    }
    if (s.foundVertex != nullptr && !s.vertexGrabbed) {
        QueueCircle(*s.foundVertex, r + 20.0f, kGreen, 3.0f);
        if (Held(LeftMouseHeld)) {
            s.vertexGrabbed = true;
            // Keeps the vertex from jumping to the cursor. A vertex at (100, 50) grabbed at (96,
            // 53) gives offset (4, -3); with the cursor at (110, 60) the vertex goes to (114, 57).
            m_grabOffset = Vector4(s.foundVertex->x - cursor.x, s.foundVertex->y - cursor.y, 0.0f, 0.0f);
            auto dragging = MakeMessage<MsgSetVertexDragging>();
            dragging.on = 1;
            Broadcast(dragging);
        }
    }
    if (s.vertexGrabbed && s.foundVertex != nullptr) {
        s.foundVertex->x = cursor.x + m_grabOffset.x;
        s.foundVertex->y = cursor.y + m_grabOffset.y;
        // The vertex was changed through a pointer, past the shape's own methods, so the shape has
        // to be refreshed.
        shape->Refresh(true);
    }
    shape->DrawPoints(m_engine.Bus(), r + 20.0f, s.foundVertex);
    // The release is handled after the move, so the last cursor position still counts.
    if (Held(LeftMouseReleased) && s.vertexGrabbed) {
        s.vertexGrabbed = false;
        auto dragging = MakeMessage<MsgSetVertexDragging>();
        dragging.on = 0;
        Broadcast(dragging);
    }
    SendCursorDepth(shape->GetPosition().z);
    return &s;
}

void PolygonGizmo::SlideStep() {
    PolygonGizmoStatus& s = m_status;
    PolygonShape* shape = s.outline;
    if (shape == nullptr || shape->m_edges.empty()) return;
    const Vector3 cursor = Xyz(*m_cursor);
    // The distance itself is not needed. GetNearestEdge takes no point, so this query with the
    // cursor has to come before it.
    shape->SignedDistance(cursor);
    const bool atOrigin = s.outlinePoint.x == 0.0f && s.outlinePoint.y == 0.0f && s.outlinePoint.z == 0.0f;
    if (!atOrigin) {
        if (LineShape* edge = shape->GetNearestEdge()) s.edgeNormal = edge->m_normal;
    }
    const Vector3 point = shape->ClosestPointOnEdge(cursor);
    // An answer of exactly (0, 0, 0) is taken as no point, and the earlier outline point stays.
    if (!(point.x == 0.0f && point.y == 0.0f && point.z == 0.0f)) s.outlinePoint = point;
    Object* object = AttachedObject();
    if (object == nullptr) return;
    // Half the height along the normal makes the object stand on the outline instead of being
    // centred on it: height 40 and normal (0, 1, 0) move it by (0, 20, 0).
    s.objectOffset = s.edgeNormal * (object->GetHeight() / 2.0f);
    object->SetPosition(s.outlinePoint.x + s.objectOffset.x, s.outlinePoint.y + s.objectOffset.y,
                        object->m_position.z + s.objectOffset.z, 0.0f);
    const Vector4& up = object->m_up;
    const Vector3& n = s.edgeNormal;
    // An up vector within 0.01 of the normal in each component needs no turn.
    if (std::fabs(up.x - n.x) <= 0.01f && std::fabs(up.y - n.y) <= 0.01f && std::fabs(up.z - n.z) <= 0.01f) return;
    const float dot = std::clamp(n.x * up.x + n.y * up.y + n.z * up.z, -1.0f, 1.0f);
    float degrees = std::acos(dot) * kRadiansToDegrees;
    // acos gives no sign, so the cross product supplies it: up (0, 1) and normal (1, 0) give -1,
    // hence a turn of -90 degrees.
    if (n.y * up.x - n.x * up.y < 0.0f) degrees = -degrees;
    if (std::isfinite(degrees)) object->Rotate(degrees);
}

GizmoStatus* PolygonGizmo::SlideObject() {
    PolygonGizmoStatus& s = m_status;
    SlideStep();
    auto dragging = MakeMessage<MsgSetVertexDragging>();
    dragging.on = 1;
    Broadcast(dragging);
    if (Held(LeftMouseReleased) || Held(RightMouseReleased)) {
        // The message sent above with 1 is sent again with 0 on release, so every slide that ends
        // on a button also ends the dragging state.
        dragging.on = 0;
        Broadcast(dragging);
        if (Held(LeftMouseReleased)) {
            s.done = true;
        } else {
            s.closed = true;
        }
    }
    return &s;
}

GizmoStatus* PolygonGizmo::PickRange() {
    PolygonGizmoStatus& s = m_status;
    PolygonShape* shape = s.outline;
    if (!s.rangeStartPicked) {
        // SlideStep runs only until the start is fixed. After that the outline point and edge
        // normal stand still and serve as the start of the range. An attached object moves along
        // while the start is being chosen.
        SlideStep();
        if (Held(LeftMouseReleased)) {
            s.rangeStartPicked = true;
            s.startMarkerEnd = s.outlinePoint + s.edgeNormal * 300.0f;
        } else if (Held(RightMouseReleased)) {
            s.closed = true;
        }
        return &s;
    }
    if (shape != nullptr && !shape->m_edges.empty()) {
        const Vector3 cursor = Xyz(*m_cursor);
        const float distance = shape->SignedDistance(cursor);
        Vector3 normal = s.edgeNormal;
        // The first update of this stage still uses the normal at the start; later ones use the
        // edge nearest the cursor.
        if (m_rangeEndSet) {
            if (LineShape* edge = shape->GetNearestEdge()) normal = edge->m_normal;
        }
        s.rangeEndPoint = shape->ClosestPointOnEdge(cursor);
        m_rangeEndSet = true;
        // Brings the cursor to a signed distance of 4 from the outline: at distance 30 it moves 26
        // back along the normal.
        const Vector3 p = cursor - normal * (distance - 4.0f);
        // The direction is decided within 50 units of the start and then kept, so the way the
        // cursor leaves the start decides which way round the range runs.
        if ((p - s.outlinePoint).Length() < 50.0f) {
            const Vector3 m = s.startMarkerEnd - s.outlinePoint;
            const Vector3& start = s.outlinePoint;
            // Tells on which side of the start marker the point lies. With the marker pointing
            // along (0, 300), a point at larger x gives true and one at smaller x false.
            s.rangeDirection = -m.x * (p.y - start.y) + m.y * (p.x - start.x) + m.z * (p.z - start.z) > 0.0f;
        }
    }
    if (Held(LeftMouseReleased)) {
        s.done = true;
    } else if (Held(RightMouseReleased)) {
        s.rangeStartPicked = false;
        // Going back to choosing the start also forgets the end, so the next end begins with the
        // normal of the new start.
        m_rangeEndSet = false;
    }
    return &s;
}

void PolygonGizmo::SetShape(Shape* shape) {
    // The other modes work on this outline, while drawing fills the polygon inside the status.
    m_status.outline = dynamic_cast<PolygonShape*>(shape);
    if (m_status.outline != nullptr) SendCursorDepth(m_status.outline->GetPosition().z);
}

void PolygonGizmo::Draw() {
    const PolygonGizmoStatus& s = m_status;
    if (m_mode == GizmoMode::Draw) {
        const std::vector<Vector3>& points = s.drawnPolygon.m_points;
        if (points.empty()) return;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) QueueLine(points[i], points[i + 1], kWhite, 2.0f);
        // With Ctrl held the preview runs back to the first point, showing the edge that would
        // close the polygon.
        QueueLine(points.back(), Held(CtrlKeyHeld) ? points.front() : s.cursorPoint, kWhite, 2.0f);
        return;
    }
    if (m_mode != GizmoMode::Range) return;
    if (!s.rangeStartPicked) {
        const Vector3 end = s.outlinePoint + Vector3(s.edgeNormal.x, s.edgeNormal.y, 0.0f) * 300.0f;
        QueueLine(s.outlinePoint, end, kWhite, 2.0f);
        return;
    }
    QueueLine(s.outlinePoint, s.startMarkerEnd, kWhite, 2.0f);
    QueueLine(s.rangeEndPoint, s.rangeEndPoint + s.edgeNormal * 300.0f, kWhite, 2.0f);
    PolygonShape* shape = s.outline;
    if (shape == nullptr || shape->m_points.size() < 2) return;
    // The stretch between the points, sampled along the perimeter.
    const float length = shape->PerimeterDistance(s.outlinePoint, s.rangeEndPoint, s.rangeDirection);
    const float from = shape->PerimeterFraction(s.outlinePoint);
    const float to = shape->PerimeterFraction(s.rangeEndPoint);
    // Without a length or with a fraction that is not finite there is no stretch to sample; the
    // markers are already queued.
    if (!(length > 0.0f) || !std::isfinite(from) || !std::isfinite(to)) return;
    float span = s.rangeDirection ? to - from : from - to;
    // Fractions wrap at the polygon's start: going forward from 0.9 to 0.1 gives -0.8, which
    // becomes a span of 0.2.
    if (span < 0.0f) span += 1.0f;
    constexpr int kSamples = 64;
    Vector3 previous = s.outlinePoint;
    for (int i = 1; i <= kSamples; ++i) {
        float f = from + (s.rangeDirection ? 1.0f : -1.0f) * span * static_cast<float>(i) / kSamples;
        // Keeps the fraction in 0 to 1 for either direction: 1.1 becomes 0.1 and -0.2 becomes 0.8.
        f -= std::floor(f);
        const Vector3 next = shape->PointAtFraction(f);
        QueueLine(previous, next, m_color, 5.0f);
        previous = next;
    }
}

void PolygonGizmo::Stop() {
    Gizmo::Stop();
    // The drawn polygon and the picked range are cleared here, so a caller has to take them before
    // Stop. The outline is dropped as well, so editing, sliding and range picking need a new
    // SetShape.
    m_status.drawnPolygon.Clear();
    m_status.drawnPolygon.m_openPath = 0;
    m_status.outline = nullptr;
    m_status.shape = nullptr;
    m_status.edgeNormal = Vector3();
    m_status.outlinePoint = Vector3();
    m_status.rangeEndPoint = Vector3();
    m_status.objectOffset = Vector3();
    m_status.foundVertex = nullptr;
    m_status.rangeDirection = false;
    m_status.startMarkerEnd = Vector3();
    m_status.vertexGrabbed = false;
    m_status.cursorPoint = Vector3();
    m_status.snapping = false;
    m_status.done = false;
    m_status.closed = false;
    m_status.rangeStartPicked = false;
    m_rangeEndSet = false;
}
