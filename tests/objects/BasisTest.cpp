/*
 * Covers the group object that holds members, keeps a box around them and owns an outline land for
 * the editor. Members are added to a fresh basis, and the tests read back its position as the
 * box's centre and its scale as the half size. Growing, killing, cloning and texturing then act on
 * the members through the basis. The outline land is tied to its basis: rebuilt by EditorUpdate,
 * made anew for a clone and killed together with its owner.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/ArtPropBasis.h"
#include "objects/LandBasis.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "physics/PolygonShape.h"
#include "rendering/GeometryRenderable.h"
#include "world/Land.h"

namespace {

class BasisTest : public ObjectFixture {
protected:
    // CreateAs fixes only the static type, so a caller that wants a derived basis must pass the
    // matching object type before casting the result.
    Basis* NewBasis(int32_t type = ObjectType::ArtPropBasis) {
        auto* basis = CreateAs<Basis>(type);
        basis->Init();
        return basis;
    }

    // The size is a half extent: a member at x = 40 with half 10 covers 30 to 50.
    Interactable* NewMember(float x, float y, float half) {
        auto* member = CreateAs<Interactable>(ObjectType::ArtProp);
        member->SetSize(half, half, half);
        member->SetPosition(x, y, 0.0f, 0.0f);
        return member;
    }
};

TEST_F(BasisTest, TheBoxGrowsOnlyTowardTheSideAMemberPasses) {
    Basis* basis = NewBasis();
    basis->AddChild(NewMember(0.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(basis->m_scale.x, 10.0f);
    EXPECT_FLOAT_EQ(basis->m_position.x, 0.0f);

    basis->AddChild(NewMember(40.0f, 0.0f, 10.0f));
    // From -10 .. 10 to -10 .. 50: the left side stays.
    EXPECT_FLOAT_EQ(basis->m_scale.x, 30.0f);
    // Centre (-10 + 50) / 2 = 20 and half width (50 + 10) / 2 = 30. The y extent is untouched, as
    // both members cover the same range there.
    EXPECT_FLOAT_EQ(basis->m_position.x, 20.0f);
    EXPECT_FLOAT_EQ(basis->m_scale.y, 10.0f);
    EXPECT_TRUE(basis->GetChildren()[1]->HasFlag(ObjectFlags::CollectionMember));

    // Fitting from scratch has to agree with the box built up one member at a time.
    basis->FitToChildren(true);
    EXPECT_FLOAT_EQ(basis->m_scale.x, 30.0f);
    EXPECT_FLOAT_EQ(basis->m_position.x, 20.0f);
}

TEST_F(BasisTest, GrowActsOnlyWhileGrowMembersIsSet) {
    Basis* basis = NewBasis();
    basis->AddChild(NewMember(-20.0f, 0.0f, 10.0f));
    basis->AddChild(NewMember(20.0f, 0.0f, 10.0f));
    // With the flag clear, the members keep their size.
    basis->Grow(5.0f, 5.0f, 5.0f);
    EXPECT_FLOAT_EQ(basis->GetChildren()[0]->m_scale.x, 10.0f);

    basis->m_growMembers = 1;
    // Growth is added to the half size, 10 + 5 = 15, and only x is asked for.
    basis->Grow(5.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(basis->GetChildren()[0]->m_scale.x, 15.0f);
    // The box widened by 5 each side, so the members move 5 apart each.
    EXPECT_FLOAT_EQ(basis->GetChildren()[0]->m_position.x, -25.0f);
    EXPECT_FLOAT_EQ(basis->GetChildren()[1]->m_position.x, 25.0f);
}

TEST_F(BasisTest, KillChildrenLeavesNoSizeAtTheOrigin) {
    Basis* basis = NewBasis();
    Interactable* member = NewMember(30.0f, 40.0f, 10.0f);
    basis->AddChild(member);
    // The member stood at (30, 40), so a box left over from it would show in either the scale or
    // the position.
    basis->KillChildren();
    EXPECT_TRUE(member->IsDead());
    EXPECT_EQ(basis->m_scale.Length(), 0.0f);
    EXPECT_EQ(basis->m_position.Xyz().Length(), 0.0f);
    EXPECT_EQ(basis->m_position.w, 0.0f);
}

TEST_F(BasisTest, CloneKeepsTheNameAndClonesEveryMember) {
    Basis* basis = NewBasis();
    basis->m_basisName = "Rocks";
    basis->AddChild(NewMember(0.0f, 0.0f, 10.0f));
    basis->AddChild(NewMember(40.0f, 0.0f, 10.0f));
    auto* clone = dynamic_cast<Basis*>(basis->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_basisName, "Rocks");
    ASSERT_EQ(clone->GetChildren().size(), 2u);
    EXPECT_NE(clone->GetChildren()[0], basis->GetChildren()[0]);
    // Cloned members stay where their originals stand; they are not shifted.
    EXPECT_FLOAT_EQ(clone->GetChildren()[1]->m_position.x, 40.0f);
    EXPECT_NE(clone->m_outlineLand, nullptr);
    // Killing a basis kills its outline land, so a land shared by two would vanish from the
    // survivor.
    EXPECT_NE(clone->m_outlineLand, basis->m_outlineLand);
}

TEST_F(BasisTest, TheOutlineLandIsHiddenFollowsTheGroupAndDiesWithIt) {
    Basis* basis = NewBasis();
    Land* land = basis->m_outlineLand.Get();
    ASSERT_NE(land, nullptr);
    EXPECT_TRUE(land->m_disabled);
    EXPECT_FALSE(land->HasFlag(ObjectFlags::Visible));
    ASSERT_NE(land->GetPolygon(), nullptr);

    basis->AddChild(NewMember(0.0f, 0.0f, 10.0f));
    basis->EditorUpdate();
    // One point for each corner of the group's box.
    EXPECT_EQ(land->GetPolygon()->m_points.size(), 4u);
    basis->EditorUpdate();
    EXPECT_EQ(land->GetPolygon()->m_points.size(), 4u) << "rebuilt, not appended";
    // The group's depth, but no land is thinner than twice its least half
    // depth.
    EXPECT_FLOAT_EQ(land->GetDepth(), std::max(basis->GetDepth(), 2.0f * Land::kSmallestHalfDepth));

    basis->Kill();
    EXPECT_TRUE(land->IsDead()) << "a disabled land would outlive every level clear";
}

TEST_F(BasisTest, LandBasisTexturesEveryTerrainMember) {
    auto* basis = static_cast<LandBasis*>(NewBasis(ObjectType::LandBasis));
    auto* a = CreateAs<Land>(ObjectType::Land);
    auto* b = CreateAs<Land>(ObjectType::Land);
    // The texture names are read back from the geometry renderable, so both lands are given one
    // before the basis sets them.
    a->SetRenderableType(RenderableType::Geometry);
    b->SetRenderableType(RenderableType::Geometry);
    basis->AddChild(a);
    basis->AddChild(b);
    basis->AddChild(NewMember(0.0f, 0.0f, 5.0f));  // not terrain: skipped
    basis->SetTopTexture("Grass");
    basis->SetFrontTexture("Rock");
    for (Land* land : {a, b}) {
        ASSERT_NE(land->GetGeometryRenderable(), nullptr);
        EXPECT_EQ(land->GetGeometryRenderable()->GetTopTextureName(), "Grass");
        EXPECT_EQ(land->GetGeometryRenderable()->GetFrontTextureName(), "Rock");
    }
}

}  // namespace
