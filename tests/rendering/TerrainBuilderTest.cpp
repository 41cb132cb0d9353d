/*
 * Checks the strip of side faces that TerrainBuilder makes from a closed outline, a depth and
 * texture zones laid along the perimeter. Each builder gets one Build call, and its public members
 * are then read: the points with the zone keys inserted, a weight vector for each point, and four
 * strip vertices for each point. Zone positions are fractions of the perimeter, so on the shared
 * square of 12000 units 0.25 is the second corner. Build also writes to the zone list it is given,
 * which is why the tests keep that list in a variable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rendering/TerrainBuilder.h"

namespace {

const std::vector<Vector3> kSquare = {{0, 0, 0}, {3000, 0, 0}, {3000, 3000, 0}, {0, 3000, 0}};

// One NaN or infinity among the normal, the weights or the texture coordinates is enough to fail
// the vertex.
bool Finite(const TerrainVertex& v) {
    for (float f : v.normal)
        if (!std::isfinite(f)) return false;
    for (float f : v.weights)
        if (!std::isfinite(f)) return false;
    for (float f : v.texCoord)
        if (!std::isfinite(f)) return false;
    return true;
}

Vector3 Normal(const TerrainVertex& v) { return Vector3(v.normal[0], v.normal[1], v.normal[2]); }

}  // namespace

TEST(TerrainBuilder, SquareWithoutZones) {
    TerrainBuilder builder;
    std::vector<TerrainZone> zones;
    builder.Build(kSquare, zones, 300.0f, 0.75f);
    // Four corners give four edges, the last one closing the square, and an edge shares no
    // vertices with its neighbours: 4 x 4 = 16.
    ASSERT_EQ(builder.m_strip.size(), 16u);
    EXPECT_FLOAT_EQ(builder.m_perimeter, 12000.0f);
    EXPECT_FLOAT_EQ(builder.m_halfWidth, 1500.0f);
    EXPECT_FLOAT_EQ(builder.m_halfHeight, 1500.0f);
    for (int edge = 0; edge < 4; ++edge) {
        const TerrainVertex* quad = &builder.m_strip[4 * edge];
        // a', a, b', b with u running 0, 1, 2, 3, 4 along the edges.
        EXPECT_FLOAT_EQ(quad[0].texCoord[0], static_cast<float>(edge));
        // The primed vertices are the back ones, at z = -depth. A depth of 300 gives v = 0.1 just
        // as an edge of 3000 gives a step of 1 in u, so the texture has the same scale both ways.
        EXPECT_FLOAT_EQ(quad[0].texCoord[1], 0.1f);
        EXPECT_FLOAT_EQ(quad[1].texCoord[1], 0.0f);
        EXPECT_FLOAT_EQ(quad[3].texCoord[0], static_cast<float>(edge + 1));
        EXPECT_FLOAT_EQ(quad[0].position[2], -300.0f);
        EXPECT_FLOAT_EQ(quad[2].bitangent[2], -1.0f);
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(quad[k].weights[0], 1.0f);
    }
    // Right angles are not smoothed: each edge keeps its own unit normal.
    EXPECT_EQ(Normal(builder.m_strip[1]), Vector3(0, 1, 0));
    EXPECT_EQ(Normal(builder.m_strip[3]), Vector3(0, 1, 0));
    // An edge's normal is its direction turned a quarter to the left: the bottom edge runs along
    // +x and gets +y, the right edge runs along +y and gets -x.
    EXPECT_EQ(Normal(builder.m_strip[5]), Vector3(-1, 0, 0));
    // The front face gets the outline reversed.
    EXPECT_EQ(builder.m_reversed.front(), kSquare.back());
}

TEST(TerrainBuilder, ShallowJointsShareAveragedNormals) {
    // Three edges turning by 30 degrees, then a long closing edge.
    std::vector<Vector3> outline = {{0, 0, 0}, {100, 0, 0}};
    float angle = 0.0f;
    Vector3 p = outline.back();
    // Adds about (186.6, 50) and (236.6, 136.6), so edges 0, 1 and 2 run at 0, 30 and 60 degrees.
    for (int i = 0; i < 2; ++i) {
        angle += 30.0f * 3.14159265f / 180.0f;
        p = p + Vector3(100.0f * std::cos(angle), 100.0f * std::sin(angle), 0.0f);
        outline.push_back(p);
    }
    TerrainBuilder builder;
    std::vector<TerrainZone> zones;
    builder.Build(outline, zones, 100.0f, 0.75f);
    // The joint between edge 0 and edge 1 (b of quad 0, a of quad 1).
    Vector3 shared = Normal(builder.m_strip[3]);
    EXPECT_EQ(shared, Normal(builder.m_strip[2]));
    EXPECT_EQ(shared, Normal(builder.m_strip[4]));
    EXPECT_EQ(shared, Normal(builder.m_strip[5]));
    Vector3 edge0(0, 1, 0);
    Vector3 edge1(-std::sin(0.5235988f), std::cos(0.5235988f), 0);
    // The average is not scaled back to unit length: (0, 1) and (-0.5, 0.866) give (-0.25, 0.933),
    // about 0.966 long. A builder that normalized it would fail the two checks below.
    Vector3 expected = (edge0 + edge1) * 0.5f;
    EXPECT_NEAR(shared.x, expected.x, 1e-5f);
    EXPECT_NEAR(shared.y, expected.y, 1e-5f);
}

// A zone gives four keys: its two ends, and two inner keys set in by half the zone's length times
// the blend amount. For 0.2 to 0.4 at 0.5 that is 0.1 x 0.5 = 0.05, hence 0.25 and 0.35. A zone
// whose end is below its start runs on through the start of the outline, and the keys come out
// sorted by position, not in the zone's order.
TEST(TerrainBuilder, ZoneKeysFromStartEndAndBlendAmount) {
    struct Case {
        const char* what;
        TerrainZone zone;
        std::vector<float> positions;
        // What Build leaves in the caller's zone: amounts are held between 0.001 and 0.999, so
        // that the inner keys meet neither the ends nor each other.
        float storedAmount;
    };
    const Case cases[] = {
        {"plain zone", {0.2f, 0.4f, 0.5f, 1}, {0.2f, 0.25f, 0.35f, 0.4f}, 0.5f},
        {"wrapping zone", {0.9f, 0.1f, 0.5f, 1}, {0.05f, 0.1f, 0.9f, 0.95f}, 0.5f},
        {"blend amount too low", {0.2f, 0.4f, -3.0f, 1}, {0.2f, 0.2001f, 0.3999f, 0.4f}, 0.001f},
        {"blend amount too high", {0.2f, 0.4f, 1.0f, 1}, {0.2f, 0.2999f, 0.3001f, 0.4f}, 0.999f},
    };
    for (const Case& c : cases) {
        TerrainBuilder builder;
        std::vector<TerrainZone> zones = {c.zone};
        builder.Build(kSquare, zones, 100.0f, 0.75f);
        // Fatal on a mismatch, because the loop below reads four keys.
        ASSERT_EQ(builder.m_keys.size(), 4u) << c.what;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(builder.m_keys[k].position, c.positions[k], 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(zones[0].blendAmount, c.storedAmount) << c.what;
    }
}

TEST(TerrainBuilder, KeysInsideEdgesInsertPointsWithTheirWeights) {
    TerrainBuilder builder;
    std::vector<TerrainZone> zones = {{0.2f, 0.4f, 0.5f, 1}};
    builder.Build(kSquare, zones, 100.0f, 0.75f);
    // Keys at 0.2 (2400), 0.25 (3000, a corner), 0.35 (4200) and 0.4 (4800):
    // three fall inside edges and add points.
    ASSERT_EQ(builder.m_points.size(), 7u);
    EXPECT_NEAR(builder.m_points[1].x, 2400.0f, 0.1f);
    EXPECT_NEAR(builder.m_points[3].y, 1200.0f, 0.1f);
    EXPECT_NEAR(builder.m_points[4].y, 1800.0f, 0.1f);
    // The weight passes from the first set to the second between an outer key and its inner key.
    // Points 1 and 4 are the zone's ends and still carry the first set; points 2 (the corner) and
    // 3 are the inner keys and carry the second in full.
    const float expected[7][2] = {{1, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 0}, {1, 0}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(builder.m_weights[i].x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(builder.m_weights[i].y, expected[i][1], 1e-3f) << i;
    }
    // Inserted points split their edges, so there are now 7 edges of 4 vertices.
    EXPECT_EQ(builder.m_strip.size(), 28u);
}

TEST(TerrainBuilder, ZoneOnSetZeroFadesToNoSet) {
    TerrainBuilder builder;
    std::vector<TerrainZone> zones = {{0.2f, 0.4f, 0.5f, 0}};
    builder.Build(kSquare, zones, 100.0f, 0.75f);
    // Point 2 is the corner at 0.25, the zone's first inner key, where the fade is complete.
    const Vector4& inside = builder.m_weights[2];
    EXPECT_FLOAT_EQ(inside.x + inside.y + inside.z + inside.w, 0.0f);
}

TEST(TerrainBuilder, DegenerateInputGivesFiniteGeometry) {
    struct Case {
        const char* what;
        std::vector<Vector3> outline;
        std::vector<TerrainZone> zones;
        float depth;
    };
    const Case cases[] = {
        {"depth 0", kSquare, {}, 0.0f},
        {"duplicate keys", kSquare, {{0.2f, 0.4f, 0.5f, 1}, {0.2f, 0.4f, 0.5f, 2}}, 100.0f},
        {"zone of no length", kSquare, {{0.5f, 0.5f, 0.5f, 1}}, 100.0f},
        {"all points at one place", {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}}, {{0.2f, 0.4f, 0.5f, 1}}, 100.0f},
        {"one point", {{5, 5, 0}}, {}, 100.0f},
        {"zone outside the perimeter", kSquare, {{1.7f, 2.5f, 0.5f, 1}}, 100.0f},
        {"zone of a fifth texture set", kSquare, {{0.2f, 0.4f, 0.5f, 4}}, 100.0f},
    };
    for (const Case& c : cases) {
        TerrainBuilder builder;
        // Build changes the zones it gets, so the const case hands over a copy.
        std::vector<TerrainZone> zones = c.zones;
        builder.Build(c.outline, zones, c.depth, 0.75f);
        EXPECT_EQ(builder.m_strip.size(), 4 * builder.m_points.size()) << c.what;
        for (const TerrainVertex& v : builder.m_strip) ASSERT_TRUE(Finite(v)) << c.what;
    }
    // With no depth the strip still faces outward instead of having no normal.
    TerrainBuilder flat;
    std::vector<TerrainZone> none;
    flat.Build(kSquare, none, 0.0f, 0.75f);
    EXPECT_EQ(Normal(flat.m_strip[1]), Vector3(0, 1, 0));
}

TEST(TerrainBuilder, EmptyOutlineBuildsNothing) {
    TerrainBuilder builder;
    std::vector<TerrainZone> zones;
    builder.Build({}, zones, 100.0f, 0.75f);
    EXPECT_TRUE(builder.m_strip.empty());
    EXPECT_TRUE(builder.m_points.empty());
}
