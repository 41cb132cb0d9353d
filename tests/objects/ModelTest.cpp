/*
 * Exercises models through the message bus and then reads the results back from three places: the
 * model's own fields, the message ids recorded by the spy, and the drawn and hidden lists kept by
 * the graphics object. The models come from create messages sent by the fixture, so they live in
 * the object manager and die with it. The meshes are built by hand and owned by the test class,
 * while the renderables only borrow them, which makes the teardown order matter.
 */
#include <gtest/gtest.h>

#include "objects/Model.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/Graphics.h"
#include "rendering/Mesh.h"
#include "rendering/MeshRenderable.h"

namespace {

class ModelTest : public ObjectFixture {
protected:
    Model* NewModel() { return CreateAs<Model>(ObjectType::Model); }
    const Graphics& GetGraphics() { return Engine().GetGraphics(); }

    // A mesh renderable on a mesh of those extents, made without a context;
    // zero extents stand for art that gave no mesh.
    Model* NewMeshModel(Vector3 extents) {
        Model* model = NewModel();
        model->SetMesh("Box");
        // Returns before a mesh is attached, so the model has a mesh renderable but no extents to
        // size it by.
        if (extents == Vector3()) return model;
        auto mesh = std::make_unique<Mesh>(nullptr, "test");
        // The vertex list only has to be non-empty; the extents below are written by hand instead
        // of being measured from it.
        mesh->m_vertices.resize(1);
        mesh->m_width = extents.x;
        mesh->m_height = extents.y;
        mesh->m_depth = extents.z;
        // The renderable gets a raw pointer. Moving the unique_ptr into the vector does not move
        // the mesh itself, so the pointer stays good even when the vector grows.
        model->GetMeshRenderable()->m_mesh = mesh.get();
        m_meshes.push_back(std::move(mesh));
        return model;
    }
    // The manager and engine go first, while the meshes their renderables point to still exist.
    // Clearing the meshes first would leave dangling pointers during the shutdown.
    void TearDown() override {
        ObjectFixture::TearDown();
        m_meshes.clear();
    }
    std::vector<std::unique_ptr<Mesh>> m_meshes;
};

TEST_F(ModelTest, StartsWithTheModelDefaults) {
    Model* model = NewModel();
    EXPECT_EQ(model->m_type, ObjectType::Model);
    EXPECT_EQ(model->m_flags, ObjectFlags::Visible | ObjectFlags::Active | ObjectFlags::ShadowCaster);
    EXPECT_EQ(model->GetRenderable(), nullptr);
    EXPECT_EQ(model->m_leftOffset, 0.0f);
    EXPECT_EQ(model->m_rightOffset, 0.0f);
}

// With a mesh, size is scale times mesh extent: height 10 on a mesh of height 4 gives scale 10 / 4
// = 2.5. Without one, scale is half the size, so height 10 gives scale 5 and an untouched scale of
// 1 reads as width 2.
TEST_F(ModelTest, SizeIsAFactorOfTheMeshOrAHalfExtentWithout) {
    struct Case {
        const char* what;
        bool mesh;
        Vector3 extents;
        float height, scaleY, width;
    };
    // Scale x stays 1: the width is the mesh width, or 2 without a mesh.
    const Case cases[] = {
        {"mesh of height 4", true, {3.0f, 4.0f, 5.0f}, 10.0f, 2.5f, 3.0f},
        {"no renderable", false, {}, 10.0f, 5.0f, 2.0f},
        // A mesh renderable whose art gave no mesh sizes like a plain model.
        {"mesh without extents", true, {0.0f, 0.0f, 0.0f}, 10.0f, 5.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model* model = c.mesh ? NewMeshModel(c.extents) : NewModel();
        model->SetHeight(c.height);
        EXPECT_FLOAT_EQ(model->m_scale.y, c.scaleY);
        EXPECT_FLOAT_EQ(model->GetHeight(), c.height);
        EXPECT_FLOAT_EQ(model->GetModelHeight(), c.height);
        EXPECT_FLOAT_EQ(model->GetWidth(), c.width);
        model->SetDepth(20.0f);
        EXPECT_FLOAT_EQ(model->GetDepth(), 20.0f);
    }
}

// Bounds are half extents. With the mesh they are extent times scale over two: 4 * 2 / 2 = 4, 6 *
// 1 / 2 = 3 and 8 * 0.5 / 2 = 2. Without a mesh the scale already is the half extent, so it is
// taken as it stands.
TEST_F(ModelTest, BoundsFollowTheMesh) {
    Model* model = NewMeshModel({4.0f, 6.0f, 8.0f});
    model->m_scale = Vector3(2.0f, 1.0f, 0.5f);
    model->ComputeBounds();
    EXPECT_EQ(model->m_bounds, Vector4(4.0f, 3.0f, 2.0f, 0.0f));
    Model* plain = NewModel();
    plain->m_scale = Vector3(2.0f, 1.0f, 0.5f);
    plain->ComputeBounds();
    EXPECT_EQ(plain->m_bounds, Vector4(2.0f, 1.0f, 0.5f, 0.0f));
}

TEST_F(ModelTest, GeometrySizeIsItsOutlineBox) {
    Model* model = NewModel();
    model->SetRenderableType(RenderableType::Geometry);
    model->GetGeometryRenderable()->m_halfWidth = 30.0f;
    model->GetGeometryRenderable()->m_halfHeight = 20.0f;
    // Twice the half sizes: 2 * 30 and 2 * 20. The outline is flat and sets no depth, so depth is
    // the 2 of a meshless model at scale 1.
    EXPECT_EQ(model->GetWidth(), 60.0f);
    EXPECT_EQ(model->GetHeight(), 40.0f);
    EXPECT_EQ(model->GetDepth(), 2.0f);
}

TEST_F(ModelTest, VisibilityMovesMeshesBetweenTheDrawnAndHiddenLists) {
    Model* model = NewMeshModel({1.0f, 1.0f, 1.0f});
    // A new model is already visible, so this changes nothing and must send no message.
    model->SetVisible(true);
    EXPECT_EQ(Spy().Count(MsgShowRenderable) + Spy().Count(MsgHideRenderable), 0);
    model->SetVisible(false);
    EXPECT_EQ(GetGraphics().HiddenRenderables().size(), 1u);
    // Repeats the current state, so the hide count below stays at one; only a real change is
    // announced.
    model->SetVisible(false);
    model->SetVisible(true);
    EXPECT_EQ(Spy().Count(MsgHideRenderable), 1);
    EXPECT_EQ(Spy().Count(MsgShowRenderable), 1);
    EXPECT_EQ(GetGraphics().DrawnRenderables().size(), 1u);

    // A quad loses its Visible flag like any model but sends no hide message, so the count is
    // still the one from the mesh model.
    Model* quad = NewModel();
    quad->SetRenderableType(RenderableType::Quad);
    quad->SetVisible(false);
    EXPECT_FALSE(quad->HasFlag(ObjectFlags::Visible));
    EXPECT_EQ(Spy().Count(MsgHideRenderable), 1);
}

// The chain is three deep to show that disabling reaches past direct children. The grandchild is
// no Model, so its m_disabled field is checked instead of its visibility.
TEST_F(ModelTest, DisablingHidesTheModelAndDisablesEveryDescendant) {
    Model* model = NewMeshModel({1.0f, 1.0f, 1.0f});
    Model* child = NewModel();
    Object* grandchild = Create(ObjectType::Fog);
    model->AddChild(child);
    child->AddChild(grandchild);
    model->SetDisabled(true);
    EXPECT_FALSE(model->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(child->HasFlag(ObjectFlags::Visible));
    EXPECT_TRUE(grandchild->m_disabled);
    // Only the top model owns a renderable, so one entry moves to the hidden list although two
    // models were hidden.
    EXPECT_EQ(GetGraphics().HiddenRenderables().size(), 1u);
    model->SetDisabled(false);
    EXPECT_TRUE(model->HasFlag(ObjectFlags::Visible));
    EXPECT_EQ(GetGraphics().DrawnRenderables().size(), 1u);
}

TEST_F(ModelTest, OneRenderablePerModelWhateverItsKindChanges) {
    Model* model = NewModel();
    model->SetMesh("Rock");
    MeshRenderable* mesh = model->GetMeshRenderable();
    model->m_leftOffset = 3.0f;
    // A second mesh name reuses the existing renderable, changes its art and resets the offset set
    // above. The drawn list therefore still holds one entry.
    model->SetMesh("Tree");
    EXPECT_EQ(model->GetMeshRenderable(), mesh);
    EXPECT_EQ(mesh->GetArtName(), "Tree");
    EXPECT_EQ(model->m_leftOffset, 0.0f);
    EXPECT_EQ(GetGraphics().DrawnRenderables().size(), 1u);

    // A change of kind destroys the old renderable and registers a new one, so the drawn count
    // stays at one instead of rising to two.
    model->SetRenderableType(RenderableType::Geometry);
    EXPECT_EQ(model->GetMeshRenderable(), nullptr);
    ASSERT_NE(model->GetGeometryRenderable(), nullptr);
    EXPECT_EQ(Spy().Count(MsgDestroyRenderable), 1);
    EXPECT_EQ(GetGraphics().DrawnRenderables().size(), 1u);

    // A type that has no renderable still removes the previous one.
    model->SetRenderableType(4);
    EXPECT_EQ(model->GetRenderable(), nullptr);
    EXPECT_EQ(GetGraphics().DrawnRenderables().size(), 0u);
    model->SetRenderableType(RenderableType::Quad);
    model->SetRenderableType(RenderableType::None);
    EXPECT_EQ(model->GetRenderable(), nullptr);
    EXPECT_EQ(GetGraphics().DrawnRenderables().size(), 0u);
}

TEST_F(ModelTest, CloneTakesTheSameRenderContent) {
    Model* mesh = NewMeshModel({1.0f, 1.0f, 1.0f});
    auto* meshClone = dynamic_cast<Model*>(mesh->Clone());
    ASSERT_NE(meshClone, nullptr);
    ASSERT_NE(meshClone->GetMeshRenderable(), nullptr);
    EXPECT_EQ(meshClone->GetMeshRenderable()->GetArtName(), "Box");

    Model* land = NewModel();
    land->SetRenderableType(RenderableType::Geometry);
    GeometryRenderable* geometry = land->GetGeometryRenderable();
    geometry->SetTopTexture("Grass");
    geometry->SetFrontTexture("Dirt");
    geometry->m_topTileX = 1.5f;
    geometry->m_topTileY = 2.5f;
    geometry->m_frontTileX = 3.5f;
    geometry->m_frontTileY = 4.5f;
    // A value no fresh renderable would have, so a clone that copied the outline would show up
    // below.
    geometry->m_halfWidth = 99.0f;
    auto* landClone = dynamic_cast<Model*>(land->Clone());
    ASSERT_NE(landClone, nullptr);
    GeometryRenderable* copied = landClone->GetGeometryRenderable();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, geometry);
    EXPECT_EQ(copied->GetTopTextureName(), "Grass");
    EXPECT_EQ(copied->GetFrontTextureName(), "Dirt");
    EXPECT_EQ(copied->m_topTileX, 1.5f);
    EXPECT_EQ(copied->m_topTileY, 2.5f);
    EXPECT_EQ(copied->m_frontTileX, 3.5f);
    EXPECT_EQ(copied->m_frontTileY, 4.5f);
    // The outline is its owner's to build.
    EXPECT_EQ(copied->m_halfWidth, 0.0f);

    // A quad is not carried over: its clone starts without a renderable.
    Model* quad = NewModel();
    quad->SetRenderableType(RenderableType::Quad);
    auto* quadClone = dynamic_cast<Model*>(quad->Clone());
    ASSERT_NE(quadClone, nullptr);
    EXPECT_EQ(quadClone->GetRenderable(), nullptr);
}

TEST_F(ModelTest, AlphaBeforeARenderableOnlyTintsTheColour) {
    Model* model = NewModel();
    model->SetAlpha(0.25f);
    EXPECT_EQ(model->GetAlpha(), 0.25f);
    // The renderable starts at full alpha and does not pick up the 0.25 set earlier; only a later
    // SetAlpha reaches it.
    model->SetRenderableType(RenderableType::Quad);
    EXPECT_EQ(model->GetRenderable()->m_alpha, 1.0f);
    model->SetAlpha(0.5f);
    EXPECT_EQ(model->GetRenderable()->m_alpha, 0.5f);
}

TEST_F(ModelTest, DeathGivesTheRenderableBack) {
    Model* model = NewMeshModel({1.0f, 1.0f, 1.0f});
    // The renderable is given back during the kill itself, with no manager update in between.
    model->Kill();
    EXPECT_EQ(model->GetRenderable(), nullptr);
    EXPECT_TRUE(GetGraphics().DrawnRenderables().empty());
    // A model without a renderable has nothing to return, so the destroy count stays at the one
    // from the first model.
    Model* bare = NewModel();
    bare->Kill();
    EXPECT_EQ(Spy().Count(MsgDestroyRenderable), 1);
}

}  // namespace
