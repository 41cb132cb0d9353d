/*
 * Tests how a body's collision shapes and tile offsets are written to its model folder and read
 * back. The fixture's bodies have meshes that point at one shared Rock folder, so a file saved
 * through one body is picked up by the next. Saving expresses shapes in the body's own frame, and
 * loading places them in the world by the position and angle of the body that reads them. Tile
 * offsets make the same round trip through bus messages.
 */
#include <gtest/gtest.h>

#include "data/LevelTestSupport.h"
#include "objects/Interactable.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/LineShape.h"
#include "rendering/MeshRenderable.h"

// The shape and tile-offset files of a model folder.

namespace {

class ShapeFile : public LevelFixture {
protected:
    ShapeFile() { std::filesystem::create_directories(scratch.Path("Assets/GameObjects/Rock")); }

    // A body drawn by a mesh renderable of the Rock folder, placed and turned.
    Interactable* MakeBody(float x, float y, float angle) {
        auto* body = CreateAs<Interactable>(ObjectType::ArtProp);
        body->SetRenderableType(RenderableType::Mesh);
        MeshRenderable* mesh = body->GetMeshRenderable();
        // EXPECT and not ASSERT, since gtest allows ASSERT only in functions returning void. The
        // null check below then guards the writes.
        EXPECT_NE(mesh, nullptr);
        if (mesh != nullptr) {
            // The folder decides where both files lie, and the name is the prefix of
            // RockTileOffset.xml; Shape.xml is named the same for every model.
            mesh->m_artName = "Rock";
            mesh->m_artFolder = "Assets/GameObjects/Rock";
        }
        body->m_position = Vector4(x, y, 0.0f, 0.0f);
        body->m_angle = angle;
        return body;
    }
    std::string ShapeText() { return scratch.Read("Assets/GameObjects/Rock/Shape.xml"); }
    void WriteShape(const std::string& text) { scratch.Write("Assets/GameObjects/Rock/Shape.xml", text); }
};

// The body is turned by 90 degrees and the circle lies at a world offset of (0, 10), which turned
// back gives the stored centre (10, 0). Loading turns it forward again and adds (100, 50), giving
// (100, 60). The tolerance allows for rounding in the rotation.
TEST_F(ShapeFile, ShapesAreStoredAboutTheBodyAndComeBackInTheWorld) {
    Interactable* body = MakeBody(100.0f, 50.0f, 90.0f);
    Shape* circle = body->AddShape(ShapeKind::Circle);
    ASSERT_NE(circle, nullptr);
    static_cast<CircleShape*>(circle)->m_radius = 7.0f;
    circle->SetPosition(Vector4(100.0f, 60.0f, 0.0f, 0.0f));
    ASSERT_TRUE(serializer().SaveShapes(*body));
    TiXmlDocument document;
    document.Parse(ShapeText().c_str());
    const Vector4 local = xml::ReadVector4(xml::FirstChild(xml::FirstChild(&document, "Shape"), "CircleShape"), "Center");
    EXPECT_NEAR(local.x, 10.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    // The body's own shape is where it was.
    EXPECT_FLOAT_EQ(circle->GetPosition().y, 60.0f);

    Interactable* again = MakeBody(100.0f, 50.0f, 90.0f);
    serializer().LoadShapes(*again);
    ASSERT_EQ(again->m_shapes.size(), 1u);
    EXPECT_NEAR(again->m_shapes[0]->GetPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(again->m_shapes[0]->GetPosition().y, 60.0f, 1e-3f);
    EXPECT_EQ(static_cast<CircleShape*>(again->m_shapes[0])->m_radius, 7.0f);
    // A file without Basis elements still yields one basis, which keeps the local centre, x 10,
    // and not the world one.
    ASSERT_EQ(again->m_bases.size(), 1u);
    EXPECT_NEAR(again->m_bases[0][0].x, 10.0f, 1e-3f);
}

// The first basis decides which shapes exist; the second adds another set of centres for them,
// indexed by basis and then by shape. Its radius also replaces the first one's, so the circle ends
// with 9 and not 5.
TEST_F(ShapeFile, BasesPlaceTheShapesOfTheFirstOne) {
    WriteShape(
        "<Shape Width=\"1\" Height=\"1\">"
        "<Basis><CircleShape Radius=\"5\"><Center x=\"1\" y=\"2\" z=\"0\" w=\"0\"/></CircleShape></Basis>"
        "<Basis><CircleShape Radius=\"9\"><Center x=\"3\" y=\"4\" z=\"0\" w=\"0\"/></CircleShape>"
        "<BoxShape><Center x=\"0\" y=\"0\" z=\"0\" w=\"0\"/></BoxShape></Basis>"
        "</Shape>");
    Interactable* body = MakeBody(0.0f, 0.0f, 0.0f);
    serializer().LoadShapes(*body);
    // The extra box of the second basis has no shape to place: skipped.
    ASSERT_EQ(body->m_shapes.size(), 1u);
    ASSERT_EQ(body->m_bases.size(), 2u);
    EXPECT_EQ(body->m_bases[0][0].x, 1.0f);
    EXPECT_EQ(body->m_bases[1][0].y, 4.0f);
    EXPECT_EQ(static_cast<CircleShape*>(body->m_shapes[0])->m_radius, 9.0f);
}

TEST_F(ShapeFile, CirclesAreMadeBeforeBoxesWhateverTheFileOrder) {
    WriteShape(
        "<Shape><BoxShape Angle=\"30\"><Center x=\"5\" y=\"0\" z=\"0\" w=\"0\"/><Scale x=\"4\" y=\"2\" z=\"0\"/>"
        "</BoxShape><CircleShape Radius=\"3\"/></Shape>");
    Interactable* body = MakeBody(0.0f, 0.0f, 0.0f);
    serializer().LoadShapes(*body);
    ASSERT_EQ(body->m_shapes.size(), 2u);
    EXPECT_EQ(body->m_shapes[0]->GetType(), ShapeKind::Circle);
    auto* box = static_cast<BoxShape*>(body->m_shapes[1]);
    EXPECT_EQ(box->GetType(), ShapeKind::Box);
    // Scale holds half extents: x 4 is a half width of 4, so the box is 8 wide.
    EXPECT_EQ(box->m_halfWidth, 4.0f);
    EXPECT_EQ(box->m_halfHeight, 2.0f);
    EXPECT_EQ(box->GetAngle(), 30.0f);
}

TEST_F(ShapeFile, LinesAreNotWrittenAndMissingFilesChangeNothing) {
    Interactable* body = MakeBody(0.0f, 0.0f, 0.0f);
    body->AddShape(ShapeKind::Line);
    ASSERT_TRUE(serializer().SaveShapes(*body));
    const std::string text = ShapeText();
    EXPECT_NE(text.find("<Shape Width="), std::string::npos);
    EXPECT_EQ(text.find("LineShape"), std::string::npos);

    // The folder is shared, so the file saved above has to go before a body can meet a missing
    // one.
    std::filesystem::remove(scratch.Path("Assets/GameObjects/Rock/Shape.xml"));
    Interactable* other = MakeBody(0.0f, 0.0f, 0.0f);
    serializer().LoadShapes(*other);
    EXPECT_TRUE(other->m_shapes.empty());
    // A body without a mesh writes nothing and does not fail.
    auto* plain = CreateAs<Interactable>(ObjectType::ArtProp);
    EXPECT_FALSE(serializer().SaveShapes(*plain));
}

TEST_F(ShapeFile, TileOffsetsRoundTripAndAMissingOneReadsZero) {
    Interactable* body = MakeBody(0.0f, 0.0f, 0.0f);
    body->m_rightOffset = 12.0f;
    body->m_leftOffset = -3.0f;
    auto write = MakeMessage<MsgWriteTileOffset>();
    write.object = body;
    engine->Bus().Broadcast(write);
    EXPECT_TRUE(scratch.Exists("Assets/GameObjects/Rock/RockTileOffset.xml"));

    Interactable* other = MakeBody(0.0f, 0.0f, 0.0f);
    auto read = MakeMessage<MsgReadTileOffset>();
    read.object = other;
    engine->Bus().Broadcast(read);
    EXPECT_EQ(other->m_rightOffset, 12.0f);
    EXPECT_EQ(other->m_leftOffset, -3.0f);

    // The same body is read again while its left offset is still -3, so the zero shows that an
    // absent attribute resets the field instead of leaving it.
    scratch.Write("Assets/GameObjects/Rock/RockTileOffset.xml", "<TilingOffset RightOffset=\"4\"/>");
    engine->Bus().Broadcast(read);
    EXPECT_EQ(other->m_rightOffset, 4.0f);
    EXPECT_EQ(other->m_leftOffset, 0.0f);
}

}  // namespace
