#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/BezierSegment.h"
#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "physics/PolygonShape.h"

class CircleShape;
class CurveShape;
class GameEngine;
class LineShape;
class Object;
class Shape;
struct Message;

// What a gizmo does between Start and Stop.
namespace GizmoMode {
enum : int32_t { Draw = 0, Edit = 1, Slide = 2, Range = 3 };
}

// The kinds of gizmo; a tool holds at most one of each.
namespace GizmoType {
enum : int32_t { None = 0, Line = 1, Box = 2, Circle = 3, Curve = 4, Polygon = 5 };
}

// The kind a shape command names; 0 for any other command ("Void").
int32_t GizmoTypeFromName(const std::string& name);

// The record a gizmo's step returns; the kinds continue it with the shape
// they draw. It lives in the gizmo and the next step overwrites it.
struct GizmoStatus {
    Vector3 cursorPoint;
    Vector4 slidePoint;
    Vector4 rangeStart;
    Vector4 rangeEnd;
    bool snapping = false;
    bool done = false;
    bool closed = false;
    bool rangeStartPicked = false;
    // The shape that edit, slide and range modes work on (the polygon kind
    // holds its drawn polygon here).
    Shape* shape = nullptr;

    // Range mode: the point being picked, the start until it is fixed, then
    // the end.
    Vector4& PickedRangePoint() { return rangeStartPicked ? rangeEnd : rangeStart; }
};

struct LineGizmoStatus : GizmoStatus {
    LineShape* line = nullptr;
    Vector3 points[2];
    Vector3 normal;
    Vector3 direction;
    Vector3 midpoint;
    float length = 0.0f;
    int pointCount = 0;
};

struct BoxGizmoStatus : GizmoStatus {
    Shape* value = nullptr;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float extra = 0.0f;
    Vector3 centre;
};

struct CircleGizmoStatus : GizmoStatus {
    CircleShape* circle = nullptr;
    Vector3 centre;
    float radius = 0.0f;
    bool started = false;
    Vector3 firstPoint;
};

// Where a picked range point lies on a curve.
struct CurveRangePoint {
    float parameter = 0.0f;
    int segment = 0;
    // Unit tangent of the curve there.
    Vector3 tangent;
};

struct BezierGizmoStatus : GizmoStatus {
    CurveShape* curve = nullptr;
    std::vector<Vector3> controlPoints;
    std::vector<BezierSegment> segments;
    CurveRangePoint rangeStartOnCurve;
    CurveRangePoint rangeEndOnCurve;
    bool grabbed = false;
    int grabbedIndex = 0;
    float pickRadius = 0.0f;

    // The curve side of the range point being picked.
    CurveRangePoint& PickedOnCurve() { return rangeStartPicked ? rangeEndOnCurve : rangeStartOnCurve; }
};

struct PolygonGizmoStatus : GizmoStatus {
    PolygonShape drawnPolygon;
    PolygonShape* outline = nullptr;
    Vector3 edgeNormal;
    Vector3 outlinePoint;
    Vector3 rangeEndPoint;
    Vector3 objectOffset;
    Vector3* foundVertex = nullptr;
    bool rangeDirection = false;
    Vector3 startMarkerEnd;
    bool vertexGrabbed = false;
};

// The editor's interactive shape tool: draws a new shape from clicks, edits
// the points of a shape, slides an object along one or picks two points on
// one. A tool's shape command of the gizmo's kind steps it every frame.
class Gizmo {
public:
    Gizmo(GameEngine& engine, const Vector4* cursor, const uint32_t* input);
    virtual ~Gizmo() = default;
    Gizmo(const Gizmo&) = delete;
    Gizmo& operator=(const Gizmo&) = delete;

    virtual void Start(int32_t mode);
    virtual GizmoStatus* Update();
    virtual void Stop();
    virtual GizmoStatus* DrawNewShape();
    virtual GizmoStatus* SlideObject();
    virtual GizmoStatus* PickRange();
    virtual GizmoStatus* EditShape();
    virtual void SetShape(Shape* shape) = 0;
    virtual void Draw() = 0;
    virtual int32_t GetType() const = 0;
    virtual GizmoStatus* GetStatus() = 0;
    // False for a mode the kind has no step for: it would never finish.
    virtual bool HasStep(int32_t) const { return true; }

    // The wheel turns the snap direction by 15 degrees a notch.
    void TurnSnapAngle();
    // The cursor projected onto the line through p along the snap direction.
    Vector4 SnapPoint(const Vector3& p) const;

    bool IsActive() const { return m_active; }
    int32_t Mode() const { return m_mode; }
    Object* AttachedObject() const { return m_attached.Get(); }
    void SetAttachedObject(Object* object);

