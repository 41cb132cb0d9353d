/*
 * Keeps a polygon as the collection's path and tiles stretches of its outline with cloned pieces.
 * BuildShapes creates the path, which then takes vertices and is closed; before that GetPolygon
 * returns null and the vertex and edge calls have no effect. Closing copies the polygon's position
 * and half size into the collection. LayOutMembersInRange walks the edges from a start point,
 * turns each clone to the edge normal and hands it to PlaceOnOutline.
 */
#include "objects/PolygonCollection.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Console.h"
#include "engine/Matrix4.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "physics/PolygonShape.h"

namespace {

constexpr float kRadiansToDegrees = 57.2957763671875f;

}  // namespace

PolygonCollection::PolygonCollection(GameEngine& engine) : ShapeCollection(engine) {
    m_type = ObjectType::PolygonCollection;
    m_name = "PolygonCollection";
    m_moverKind = 0;
    SetFlag(ObjectFlags::Solid | ObjectFlags::Sensor, false);
    m_path = nullptr;
    m_travelType = 0;
}

PolygonShape* PolygonCollection::GetPolygon() const {
    return m_path != nullptr && m_path->GetType() == ShapeKind::Polygon ? static_cast<PolygonShape*>(m_path) : nullptr;
}

// Goes straight to RigidBody::Rotate, past ShapeCollection::Rotate and the Interactable::Rotate it
// calls. The angle is zeroed last, so whatever the base call left there is dropped.
void PolygonCollection::Rotate(float degrees) {
    RigidBody::Rotate(degrees);
    m_angle = 0.0f;
}

void PolygonCollection::SetDirection(float x, float y, float z, float w) {
    Object::SetDirection(x, y, z, w);
    m_angle = 0.0f;
}

void PolygonCollection::BuildShapes() { BuildPath(ShapeKind::Polygon); }

void PolygonCollection::LayOutMembers(Object*, float) {}

void PolygonCollection::AddVertex(float x, float y, float z) {
    if (PolygonShape* polygon = GetPolygon()) polygon->AddPoint(Vector3(x, y, z));
}

int PolygonCollection::SplitEdge(const LineShape& edge) {
    PolygonShape* polygon = GetPolygon();
    return polygon != nullptr ? polygon->SplitEdge(edge) : -1;
}

void PolygonCollection::ClosePolygon(bool fix) {
    PolygonShape* polygon = GetPolygon();
    if (polygon == nullptr) return;
    polygon->Close(fix);
    // Runs after Close, so the collection takes the position of the finished outline. The scale
    // holds half extents: a polygon 200 wide and 100 high gives 100 and 50.
    FollowPath();
    m_scale.x = polygon->GetWidth() / 2.0f;
    m_scale.y = polygon->GetHeight() / 2.0f;
}

void PolygonCollection::ClearPolygon() {
    if (PolygonShape* polygon = GetPolygon()) polygon->Clear();
}

void PolygonCollection::PlaceOnOutline(const LineShape& edge, float x, float y, float z, Object* object) {
    if (object == nullptr) return;
    const float h = object->GetHeight() / 2.0f;
    const Vector3& n = edge.m_normal;
    // With a height of 40 and a normal of (0, 1, 0), an object placed at y 50 lands at y 70. The
    // up vector is not set here, so a caller must turn it first for the angle to fit the edge.
    object->SetPosition(x + h * n.x, y + h * n.y, z + h * n.z, 0.0f);
    object->UpdateAngleFromUp();
}

void PolygonCollection::LayOutMembersInRange(PolygonLayoutRequest& request) {
    // The templates are ours whatever happens below.
    auto killTemplates = [&request]() {
        for (Object* piece : request.templates) {
            if (piece != nullptr) piece->Kill();
        }
        request.templates.clear();
        request.templates.shrink_to_fit();
    };
    PolygonShape* polygon = GetPolygon();
    // Null templates go before the empty test, because the random pick takes a remainder by the
    // list's size and calls Clone on the result.
    std::erase(request.templates, nullptr);
    if (polygon == nullptr || polygon->m_edges.empty() || request.templates.empty()) {
        killTemplates();
        return;
    }
    const bool forward = request.forward != 0;
    const float length = polygon->PerimeterDistance(request.start, request.end, forward);
    const int sign = forward ? 1 : -1;
    Vector3 c = request.start;
    polygon->SignedDistance(c);
    LineShape* nearest = polygon->GetNearestEdge();
    int edgeIndex = nearest != nullptr ? polygon->EdgeIndex(*nearest) : 0;
    if (edgeIndex < 0) edgeIndex = 0;
    const int edgeCount = static_cast<int>(polygon->m_edges.size());
    std::minstd_rand random(m_layoutSeed.value_or(SDL_GetTicks()));

    float placed = 0.0f;
    // Tests the distance covered before a piece goes down, so the last one may pass the end: for a
    // length of 100 and steps of 30, pieces start at 0, 30, 60 and 90. A length of 0 still gets
    // one piece, a negative one none.
    while (length >= 0.0f && length >= placed) {
        Object* piece = request.templates[random() % request.templates.size()]->Clone();
        if (piece == nullptr) break;
        auto* model = dynamic_cast<Model*>(piece);
        const float offset = model == nullptr ? 0.0f : (forward ? model->m_rightOffset : model->m_leftOffset);
        const float step = piece->GetWidth() + offset;
        // A piece that covers no outline would be placed for ever.
        if (!(step > 0.0f) || !(placed + step > placed)) {
            ConsoleLine("PolygonCollection",
                        "A polygon collection stopped its layout: a piece of width %g and offset %g does not advance",
                        static_cast<double>(piece->GetWidth()), static_cast<double>(offset));
            piece->Kill();
            break;
        }
        const LineShape* edge = &polygon->m_edges[edgeIndex];
        const Vector3 target = forward ? edge->m_end : edge->m_begin;
        const float d = c.DistanceTo(target);
        const bool crossing = d < step;
        AddChild(piece);
        placed += step;
        const Vector3 p0 = c;

        const Vector3 up = piece->m_up.Xyz();
        const Vector3& normal = edge->m_normal;
        // acos gives 0 to 180 without a side, so the cross product's sign picks the turn: up (0,
        // 1) and normal (1, 0) give 90, then -90. The clamp stops a dot product rounded past 1
        // from producing NaN.
        float degrees = std::acos(std::clamp(up.Dot(normal), -1.0f, 1.0f)) * kRadiansToDegrees;
        if (normal.y * up.x - normal.x * up.y < 0.0f) degrees = -degrees;
        piece->m_up = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), degrees) * piece->m_up;

        // The walk runs against the edge direction forward, along it back.
        const Vector3 walk = edge->m_direction * static_cast<float>(-sign);
        if (crossing) {
            // With 10 left on the edge and a step of 30, the walk goes 10 to the corner and 20
            // along the next edge. The double remainder wraps the index both ways: with 4 edges,
            // -1 becomes 3 and 4 becomes 0.
            c += walk * d;
            edgeIndex = ((edgeIndex + sign) % edgeCount + edgeCount) % edgeCount;
            edge = &polygon->m_edges[edgeIndex];
            c += edge->m_direction * static_cast<float>(-sign) * (step - d);
        } else {
            c += walk * step;
        }
        PlaceOnOutline(*edge, (p0.x + c.x) / 2.0f, (p0.y + c.y) / 2.0f, piece->m_position.z, piece);
    }
    killTemplates();
}
