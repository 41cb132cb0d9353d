/*
 * Builds solid ground from a closed polygon and answers questions about its outline: which stretch
 * lies between two points, which part is under the mouse, and how members sit on it. Closing the
 * polygon also widens the current level's bounds. Walks and zone lookups start from the nearest
 * edge to a point and then step from edge to edge by index. Blend zones are held as world points,
 * so moving or turning the land has to carry them along.
 */
#include "world/Land.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Matrix4.h"
#include "logic/LevelState.h"
#include "logic/LogicItem.h"
#include "physics/Collision.h"
#include "physics/PolygonShape.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/Graphics.h"
#include "world/Edge.h"

namespace {

constexpr float kPathWidth = 5.0f;
constexpr float kOutlineWidth = 2.0f;
constexpr float kPickMargin = 1.0f;

// The index of the edge nearest the point, or -1 when none lies near it.
int NearestEdgeIndex(PolygonShape& polygon, const Vector3& point) {
    polygon.SignedDistance(point);
    const LineShape* edge = polygon.GetNearestEdge();
    return edge != nullptr ? polygon.EdgeIndex(*edge) : -1;
}

}  // namespace

void Land::Init() {
    ComputeBoundingRadius();
    QueryPlayer();
    SetStatic(true);
    RemoveGravity();
    // Off and on again: the land ends up appended anew to the collision list.
    SetNoCollide(true);
    SetNoCollide(false);
    // The items are looked at once, here: a mover added after Init does not unfreeze the land by
    // itself.
    bool moving = false;
    for (LogicItem* item : GetItems()) {
        if (LogicItemType::IsMover(item->GetType())) moving = true;
    }
    SetFrozen(!moving);
}

void Land::ClosePolygon(bool fix) {
    // The base closes the outline first, because the bounds are grown from the position and half
    // extents of the closed shape.
    RigidPolygon::ClosePolygon(fix);
    ExtendLevelBounds();
}

void Land::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* land = dynamic_cast<Land*>(clone);
    PolygonShape* polygon = GetPolygon();
    if (land == nullptr || polygon == nullptr || polygon->m_points.empty()) return;
    if (GeometryRenderable* geometry = land->GetGeometryRenderable()) geometry->BuildFromPolygon(polygon->m_points);
}

void Land::SetDisabled(bool disabled) {
    Interactable::SetDisabled(disabled);
    // Set again after the base call, so that whatever it does to the static state does not last.
    SetStatic(true);
}

void Land::Translate(float dx, float dy, float dz) {
    RigidPolygon::Translate(dx, dy, dz);
    const Vector3 d(dx, dy, dz);
    for (LandBlendZone& zone : m_blendZones) {
        zone.begin += d;
        zone.end += d;
    }
}

void Land::Rotate(float degrees) {
    RigidPolygon::Rotate(degrees);
    const Matrix4 turn = Matrix4::TurnAboutZ(degrees);
    // Read after the base has turned the outline, so the zones turn about the position the land
    // ends up with.
    const Vector3 centre = m_position.Xyz();
    for (LandBlendZone& zone : m_blendZones) {
        zone.begin = turn.RotateVector(zone.begin - centre) + centre;
        zone.end = turn.RotateVector(zone.end - centre) + centre;
    }
}

// A depth of 300 gives a half depth of 150; a depth of 60 would give 30 and is raised to 50.
void Land::SetDepth(float depth) { m_scale.z = std::max(depth / 2.0f, kSmallestHalfDepth); }

void Land::ChangeDepth(float delta) {
    // With a delta of 40, a half depth of 100 becomes 120 and the land moves 40 along z. Above the
    // floor this leaves the back face, one full depth behind the outline, where it was.
    m_scale.z = std::max(m_scale.z + delta / 2.0f, kSmallestHalfDepth);
    Translate(0.0f, 0.0f, delta);
}

void Land::RemoveBlendZone(int index) {
    if (index < 0 || index >= static_cast<int>(m_blendZones.size())) return;
    m_blendZones.erase(m_blendZones.begin() + index);
}

