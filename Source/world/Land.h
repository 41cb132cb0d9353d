#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "objects/ObjectType.h"
#include "world/RigidPolygon.h"

// A blend zone of a land outline in world positions.
struct LandBlendZone {
    Vector3 begin;
    Vector3 end;
    bool clockWise = false;
};

class Graphics;

// One straight stretch of a drawn outline.
struct OutlineLine {
    Vector3 from;
    Vector3 to;
};

// Terrain: a polygon outline drawn as textured geometry.
class Land : public RigidPolygon {
public:
    // The least half depth a land keeps.
    static constexpr float kSmallestHalfDepth = 50.0f;

    explicit Land(GameEngine& engine) : RigidPolygon(engine) {
        m_type = ObjectType::Land;
        m_name = "Land";
        SetFlag(ObjectFlags::Visible | ObjectFlags::Solid | ObjectFlags::Frozen, true);
    }

    // Static, solid ground: collidable, without gravity, and frozen unless a
    // mover carries it.
    void Init() override;
    // The outline geometry of the clone is built from this land's points;
    // the blend zones are not copied.
    void CopyTo(Object* clone) override;
    // A disabled land (one being drawn) stays static.
    void SetDisabled(bool disabled) override;
    // The terrain follows, and so do the blend zones' world points.
    void Translate(float dx, float dy, float dz) override;
    // The zones turn about the land's position with the outline.
    void Rotate(float degrees) override;
    // Half depth = depth / 2, at least the floor.
    void SetDepth(float depth) override;
    // The editor's depth change: the half depth grows by half of delta (at
    // least the floor) and the land moves by delta along z.
    void ChangeDepth(float delta);
    // Erases one zone; the others keep their order. An index out of range
    // erases nothing.
    void RemoveBlendZone(int index);

    // Closes the outline, builds the terrain the land is drawn with from it,
    // and grows the current level's bounds to take the land in.
    void ClosePolygon(bool fix) override;
    // The first land of a level sets the bounds; later ones only grow them.
    void ExtendLevelBounds();

    // An edge piece shows its middle art where the edge under it is no
    // steeper than its incline, else the end piece on the low side; it sits
    // at the outline's z. A death trigger sits on the outline point, turned
    // about its up vector by up to 74 degrees either way at random. Other
    // members stand on the edge as in any polygon.
    void PlaceOnOutline(const LineShape& edge, float x, float y, float z, Object* object) override;

    // The outline from start to end, toward each edge's second point when
    // clockwise and toward its first otherwise, one line per edge crossed;
    // with back, on the land's back face. A walk never goes round more than
    // once, and draws nothing when a point has no edge near it.
    std::vector<OutlineLine> SurfacePath(const Vector3& start, const Vector3& end, bool clockwise, bool back);
    // The same walk drawn in the path colour, 5 wide.
    void DrawSurfacePath(Graphics& graphics, const Vector3& start, const Vector3& end, bool clockwise, bool back);
    // Every edge of the outline, the last back to the first point.
    std::vector<OutlineLine> OutlineLines() const;
    // The collision outline in red, 2 wide.
    void DrawOutline(Graphics& graphics);

    // The blend zone whose side strip lies under the mouse, or -1. A point
    // over the land's front face never picks a zone.
    int PickBlendZone();
    // Over the front face: the land's turned box; beside it: the side strip
    // of any edge.
    Object* RayPick(float& t) override;

    // The stretches of the outline a zone covers, each within one edge.
    struct ZonePiece {
        int edge;
        Vector3 from;
        Vector3 to;
    };
    std::vector<ZonePiece> ZonePieces(const LandBlendZone& zone);
    // True when the mouse ray meets the strip that runs from the piece back
    // through the land's depth, in the plane of the edge holding it.
    bool StripUnderMouse(int edge, const Vector3& from, const Vector3& to);
    // Whether p, a point in the plane of the quadrilateral, lies inside it;
    // the corners run round its sides in order.
    static bool InsideQuad(const Vector3 corners[4], const Vector3& p);

    std::vector<LandBlendZone> m_blendZones{};
    // The colour the surface path is drawn in; tools set it for one drawing.
    Vector4 m_pathColor = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
};
