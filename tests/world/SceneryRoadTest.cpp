#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/PlayTestSupport.h"
#include "objects/ObjectType.h"
#include "physics/RigidBody.h"
#include "rendering/MeshRenderable.h"
#include "world/Edge.h"
#include "world/Vine.h"

namespace {

class SceneryRoad : public MeadowPlay {};

// Meadow in the running game: grass edges along its ground, bending to
// their end pieces on the slopes, and a vine hung from a pinned top that swings, its models riding its links.
TEST_F(SceneryRoad, MeadowsEdgesLightsAndAPinnedVineThatSwings) {
    ASSERT_EQ(LevelName(), "Meadow");

    std::map<std::string, int> shown;
    for (Edge* edge : LiveObjectsOf<Edge>(engine)) {
        ASSERT_NE(edge->GetMeshRenderable(), nullptr);
        ++shown[edge->GetMeshRenderable()->GetArtName()];
        EXPECT_EQ(edge->m_middleMesh, "GrassEdge");
        // The reader's end names hold no underscore; the shipped art does.
        edge->UseLeftMesh();
        EXPECT_EQ(edge->GetMeshRenderable()->GetArtName(), "GrassEdge_Left");
        edge->UseRightMesh();
        EXPECT_EQ(edge->GetMeshRenderable()->GetArtName(), "GrassEdge_Right");
        edge->UseMiddleMesh();
        EXPECT_EQ(edge->GetMeshRenderable()->GetArtName(), "GrassEdge");
    }
    EXPECT_GT(shown["GrassEdge"], 0);
    EXPECT_GT(shown["GrassEdge_Left"], 0) << "the rising slopes show left ends";
    EXPECT_GT(shown["GrassEdge_Right"], 0) << "the falling slope shows right ends";

    // The vine tool's steps: a vine with its rope, built along a line
    // leaning to the side, its top pinned.
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Vine;
    engine.Bus().Broadcast(create);
    auto* vine = dynamic_cast<Vine*>(create.object);
    ASSERT_NE(vine, nullptr);
    if (vine->GetRope() == nullptr) vine->CreateRope();
    ASSERT_NE(vine->GetRope(), nullptr);
    vine->GetRope()->m_segmentLength = 20.0f;
    vine->BuildSegments(Vector3(120.0f, -160.0f, 0.0f), Vector3(-600.0f, 500.0f, -200.0f));
    ASSERT_EQ(vine->SegmentCount(), 10);
    vine->PinMass(0);
    vine->Init();
    vine->Start();

    const Vector3 top = vine->GetTopPosition();
    const float startX = vine->GetRope()->GetEndMass()->m_position.x;
    float leastX = startX;
    for (int frame = 0; frame < 90; ++frame) {
        engine.RunFrame();
        leastX = std::min(leastX, vine->GetRope()->GetEndMass()->m_position.x);
    }
    const Vector3 pinned = vine->GetTopPosition();
    EXPECT_NEAR(pinned.x, top.x, 1e-3f);
    EXPECT_NEAR(pinned.y, top.y, 1e-3f);
    EXPECT_LT(leastX, startX - 30.0f) << "the free end swings down and across under the pin";
    for (int i = 0; i < vine->SegmentCount(); ++i) {
        const Vector4 a = vine->GetRope()->GetMass(i)->m_position;
        const Vector4 b = vine->GetRope()->GetMass(i + 1)->m_position;
        ASSERT_NE(vine->Segment(i), nullptr);
        EXPECT_NEAR(vine->Segment(i)->m_position.x, (a.x + b.x) / 2.0f, 1.0f) << "segment " << i;
        EXPECT_NEAR(vine->Segment(i)->m_position.y, (a.y + b.y) / 2.0f, 1.0f) << "segment " << i;
    }
}

}  // namespace
