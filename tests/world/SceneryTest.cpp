/*
 * Exercises scenery objects one at a time: edges, art props, lights, fog, fog planes and vines.
 * Objects come from the fixture's CreateAs, and where one asks the engine for art, a camera or the
 * level, a handler on Spy answers from the test's own locals or records what was sent. Those
 * handlers hold the locals by reference, so they are set before the calls that need them and taken
 * off again at the end of the test. The vine tests share a helper that supplies a vine with a rope
 * and a set segment length, which must be in place before the segments are built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/MathUtil.h"
#include "logic/LevelState.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "physics/RigidBody.h"
#include "rendering/ArtEntry.h"
#include "rendering/Camera.h"
#include "rendering/MeshRenderable.h"
#include "world/ArtProp.h"
#include "world/Edge.h"
#include "world/Fog.h"
#include "world/FogPlane.h"
#include "world/Light.h"
#include "world/Vine.h"

namespace {

class SceneryTest : public ObjectFixture {};

TEST_F(SceneryTest, AnEdgeTakesItsThreeNamesFromAMiddleArtOnly) {
    Edge* edge = CreateAs<Edge>(ObjectType::Edge);
    ASSERT_NE(edge, nullptr);
    EXPECT_FALSE(edge->HasFlag(ObjectFlags::Sensor));
    edge->SetMesh("Grass");
    EXPECT_EQ(edge->m_middleMesh, "Grass");
    EXPECT_EQ(edge->m_leftMesh, "Grass_Left");
    EXPECT_EQ(edge->m_rightMesh, "Grass_Right");

    // An end art names the same three pieces, not ends of ends.
    edge->SetMesh("Grass_Right");
    // The suffix is stripped before the names are derived, so the right end stays "Grass_Right"
    // and does not become "Grass_Right_Right".
    EXPECT_EQ(edge->m_middleMesh, "Grass");
    EXPECT_EQ(edge->m_rightMesh, "Grass_Right");

    // Storing an end name on a piece that shows a mesh changes only the name.
    edge->SetLeftMesh("GrassLeft");
    EXPECT_EQ(edge->m_leftMesh, "GrassLeft");
    ASSERT_NE(edge->GetMeshRenderable(), nullptr);
    // The piece still shows the art from the last SetMesh; the stored end name does not reach the
    // renderable here.
    EXPECT_EQ(edge->GetMeshRenderable()->GetArtName(), "Grass_Right");

    edge->m_incline = 12.0f;
    // The left name was overridden above, so a copy that derived its names afresh from "Grass"
    // would hold "Grass_Left" and fail here.
    auto* copy = dynamic_cast<Edge*>(edge->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_middleMesh, "Grass");
    EXPECT_EQ(copy->m_leftMesh, "GrassLeft");
    EXPECT_EQ(copy->m_rightMesh, "Grass_Right");
    EXPECT_FLOAT_EQ(copy->m_incline, 12.0f);
    edge->ComputeBounds();
    EXPECT_EQ(edge->m_bounds.y, 0.0f);
    // The horizontal bound follows the edge's height, not its width.
    EXPECT_FLOAT_EQ(edge->m_bounds.x, edge->GetHeight());
}

// A prop's art gives it the value its register keeps for the art's folder
// kind; art that is not there gives 0.
TEST_F(SceneryTest, APropTakesItsValueFromItsArt) {
    // The handler below hands out pointers to these two entries, so they must stay alive as long
    // as it is set.
    ArtEntry stone;
    stone.folderName = "Stone";
    stone.category = 2;
    ArtEntry spikes;
    spikes.folderName = "Spikes";
    spikes.category = 4;
    Spy().m_handler = [&](Message& m) {
        if (m.id != MsgGetArt) return;
        auto& query = As<MsgGetArt>(m);
        // A query may carry no name, and building a std::string from a null pointer is undefined,
        // so null becomes the empty string. A name that matches neither entry leaves the query's
        // entry untouched.
        const std::string name = query.name != nullptr ? query.name : "";
        if (name == "Stone") query.entry = &stone;
        if (name == "Spikes") query.entry = &spikes;
    };
    ArtProp* prop = CreateAs<ArtProp>(ObjectType::ArtProp);
    ASSERT_NE(prop, nullptr);
    prop->SetMesh("Stone");
    EXPECT_EQ(prop->ArtValue(), 2);
    prop->SetMesh("Spikes");
    EXPECT_EQ(prop->ArtValue(), 4);
    prop->SetMesh("Nowhere");
    EXPECT_EQ(prop->ArtValue(), 0);
    Spy().m_handler = nullptr;
}

// The box selection of a prop compares screen images: a prop far behind the
// plane is hit by a small box drawn over its image, not by a box of its
// world size at the plane.
TEST_F(SceneryTest, APropIsSelectedByItsScreenImage) {
    Camera camera;
    camera.m_position = Vector4(0.0f, 0.0f, 800.0f, 1.0f);
    // Captured by reference, so changing it later changes the handler's reply without setting a
    // new handler.
    uint8_t selectable = 1;
    Spy().m_handler = [&](Message& m) {
        if (m.id == MsgGetCamera) As<MsgGetCamera>(m).camera = &camera;
        if (m.id == MsgGetNearPlane) As<MsgGetNearPlane>(m).value = 1.0f;
        if (m.id == MsgIsTypeSelectable) As<MsgIsTypeSelectable>(m).selectable = selectable;
    };
    ArtProp* prop = CreateAs<ArtProp>(ObjectType::ArtProp);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->m_propType, -1);
    prop->SetWidth(200.0f);
    prop->SetHeight(200.0f);
    // 3000 behind the gameplay plane, 2000 to the side: its image at the
    // plane's depth lies near x = 2000 * 1000 / 4000 = 500.
    prop->SetPosition(2000.0f, 0.0f, -3200.0f, 0.0f);

    struct Case {
        float x, halfWidth;
        bool hit;
    };
    // The prop is 200 wide, so at a quarter scale its image is about 50 wide and spans roughly 475
    // to 525. The first box, 490 to 510, lies inside it; the second, 1900 to 2100, surrounds the
    // prop's world x yet misses.
    const Case cases[] = {
        {500.0f, 10.0f, true},    // a small box over its image
        {2000.0f, 100.0f, false}, // its world size at the plane
        {0.0f, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(prop->HitTest(c.x, 0.0f, -200.0f, c.halfWidth, 10.0f), c.hit);
    }
    selectable = 0;
    EXPECT_FALSE(prop->HitTest(500.0f, 0.0f, -200.0f, 10.0f, 10.0f)) << "the editor filter says no";
    // Allowed again, so that the misses below cannot come from the editor filter.
    selectable = 1;
    // A box corner at or behind the camera plane has no image and hits nothing.
    EXPECT_FALSE(prop->HitTest(500.0f, 0.0f, 900.0f, 10.0f, 10.0f));
    // The same box hit the prop in the first case, so only the cleared flag makes the difference.
    prop->SetFlag(ObjectFlags::Pickable, false);
    EXPECT_FALSE(prop->HitTest(500.0f, 0.0f, -200.0f, 10.0f, 10.0f));

    prop->m_propType = 7;
    auto* copy = dynamic_cast<ArtProp*>(prop->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_propType, 7);
    Spy().m_handler = nullptr;
}

TEST_F(SceneryTest, ALightKeepsItsAnglesDirectionAndPlaceInRange) {
    Light* light = CreateAs<Light>(ObjectType::Light);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->m_lightType, Light::Kind::Point);
    EXPECT_FLOAT_EQ(light->m_innerAngle, kPi / 6.0f);
    EXPECT_FLOAT_EQ(light->m_outerAngle, kPi / 3.0f);
    EXPECT_FLOAT_EQ(light->m_radius, 1000.0f);
    EXPECT_FALSE(light->m_shadowCaster);

    // The outer angle is held between 0 and a quarter turn: 2.0 radians is above kPi / 2, about
    // 1.57, and is cut down to it.
    light->SetOuterAngle(2.0f);
    EXPECT_FLOAT_EQ(light->m_outerAngle, kPi / 2.0f);
    light->SetOuterAngle(-1.0f);
    EXPECT_FLOAT_EQ(light->m_outerAngle, 0.0f);
    // Lowering the outer angle pulls the inner one down with it, from kPi / 6 to 0, so the inner
    // cone does not exceed the outer.
    EXPECT_FLOAT_EQ(light->m_innerAngle, 0.0f);

    light->SetPosition(1.0f, 2.0f, 3.0f, 0.0f);
    // The w passed in was 0; a light's position is stored as a point, with w at 1.
    EXPECT_EQ(light->m_position.w, 1.0f);
    light->SetDirection(0.0f, 3.0f, 4.0f);
    // Directions are stored at unit length: (0, 3, 4) is 5 long, so z becomes 4 / 5 = 0.8.
    EXPECT_FLOAT_EQ(light->m_lightDirection.z, 0.8f);
    light->SetDirection(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(light->m_lightDirection.z, 0.8f) << "a zero direction keeps the old one";

    // The outer angle is 0 at this point, so it is raised before an inner angle of 0.4 is stored.
    light->SetOuterAngle(1.0f);
    light->m_innerAngle = 0.4f;
    light->m_radius = 50.0f;
    light->m_bloomFactor = 3.0f;
    light->SetShadowCaster(true);
    light->m_diffuse = Vector3(0.2f, 0.3f, 0.4f);
    auto* copy = dynamic_cast<Light*>(light->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->m_outerAngle, 1.0f);
    EXPECT_FLOAT_EQ(copy->m_innerAngle, 0.4f);
    EXPECT_FLOAT_EQ(copy->m_diffuse.y, 0.3f);
    // A clone takes the angles and the diffuse colour but not these three: the source holds 50, 3
    // and true, while the copy has 1000, 1 and false.
    EXPECT_FLOAT_EQ(copy->m_radius, 1000.0f);
    EXPECT_FLOAT_EQ(copy->m_bloomFactor, 1.0f);
    EXPECT_FALSE(copy->m_shadowCaster);

    // In play a light shows no model; a reset shows it again.
    light->Start();
    EXPECT_FALSE(light->HasFlag(ObjectFlags::Visible));
    light->Reset();
    EXPECT_TRUE(light->HasFlag(ObjectFlags::Visible));

    light->SetFlag(ObjectFlags::Pickable, true);
    light->m_lightType = Light::Kind::Directional;
    // The box sits on the light's own position and Pickable is on, so neither distance nor that
    // flag accounts for the refusal.
    EXPECT_FALSE(light->HitTest(1.0f, 2.0f, 3.0f, 100.0f, 100.0f));
}

TEST_F(SceneryTest, FogSendsEachValueAsItIsSetAndThePlaneCoversTheLevel) {
    Fog* fog = CreateAs<Fog>(ObjectType::Fog);
    ASSERT_NE(fog, nullptr);
    float sent[3] = {0, 0, 0};
    float cap = 0.0f;
    // The plane's size is checked against this level, which reaches it through the
    // MsgGetCurrentLevel reply, so the handler must be set before Init.
    LevelState level("Wide");
    level.m_width = 3000.0f;
    level.m_height = 1200.0f;
    Spy().m_handler = [&](Message& m) {
        if (m.id == MsgSetFogColor) {
            auto& c = As<MsgSetFogColor>(m);
            sent[0] = c.r, sent[1] = c.g, sent[2] = c.b;
        }
        if (m.id == MsgSetFogCap) cap = As<MsgSetFogCap>(m).value;
        if (m.id == MsgGetCurrentLevel) As<MsgGetCurrentLevel>(m).level = &level;
    };
    fog->SetFogColor(0.5f, 0.6f, 0.7f);
    EXPECT_EQ(fog->m_color, Vector4(0.5f, 0.6f, 0.7f, 0.0f));
    EXPECT_FLOAT_EQ(sent[2], 0.7f);
    fog->SetVolume(5.0f);
    fog->SetCap(2.0f);
    EXPECT_FLOAT_EQ(cap, 2.0f);

    FogPlane* plane = CreateAs<FogPlane>(ObjectType::FogPlane);
    ASSERT_NE(plane, nullptr);
    plane->Init();
    // Both sides come to four thirds of the level's: 3000 gives 4000 and 1200 gives 1600.
    EXPECT_FLOAT_EQ(plane->GetWidth(), 4000.0f);
    EXPECT_FLOAT_EQ(plane->GetHeight(), 1600.0f);
    plane->SetCulled(true);
    plane->Update(0.016f);
    // One update takes the culled mark off again, so culling does not stick to the plane.
    EXPECT_FALSE(plane->HasFlag(ObjectFlags::Culled));
    Spy().m_handler = nullptr;
}

class VineTest : public ObjectFixture {
protected:
    // Returns null when either the vine or its rope cannot be made, so callers need a single
    // check. The segment length is set here because BuildSegments divides by it to get the number
    // of links.
    Vine* MakeVine(float segmentLength) {
        Vine* vine = CreateAs<Vine>(ObjectType::Vine);
        if (vine == nullptr || vine->CreateRope() == nullptr) return nullptr;
        vine->GetRope()->m_segmentLength = segmentLength;
        return vine;
    }
};

TEST_F(VineTest, LinksAreTheLengthOverTheSegmentRoundedUp) {
    struct Case {
        float length, segment;
        int links;
    };
    // 12 over 5 is 2.4 and rounds up to 3, while 10 over 5 is exact and stays 2. A zero length, or
    // a segment length of zero or less, gives no links at all.
    const Case cases[] = {{12.0f, 5.0f, 3}, {10.0f, 5.0f, 2}, {0.0f, 5.0f, 0}, {12.0f, 0.0f, 0}, {12.0f, -1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << c.segment);
        Vine* vine = MakeVine(c.segment);
        ASSERT_NE(vine, nullptr);
        // The first vector runs from the top to the free end and its length is what gets divided;
        // the second is where the top hangs.
        vine->BuildSegments(Vector3(0.0f, -c.length, 0.0f), Vector3(10.0f, 100.0f, -200.0f));
        EXPECT_EQ(vine->SegmentCount(), c.links);
        EXPECT_EQ(vine->GetRope()->LinkCount(), static_cast<uint32_t>(c.links));
        // A vine without links has no first segment to look at.
        if (c.links > 0) {
            EXPECT_NE(vine->GetRope()->GetMass(c.links), nullptr) << "n links hang on n + 1 masses";
            ASSERT_NE(vine->Segment(0), nullptr);
            EXPECT_EQ(vine->Segment(0)->GetMeshRenderable()->GetArtName(), "FrogTongueMiddle");
        }
        vine->Kill();
    }
}

TEST_F(VineTest, PinsTurnsCopiesAndResetsKeepTheVineInShape) {
    Vine* vine = MakeVine(5.0f);
    ASSERT_NE(vine, nullptr);
    // A length of 20 in steps of 5 makes 4 links, so the masses run from 0 to 4.
    vine->BuildSegments(Vector3(0.0f, -20.0f, 0.0f), Vector3(0.0f, 0.0f, -200.0f));
    ASSERT_EQ(vine->SegmentCount(), 4);
    Rope* rope = vine->GetRope();
    // Read before pinning, since a pin overwrites it with 0 and unpinning has to bring this value
    // back.
    const float free = rope->GetMass(3)->m_inverseMass;

    vine->PinMass(0);
    vine->PinMass(3);
    vine->PinMass(3);
    vine->PinMass(99);
    // Pinning mass 3 twice counts once, and 99 is past the last mass and is ignored, which leaves
    // the pins on 0 and 3.
    ASSERT_EQ(vine->Pins().size(), 2u);
    // An inverse mass of 0 stands for infinite mass, so forces cannot move a pinned mass.
    EXPECT_EQ(rope->GetMass(3)->m_inverseMass, 0.0f);
    vine->UnpinMass(3);
    // Mass 2 was not pinned, so this must leave the other pins alone.
    vine->UnpinMass(2);
    ASSERT_EQ(vine->Pins().size(), 1u);
    EXPECT_EQ(vine->Pins()[0].massIndex, 0);
    EXPECT_FLOAT_EQ(rope->GetMass(3)->m_inverseMass, free);
    EXPECT_EQ(rope->GetMass(0)->m_inverseMass, 0.0f);

    vine->Start();
    vine->Rotate(90.0f);
    // A quarter turn takes the hang direction from straight down, (0, -1), to (1, 0). The turn
    // goes into that direction, and the object's own angle stays 0.
    EXPECT_NEAR(vine->m_hangDirection.x, 1.0f, 1e-5f);
    EXPECT_NEAR(vine->m_hangDirection.y, 0.0f, 1e-5f);
    EXPECT_EQ(vine->m_angle, 0.0f);

    auto* copy = dynamic_cast<Vine*>(vine->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SegmentCount(), 4);
    // Pins are not carried over to a clone, so a copy that should hang needs its own.
    EXPECT_TRUE(copy->Pins().empty());
    const Vector3 top = vine->GetTopPosition(), copyTop = copy->GetTopPosition();
    EXPECT_NEAR(copyTop.x, top.x, 1e-4f);
    EXPECT_NEAR(copyTop.y, top.y, 1e-4f);

    vine->Reset();
    EXPECT_EQ(vine->SegmentCount(), 4);
    const Vector3 resetTop = vine->GetTopPosition();
    EXPECT_NEAR(resetTop.y, 0.0f, 1e-4f) << "hangs again from its recorded top";

    // A killed vine takes its rope and its segment models along.
    ObjectPtr<Rope> vineRope = vine->GetRope();
    // Both handles are taken before Kill and turn false once their object is gone, which a raw
    // pointer could not show.
    ObjectPtr<Model> segment = vine->Segment(0);
    vine->Kill();
    EXPECT_FALSE(vineRope);
    EXPECT_FALSE(segment);
}

}  // namespace