void Land::ExtendLevelBounds() {
    auto current = MakeMessage<MsgGetCurrentLevel>();
    Broadcast(current);
    LevelState* level = current.level;
    // Without a current level to answer the message there are no bounds to grow.
    if (level == nullptr) return;
    // The half extents of the closed outline.
    const float hx = m_scale.x;
    const float hy = m_scale.y;
    const float x = m_position.x;
    const float y = m_position.y;
    Vector4& centre = level->m_centre;
    // A centre of exactly zero stands for bounds not set yet, so this land's box becomes the
    // level's.
    if (centre.x == 0.0f && centre.y == 0.0f && centre.z == 0.0f) {
        centre = m_position;
        level->m_width = 2.0f * hx;
        level->m_height = 2.0f * hy;
        return;
    }
    // Each side grows by its overhang and moves the centre by half of it.
    float& w = level->m_width;
    float& h = level->m_height;
    // Growing one side leaves the opposite one in place. With centre 100 and width 200 the right
    // side is at 200; a land reaching 300 overhangs by 100, so the width becomes 300 and the
    // centre 150, and the left side stays at 0. The later tests read the updated values, so a land
    // may stick out on several sides.
    if (centre.x + w / 2.0f < x + hx) {
        const float d = std::fabs((x + hx) - (centre.x + w / 2.0f));
        w += d;
        centre = Vector4(centre.x + d / 2.0f, centre.y, centre.z, 0.0f);
    }
    if (x - hx < centre.x - w / 2.0f) {
        const float d = std::fabs((x - hx) - (centre.x - w / 2.0f));
        w += d;
        centre = Vector4(centre.x - d / 2.0f, centre.y, centre.z, 0.0f);
    }
    if (y + hy > centre.y + h / 2.0f) {
        const float d = std::fabs((y + hy) - (centre.y + h / 2.0f));
        h += d;
        centre = Vector4(centre.x, centre.y + d / 2.0f, centre.z, 0.0f);
    }
    if (y - hy < centre.y - h / 2.0f) {
        const float d = std::fabs((y - hy) - (centre.y - h / 2.0f));
        h += d;
        centre = Vector4(centre.x, centre.y - d / 2.0f, centre.z, 0.0f);
    }
}

void Land::PlaceOnOutline(const LineShape& edge, float x, float y, float z, Object* object) {
    if (object != nullptr && object->GetType() == ObjectType::DeathTrigger) {
        object->SetPosition(x, y, z, 0.0f);
        object->UpdateAngleFromUp();
        // Spikes along an outline never all point one way.
        const float sign = std::rand() % 2 == 1 ? 1.0f : -1.0f;
        const float degrees = sign * static_cast<float>(std::rand() % 75);
        object->Transform(Matrix4::AxisAngle(object->m_up.Xyz(), degrees));
        return;
    }
    // A null object takes this way too; the type test is also what makes the static cast below
    // valid.
    if (object == nullptr || object->GetType() != ObjectType::Edge) {
        PolygonCollection::PlaceOnOutline(edge, x, y, z, object);
        return;
    }
    auto* piece = static_cast<Edge*>(object);
    // The incline scales linearly, 45 becoming a slope of 1. An incline of 30 gives a limit of
    // 0.667: a slope of -0.8 takes the right mesh, 0.8 the left, and 0.5, or the limit itself, the
    // middle.
    const float incline = piece->m_incline / 45.0f;
    if (edge.m_slope < -incline) {
        piece->UseRightMesh();
    } else if (edge.m_slope > incline) {
        piece->UseLeftMesh();
    } else {
        piece->UseMiddleMesh();
    }
    piece->SetPosition(x, y, edge.m_midpoint.z, 0.0f);
    piece->UpdateAngleFromUp();
}