    Vector4 m_grabOffset;
    Vector4 m_color{0.0f, 0.0f, 1.0f, 1.0f};
    float m_snapAngle = 0.0f;
    bool m_snapping = false;

protected:
    bool Held(uint32_t bits) const { return (*m_input & bits) == bits; }
    // The range clicks of a kind that only moves its range points: a left
    // release picks the start, then ends the range; a right release closes
    // the range, or takes the picked start back.
    GizmoStatus* RangeClicks(GizmoStatus& s);
    void Broadcast(Message& message) const;
    // One press per button press: the first frame a button is seen held
    // while the latch is clear. Answers 1 for the left, 2 for the right.
    int TakePress();
    // Snapping follows Shift from the next step; the wheel turns it.
    void FollowShift(GizmoStatus& status);
    void QueueLine(const Vector3& from, const Vector3& to, const Vector4& colour, float width) const;
    void QueueCircle(const Vector3& centre, float radius, const Vector4& colour, float width) const;

    GameEngine& m_engine;
    const Vector4* m_cursor;
    const uint32_t* m_input;
    int32_t m_mode = GizmoMode::Draw;
    GizmoStatus m_baseStatus;
    ObjectPtr<Object> m_attached;
    bool m_buttonLatch = false;
    bool m_active = false;
};

// The kinds that work on one shape of their own (the line, the circle and
// the Bezier curve): their status record, which every step returns and Stop
// clears whole.
template <class Status, int32_t Kind>
class ShapeGizmo : public Gizmo {
public:
    using Gizmo::Gizmo;
    void Stop() override {
        Gizmo::Stop();
        m_status = Status();
    }
    int32_t GetType() const override { return Kind; }
    GizmoStatus* GetStatus() override { return &m_status; }

    Status m_status;
};

class LineGizmo : public ShapeGizmo<LineGizmoStatus, GizmoType::Line> {
public:
    using ShapeGizmo::ShapeGizmo;
    GizmoStatus* DrawNewShape() override;
    GizmoStatus* SlideObject() override;
    GizmoStatus* PickRange() override;
    GizmoStatus* EditShape() override;
    void SetShape(Shape* shape) override;
    void Draw() override;
    void ComputeLine();
};

class BoxGizmo : public Gizmo {
public:
    using Gizmo::Gizmo;
    void Stop() override;
    GizmoStatus* DrawNewShape() override;
    GizmoStatus* SlideObject() override { return &m_status; }
    GizmoStatus* EditShape() override { return &m_status; }
    void SetShape(Shape* shape) override { m_status.value = shape; }
    void Draw() override;
    int32_t GetType() const override { return GizmoType::Box; }
    bool HasStep(int32_t mode) const override { return mode == GizmoMode::Draw; }
    GizmoStatus* GetStatus() override { return &m_status; }

    BoxGizmoStatus m_status;
    Vector3 m_anchor;
    bool m_started = false;
};

class CircleGizmo : public ShapeGizmo<CircleGizmoStatus, GizmoType::Circle> {
public:
    using ShapeGizmo::ShapeGizmo;
    GizmoStatus* DrawNewShape() override;
    GizmoStatus* SlideObject() override;
    GizmoStatus* PickRange() override;
    GizmoStatus* EditShape() override;
    void SetShape(Shape* shape) override;
    void Draw() override;

private:
    // The point of the status circle nearest the cursor; false with the
    // cursor on the centre, where every point is as near.
    bool NearestOnCircle(Vector4& point) const;
};

class BezierGizmo : public ShapeGizmo<BezierGizmoStatus, GizmoType::Curve> {
public:
    using ShapeGizmo::ShapeGizmo;
    GizmoStatus* DrawNewShape() override;
    GizmoStatus* SlideObject() override;
    GizmoStatus* PickRange() override;
    GizmoStatus* EditShape() override;
    void SetShape(Shape* shape) override;
    void Draw() override;

    void AddControlPoint(const Vector3& point, bool noSmoothing);
    // Where the next handle goes after a joint: the cursor on the tangent
    // line through the last point. False when the last two points coincide.
    bool SmoothPoint(const Vector3& point, Vector3& smooth) const;
};

class PolygonGizmo : public Gizmo {
public:
    using Gizmo::Gizmo;
    void Start(int32_t mode) override;
    void Stop() override;
    GizmoStatus* DrawNewShape() override;
    GizmoStatus* SlideObject() override;
    GizmoStatus* PickRange() override;
    GizmoStatus* EditShape() override;
    void SetShape(Shape* shape) override;
    void Draw() override;
    int32_t GetType() const override { return GizmoType::Polygon; }
    GizmoStatus* GetStatus() override { return &m_status; }

    PolygonGizmoStatus m_status;

private:
    void SlideStep();
    void SendCursorDepth(float z) const;
    bool m_rangeEndSet = false;
};
