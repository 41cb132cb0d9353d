/*
 * Checks what a Land works out along its closed outline: the lines of a walk between two points,
 * the stretches a blend zone covers, which zone or land a mouse ray hits, and which art an edge
 * piece gets. The fixture builds a land from a list of points and stands in for the rest of the
 * engine through the Spy's handler, which answers the pick ray from m_eye and m_ray and art
 * requests from m_art. A test therefore sets the aim or fills m_art first and calls the land
 * afterwards. Most expectations sit in tables of cases whose coordinates can be followed by hand
 * on the 1000 unit square.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "physics/PolygonShape.h"
#include "rendering/ArtEntry.h"
#include "rendering/MeshRenderable.h"
#include "world/Edge.h"
#include "world/Land.h"

namespace {

// Coordinates here reach 1000, where neighbouring floats lie about 0.00006 apart, so this leaves
// room for some rounding while a point a whole unit off still fails.
constexpr float kTolerance = 1e-3f;

// The tolerance holds for each axis by itself, and a NaN in a coordinate makes the comparison
// false, so a broken point never passes as near.
bool Near(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance && std::fabs(a.z - b.z) < kTolerance;
}

// Writes the lines out in walking order for a failure message, since a wrong count alone would not
// tell where the walk went astray.
std::string Show(const std::vector<OutlineLine>& lines) {
    std::string text;
    for (const OutlineLine& l : lines) {
        text += "(" + std::to_string(l.from.x) + "," + std::to_string(l.from.y) + "," + std::to_string(l.from.z) +
                ")->(" + std::to_string(l.to.x) + "," + std::to_string(l.to.y) + "," + std::to_string(l.to.z) + ") ";
    }
    return text;
}

// A square land 1000 on a side, its front face at z = 0 and 100 deep; its
// points run clockwise from the top left, so edge 0 is the top, edge 1 the
// right side, edge 2 the bottom and edge 3 the left side going up.
class LandOutlineTest : public ObjectFixture {
protected:
    // Points go in after BuildShapes and before ClosePolygon, which adds the edge from the last
    // point back to the first. The null check uses EXPECT and a plain return because ASSERT cannot
    // be used in a function that returns a value; callers assert on the result themselves.
    Land* NewLand(const std::vector<Vector3>& points) {
        Land* land = CreateAs<Land>(ObjectType::Land);
        EXPECT_NE(land, nullptr);
        if (land == nullptr) return nullptr;
        land->BuildShapes();
        for (const Vector3& p : points) land->AddVertex(p.x, p.y, p.z);
        land->ClosePolygon(false);
        land->SetDepth(100.0f);
        return land;
    }
    Land* NewSquare() {
        return NewLand({Vector3(0.0f, 0.0f, 0.0f), Vector3(1000.0f, 0.0f, 0.0f), Vector3(1000.0f, -1000.0f, 0.0f),
                        Vector3(0.0f, -1000.0f, 0.0f)});
    }

    // The mouse ray runs from the eye toward the point.
    void Aim(const Vector3& eye, const Vector3& at) {
        m_eye = eye;
        // The ray is a direction of length one, so the eye and the point must differ.
        m_ray = (at - eye).Normalized();
    }

    void SetUp() override {
        ObjectFixture::SetUp();
        // The handler captures the fixture itself, so it reads the eye, the ray and the art as
        // they stand when a message arrives, and Aim can be called again between picks.
        Spy().m_handler = [this](Message& message) {
            if (AnswerPickRay(message, m_eye, m_ray)) return;
            if (message.id == MsgGetArt) {
                auto& m = As<MsgGetArt>(message);
                // A null name is looked up as an empty string, because building a std::string from
                // a null pointer is undefined.
                auto found = m_art.find(m.name != nullptr ? m.name : "");
                // The pointer leads into the map's own node, which stays put when further art is
                // added. For an unknown name the entry is left as the sender set it.
                if (found != m_art.end()) m.entry = &found->second;
            }
        };
    }
    void TearDown() override {
        // The handler goes first, so that a message sent during the base's teardown no longer
        // reaches a lambda that uses this fixture.
        Spy().m_handler = nullptr;
        ObjectFixture::TearDown();
    }

    Vector3 m_eye{0.0f, 0.0f, 1000.0f};
    Vector3 m_ray{0.0f, 0.0f, -1.0f};
    std::map<std::string, ArtEntry> m_art;
};

TEST_F(LandOutlineTest, TheWalkFollowsTheOutlineInItsWindingAndStopsAtTheEnd) {
    Land* land = NewSquare();
    ASSERT_NE(land, nullptr);
    struct Case {
        const char* what;
        Vector3 start, end;
        bool clockwise, back;
        std::vector<OutlineLine> lines;
    };
    // With clockwise set, the walk takes the edges in the order of the points, otherwise against
    // it; back moves the lines by the depth, from z = 0 to z = -100. From 800 to 200 on the top
    // edge, the walk against the winding is a single line, while the clockwise one has already
    // passed its end and needs five: the rest of edge 0, edges 1, 2 and 3, and edge 0 again up to
    // 200.
    const Case cases[] = {
        {"one edge", {200, 0, 0}, {800, 0, 0}, true, false, {{{200, 0, 0}, {800, 0, 0}}}},
        {"one edge against the winding", {800, 0, 0}, {200, 0, 0}, false, false, {{{800, 0, 0}, {200, 0, 0}}}},
        {"round a corner", {200, 0, 0}, {1000, -500, 0}, true, false,
         {{{200, 0, 0}, {1000, 0, 0}}, {{1000, 0, 0}, {1000, -500, 0}}}},
        {"back from edge 0 to the last edge", {200, 0, 0}, {0, -500, 0}, false, false,
         {{{200, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, -500, 0}}}},
        {"on from the last edge to edge 0", {0, -500, 0}, {500, 0, 0}, true, false,
         {{{0, -500, 0}, {0, 0, 0}}, {{0, 0, 0}, {500, 0, 0}}}},
        {"on the back face", {200, 0, 0}, {800, 0, 0}, true, true, {{{200, 0, -100}, {800, 0, -100}}}},
        {"an end behind the start goes round once", {800, 0, 0}, {200, 0, 0}, true, false,
         {{{800, 0, 0}, {1000, 0, 0}},
          {{1000, 0, 0}, {1000, -1000, 0}},
          {{1000, -1000, 0}, {0, -1000, 0}},
          {{0, -1000, 0}, {0, 0, 0}},
          {{0, 0, 0}, {200, 0, 0}}}},
        {"a start near no edge draws nothing", {5000, 5000, 0}, {200, 0, 0}, true, false, {}},
        {"an end near no edge draws nothing", {200, 0, 0}, {5000, 5000, 0}, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<OutlineLine> lines = land->SurfacePath(c.start, c.end, c.clockwise, c.back);
        // This has to stop the test on a mismatch, as the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(lines.size(), c.lines.size()) << Show(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(Near(lines[i].from, c.lines[i].from) && Near(lines[i].to, c.lines[i].to)) << Show(lines);
        }
    }
}

TEST_F(LandOutlineTest, TheOutlineIsOneLinePerEdgeClosingOnTheFirstPoint) {
    Land* land = NewLand({Vector3(0.0f, 0.0f, 5.0f), Vector3(100.0f, 0.0f, 5.0f), Vector3(50.0f, -80.0f, 5.0f)});
    ASSERT_NE(land, nullptr);
    const std::vector<OutlineLine> lines = land->OutlineLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Near(lines[2].from, Vector3(50.0f, -80.0f, 5.0f)));
    EXPECT_TRUE(Near(lines[2].to, Vector3(0.0f, 0.0f, 5.0f)));

    // A land without points must answer with nothing both before and after BuildShapes, and with
    // -1 for the zone.
    Land* empty = CreateAs<Land>(ObjectType::Land);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->OutlineLines().empty());
    EXPECT_EQ(empty->PickBlendZone(), -1);
    empty->BuildShapes();
    EXPECT_TRUE(empty->OutlineLines().empty());
    EXPECT_TRUE(empty->SurfacePath(Vector3(), Vector3(1.0f, 0.0f, 0.0f), true, false).empty());
}

TEST_F(LandOutlineTest, APointIsInsideAStripOnItsSidesAndCorners) {
    // The strip lies flat in y = 0 like the top side of a land, its corners listed in order around
    // it. Points on a side or corner count as inside, while one unit beyond, as at x = -1 or z =
    // -101, is already outside.
    const Vector3 strip[4] = {{0, 0, 0}, {100, 0, 0}, {100, 0, -100}, {0, 0, -100}};
    struct Case {
        Vector3 point;
        bool inside;
    };
    const Case cases[] = {
        {{50, 0, -50}, true},   {{50, 0, 0}, true},   {{100, 0, -50}, true},  {{100, 0, -100}, true},
        {{50, 0, 10}, false},   {{150, 0, -50}, false}, {{-1, 0, -50}, false}, {{50, 0, -101}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.z);
        EXPECT_EQ(Land::InsideQuad(strip, c.point), c.inside);
    }
}

TEST_F(LandOutlineTest, AZoneCoversItsEdgesInItsWinding) {
    Land* land = NewSquare();
    ASSERT_NE(land, nullptr);
    struct Case {
        const char* what;
        LandBlendZone zone;
        std::vector<Land::ZonePiece> pieces;
    };
    // A zone within one edge comes back with its ends in the outline's direction, so 800 to 200
    // against the winding gives 200 to 800. A zone that passes a corner keeps the direction of its
    // walk: from 200 back over the first point it gives edge 0 from 200 to 0, then edge 3
    // downward.
    const Case cases[] = {
        {"one edge", {{200, 0, 0}, {800, 0, 0}, true}, {{0, {200, 0, 0}, {800, 0, 0}}}},
        {"one edge against the winding", {{800, 0, 0}, {200, 0, 0}, false}, {{0, {200, 0, 0}, {800, 0, 0}}}},
        {"three edges", {{500, 0, 0}, {500, -1000, 0}, true},
         {{0, {500, 0, 0}, {1000, 0, 0}}, {1, {1000, 0, 0}, {1000, -1000, 0}}, {2, {1000, -1000, 0}, {500, -1000, 0}}}},
        {"back over the first point", {{200, 0, 0}, {0, -500, 0}, false},
         {{0, {200, 0, 0}, {0, 0, 0}}, {3, {0, 0, 0}, {0, -500, 0}}}},
        {"a point near no edge", {{5000, 5000, 0}, {200, 0, 0}, true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Land::ZonePiece> pieces = land->ZonePieces(c.zone);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].edge, c.pieces[i].edge);
            EXPECT_TRUE(Near(pieces[i].from, c.pieces[i].from)) << i;
            EXPECT_TRUE(Near(pieces[i].to, c.pieces[i].to)) << i;
        }
    }
}

// Clicks on the square from in front and above: the top face is the strip of
// edge 0, the right side that of edge 1.
TEST_F(LandOutlineTest, ClicksPickZonesOnTheSideStripAndTheLandByItsFaceOrItsSides) {
    Land* land = NewSquare();
    ASSERT_NE(land, nullptr);
    // The zones overlap on the top on purpose: at x = 700 all three cover the strip and the lowest
    // index wins, at x = 450 the second and third do, and at x = 300 just the second.
    land->m_blendZones = {
        {{600, 0, 0}, {900, 0, 0}, true},
        {{200, 0, 0}, {1000, -500, 0}, true},
        {{800, 0, 0}, {400, 0, 0}, false},
    };
    struct Case {
        const char* what;
        Vector3 eye, at;
        int zone;
        bool picked;
    };
    // The rays at the top strip pass over the front face: from y = 300, z = 100 toward y = 0, z =
    // -50 the ray is still at y = 100 when it crosses z = 0, and meets the top halfway along its
    // depth. Aimed at z = -160 it crosses the front plane at about y = 185 and reaches the top's
    // height behind the back at -100, so it misses both.
    const Case cases[] = {
        {"top strip under the first zone, shared with the second", {700, 300, 100}, {700, 0, -50}, 0, true},
        {"top strip under the second zone only", {300, 300, 100}, {300, 0, -50}, 1, true},
        {"top strip under the third zone against the winding", {450, 300, 100}, {450, 0, -50}, 1, true},
        {"top strip under no zone", {100, 300, 100}, {100, 0, -50}, -1, true},
        {"right side under the second zone", {2000, -200, 100}, {1000, -200, -50}, 1, true},
        {"right side under no zone", {2000, -800, 100}, {1000, -800, -50}, -1, true},
        {"front face inside the outline", {500, -500, 1000}, {500, -500, 0}, -1, true},
        {"beside the land, behind nothing", {3000, 3000, 1000}, {3000, 3000, 0}, -1, false},
        {"above the top, past its back", {500, 300, 100}, {500, 0, -160}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Aim(c.eye, c.at);
        EXPECT_EQ(land->PickBlendZone(), c.zone);
        float t = 1e6f;
        EXPECT_EQ(land->RayPick(t) == land, c.picked);
    }
    // The third zone is found where it alone covers the strip.
    land->m_blendZones.erase(land->m_blendZones.begin() + 1);
    Aim(Vector3(450, 300, 100), Vector3(450, 0, -50));
    // Erasing the middle zone moved the third one down to index 1.
    EXPECT_EQ(land->PickBlendZone(), 1);

    // A parallel ray meets the front plane nowhere.
    Aim(Vector3(500, -500, 1000), Vector3(1500, -500, 1000));
    EXPECT_EQ(land->PickBlendZone(), -1);
    float t = 1e6f;
    EXPECT_EQ(land->RayPick(t), nullptr);
    // The editor may not pick a land that is not pickable.
    Aim(Vector3(500, -500, 1000), Vector3(500, -500, 0));
    // The same aim picked the land in the table above.
    land->SetFlag(ObjectFlags::Pickable, false);
    EXPECT_EQ(land->RayPick(t), nullptr);
}

// An edge piece laid on the outline shows its left end on a rise steeper than
// its incline, its right end on such a fall and its middle piece between.
TEST_F(LandOutlineTest, EdgePiecesChooseTheirArtBySlope) {
    // The art has to be known before SetMesh and the placements ask for it by name.
    for (const char* name : {"Grass", "Grass_Left", "Grass_Right"}) m_art[name].folderName = name;
    // Slopes 1.2, 0 and -1.2 along the top.
    Land* land = NewLand({Vector3(0, 0, -40), Vector3(100, 120, -40), Vector3(200, 120, -40), Vector3(300, 0, -40),
                          Vector3(300, -200, -40), Vector3(0, -200, -40)});
    ASSERT_NE(land, nullptr);
    Edge* piece = CreateAs<Edge>(ObjectType::Edge);
    ASSERT_NE(piece, nullptr);
    piece->SetMesh("Grass");
    const std::vector<LineShape>& edges = land->GetPolygon()->m_edges;
    ASSERT_FLOAT_EQ(edges[0].m_slope, 1.2f);
    ASSERT_FLOAT_EQ(edges[1].m_slope, 0.0f);
    ASSERT_FLOAT_EQ(edges[2].m_slope, -1.2f);

    struct Case {
        int edge;
        float incline;
        const char* shown;
    };
    // A slope of 1.2 is about 50 degrees, so it is steeper than an incline of 45 but not one of
    // 60. A flat edge with an incline of 0 keeps the middle piece, since equal is not steeper.
    const Case cases[] = {
        {0, 45.0f, "Grass_Left"}, {1, 45.0f, "Grass"},  {2, 45.0f, "Grass_Right"},
        {0, 60.0f, "Grass"},      {2, 60.0f, "Grass"},  {2, 45.0f, "Grass_Right"},
        {1, 0.0f, "Grass"},       {0, 45.0f, "Grass_Left"},
    };
    // Twice over, so each choice is also made after a different one.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " edge " << c.edge << " incline " << c.incline);
            piece->m_incline = c.incline;
            piece->m_up = Vector4(edges[c.edge].m_normal, 0.0f);
            // The point (12, 34) is on none of the edges, edge 0 being at y = 14.4 there, so x and
            // y are seen to be taken as given while z comes from the outline.
            land->PlaceOnOutline(edges[c.edge], 12.0f, 34.0f, -200.0f, piece);
            ASSERT_NE(piece->GetMeshRenderable(), nullptr);
            EXPECT_EQ(piece->GetMeshRenderable()->GetArtName(), c.shown);
            EXPECT_FLOAT_EQ(piece->m_position.x, 12.0f);
            EXPECT_FLOAT_EQ(piece->m_position.y, 34.0f);
            EXPECT_FLOAT_EQ(piece->m_position.z, -40.0f) << "on the outline, not at the template's depth";
        }
    }
}

}  // namespace