std::vector<OutlineLine> Land::SurfacePath(const Vector3& start, const Vector3& end, bool clockwise, bool back) {
    std::vector<OutlineLine> lines;
    PolygonShape* polygon = GetPolygon();
    if (polygon == nullptr || polygon->m_edges.empty()) return lines;
    const float h = polygon->PerimeterDistance(start, end, clockwise);
    // Written as a negation so that a distance that is not a number ends here as well as a
    // negative one.
    if (!(h >= 0.0f)) return lines;
    int n = NearestEdgeIndex(*polygon, start);
    const int last = NearestEdgeIndex(*polygon, end);
    if (n < 0 || last < 0) return lines;
    const int count = static_cast<int>(polygon->m_edges.size());
    const int step = clockwise ? 1 : -1;
    // The edges' m_direction points from m_end to m_begin, so a clockwise walk, which heads for
    // m_end, goes against it.
    const float sign = clockwise ? -1.0f : 1.0f;
    const Vector3 shift(0.0f, 0.0f, back ? -GetDepth() : 0.0f);
    // An end behind the start on the same edge is reached by going round.
    const LineShape& first = polygon->m_edges[n];
    bool goRound = n == last && (end - start).Dot(first.m_direction * sign) < 0.0f;
    Vector3 current = start;
    float walked = 0.0f;
    // Each edge once, and the first edge again when the walk goes round.
    for (int visited = 0; visited <= count; ++visited) {
        const LineShape& edge = polygon->m_edges[n];
        const bool onLast = n == last && !goRound;
        const Vector3 target = clockwise ? edge.m_end : edge.m_begin;
        // Edges on the way are walked to their far corner, the last one just to the end point.
        const float length = onLast ? (end - current).Length() : (target - current).Length();
        const Vector3 next = current + edge.m_direction * (length * sign);
        lines.push_back({current + shift, next + shift});
        if (onLast) break;
        // Cleared after the first edge, so that coming back to it counts as arriving.
        goRound = false;
        // Adding count keeps the index from going negative: with 5 edges, stepping back from 0
        // gives (0 - 1 + 5) % 5 = 4.
        n = (n + step + count) % count;
        walked += length;
        // A second stop beside the loop's limit: the walk ends once the finished edges are longer
        // than the distance from start to end.
        if (walked > h) break;
        current = next;
    }
    return lines;
}

void Land::DrawSurfacePath(Graphics& graphics, const Vector3& start, const Vector3& end, bool clockwise, bool back) {
    const Vector4& c = m_pathColor;
    for (const OutlineLine& line : SurfacePath(start, end, clockwise, back)) {
        graphics.DrawLine(line.from.x, line.from.y, line.from.z, line.to.x, line.to.y, line.to.z, kPathWidth, c.x,
                          c.y, c.z, c.w);
    }
}

std::vector<OutlineLine> Land::OutlineLines() const {
    std::vector<OutlineLine> lines;
    const PolygonShape* polygon = GetPolygon();
    if (polygon == nullptr) return lines;
    const std::vector<Vector3>& points = polygon->m_points;
    for (std::size_t i = 0; i < points.size(); ++i) lines.push_back({points[i], points[(i + 1) % points.size()]});
    return lines;
}

void Land::DrawOutline(Graphics& graphics) {
    for (const OutlineLine& line : OutlineLines()) {
        graphics.DrawLine(line.from.x, line.from.y, line.from.z, line.to.x, line.to.y, line.to.z, kOutlineWidth,
                          1.0f, 0.0f, 0.0f, 1.0f);
    }
}

// Takes the side after a-b as the inward direction of a-b, which works for either winding and is
// exact for rectangles. With corners (0,0), (10,0), (10,4), (0,4), the point (12,2) fails on the
// second side: inward is (-10,0) and the offset from its midpoint is (2,0), a negative product.
bool Land::InsideQuad(const Vector3 corners[4], const Vector3& p) {
    for (int k = 0; k < 4; ++k) {
        const Vector3& a = corners[k];
        const Vector3& b = corners[(k + 1) % 4];
        const Vector3& c = corners[(k + 2) % 4];
        const Vector3 midpoint = (a + b) * 0.5f;
        // A point on a side's midpoint has no direction from it and counts
        // as inside that side.
        if ((c - b).Normalized().Dot((p - midpoint).Normalized()) < 0.0f) return false;
    }
    return true;
}

bool Land::StripUnderMouse(int edge, const Vector3& from, const Vector3& to) {
    PolygonShape* polygon = GetPolygon();
    if (polygon == nullptr || edge < 0 || edge >= static_cast<int>(polygon->m_edges.size())) return false;
    const Vector3 depth(0.0f, 0.0f, -GetDepth());
    // A piece or a land without extent has no strip to hit.
    if (from == to || !(GetDepth() > 0.0f)) return false;
    const Vector3& normal = polygon->m_edges[edge].m_normal;
    Vector3 hit;
    float t = 0.0f;
    if (!PickOnPlane(hit, t, from.x, from.y, from.z, normal.x, normal.y, normal.z)) return false;
    // The order goes along the front and returns along the back; swapping the last two corners
    // would cross the sides and break the inside test.
    const Vector3 corners[4] = {from, to, to + depth, from + depth};
    return InsideQuad(corners, hit);
}

std::vector<Land::ZonePiece> Land::ZonePieces(const LandBlendZone& zone) {
    std::vector<ZonePiece> pieces;
    PolygonShape* polygon = GetPolygon();
    if (polygon == nullptr || polygon->m_edges.empty()) return pieces;
    const int first = NearestEdgeIndex(*polygon, zone.begin);
    const int last = NearestEdgeIndex(*polygon, zone.end);
    if (first < 0 || last < 0) return pieces;
    const bool cw = zone.clockWise;
    // Two ends on one edge give the single stretch between them; unlike SurfacePath, this does not
    // go round the outline.
    if (first == last) {
        pieces.push_back(cw ? ZonePiece{first, zone.begin, zone.end} : ZonePiece{first, zone.end, zone.begin});
        return pieces;
    }
    const auto& edges = polygon->m_edges;
    // The first and last pieces are cut at the zone's ends, those between cover whole edges. A
    // clockwise zone from edge 2 to edge 5, with 3 and 4 between, gives 2 from the zone's begin to
    // its m_end, 3, 4, and 5 from its m_begin to the zone's end.
    pieces.push_back({first, zone.begin, cw ? edges[first].m_end : edges[first].m_begin});
    const int count = static_cast<int>(edges.size());
    int n = polygon->EdgeIndex(polygon->AdjacentEdge(edges[first], cw));
    // The count bounds the walk should the last edge never turn up, and a negative index ends it
    // when a neighbour is not found.
    for (int visited = 0; n != last && n >= 0 && visited < count; ++visited) {
        const LineShape& edge = edges[n];
        pieces.push_back(cw ? ZonePiece{n, edge.m_begin, edge.m_end} : ZonePiece{n, edge.m_end, edge.m_begin});
        n = polygon->EdgeIndex(polygon->AdjacentEdge(edge, cw));
    }
    pieces.push_back({last, cw ? edges[last].m_begin : edges[last].m_end, zone.end});
    return pieces;
}

int Land::PickBlendZone() {
    PolygonShape* polygon = GetPolygon();
    if (polygon == nullptr) return -1;
    Vector3 hit;
    float t = 0.0f;
    if (!PickOnPlane(hit, t, m_position.x, m_position.y, m_position.z, 0.0f, 0.0f, -1.0f)) return -1;
    // Zero or less means on or inside the outline, where the front face covers the strips.
    if (polygon->SignedDistance(hit) <= 0.0f) return -1;
    for (std::size_t i = 0; i < m_blendZones.size(); ++i) {
        for (const ZonePiece& piece : ZonePieces(m_blendZones[i])) {
            // Where zones overlap, the one earliest in the list wins.
            if (StripUnderMouse(piece.edge, piece.from, piece.to)) return static_cast<int>(i);
        }
    }
    return -1;
}

Object* Land::RayPick(float& t) {
    if (!HasFlag(ObjectFlags::Pickable)) return nullptr;
    Vector3 hit;
    // The caller's t comes from this front plane, also when a side strip is what gets hit; the
    // strip test keeps its own t to itself.
    if (!PickOnPlane(hit, t, m_position.x, m_position.y, m_position.z, 0.0f, 0.0f, -1.0f)) return nullptr;
    PolygonShape* polygon = GetPolygon();
    if (polygon != nullptr && !polygon->m_edges.empty() && polygon->SignedDistance(hit) > 0.0f) {
        for (std::size_t i = 0; i < polygon->m_edges.size(); ++i) {
            const LineShape& edge = polygon->m_edges[i];
            if (StripUnderMouse(static_cast<int>(i), edge.m_begin, edge.m_end)) return this;
        }
        // Beside the outline the strips alone decide. The box test below serves hits within the
        // outline and lands without edges.
        return nullptr;
    }
    if (!PointInOrientedBox(Vector4(hit, 0.0f), kPickMargin, m_position, GetWidth() / 2.0f, GetHeight() / 2.0f,
                            m_angle)) {
        return nullptr;
    }
    return this;
}
