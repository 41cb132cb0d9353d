#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstring>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "editor/Tool.h"
#include "editor/ToolBox.h"
#include "objects/ObjectType.h"
#include "physics/PolygonShape.h"
#include "rendering/Graphics.h"
#include "rendering/WindowReadBack.h"
#include "world/Land.h"

namespace {

// Red within a few pixels of (x, y): a line 2 wide may fall either side of
// the pixel its centre maps to. The level's loading cover dims the frame more
// with every frame it stays, so red is a red clearly above green and blue,
// not a full one.
bool RedNear(const WindowFrame& frame, int x, int y) {
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= frame.width || py >= frame.height) continue;
            const uint8_t* p = frame.At(px, py);
            if (p[0] > p[1] + 25 && p[0] > p[2] + 20) return true;
        }
    }
    return false;
}

// The point at depth z under a window pixel, from the camera's own answer,
// so no stray pointer event of the shared display can move it.
Vector3 WorldAt(GameEngine& engine, int x, int y, float z) {
    auto camera = MakeMessage<MsgGetCameraPosition>();
    engine.Bus().Broadcast(camera);
    auto ray = MakeMessage<MsgScreenToWorld>();
    ray.x = static_cast<float>(x);
    ray.y = static_cast<float>(y);
    engine.Bus().Broadcast(ray);
    const Vector3 eye(camera.x, camera.y, camera.z);
    const Vector3 direction(ray.x, ray.y, ray.z);
    if (direction.z == 0.0f) return eye;
    return eye + direction * ((z - eye.z) / direction.z);
}

// A tool that shows the outline of a land under it, as a tool snapping an
// object to the ground does, in the editor's tool drawing pass.
class OutlineDrawer : public Tool {
public:
    OutlineDrawer(GameEngine& engine, Land* land) : Tool(engine, &m_here, &m_keys), m_land(land) {
        m_selected = true;
    }
    void Draw(Graphics& graphics) override {
        if (Land* land = m_land.Get()) land->DrawOutline(graphics);
    }

private:
    Vector4 m_here;
    uint32_t m_keys = 0;
    ObjectPtr<Land> m_land;
};

// In the running editor a click on a land's front face selects it with the
// land tool, and its outline drawn by a tool shows as red lines along its
// edges.
TEST(LandEditor, AClickPicksTheLandAndItsOutlineIsDrawnInRed) {
    EditorSession session;
    session.OpenEditor();
    ASSERT_TRUE(session.Editor().IsActive());

    // A triangle land whose corners lie under three window pixels, at the
    // cursor plane's depth, so its outline maps back onto those pixels as the
    // view stands now.
    const int corners[3][2] = {{300, 200}, {600, 200}, {450, 450}};
    auto makeTriangle = [&]() -> Land* {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Land;
        session.engine.Bus().Broadcast(create);
        auto* made = dynamic_cast<Land*>(create.object);
        if (made == nullptr) return nullptr;
        made->BuildShapes();
        for (const auto& corner : corners) {
            const Vector3 p = WorldAt(session.engine, corner[0], corner[1], -200.0f);
            made->AddVertex(p.x, p.y, p.z);
        }
        made->ClosePolygon(true);
        made->SetDepth(200.0f);
        made->Init();
        return made;
    };
    Land* land = makeTriangle();
    ASSERT_NE(land, nullptr);
    ASSERT_EQ(land->OutlineLines().size(), 3u);

    // A click on its face. Other test programs' windows opening on the same
    // display can send this window a pointer event of their own now and then,
    // so a click that landed elsewhere is tried again.
    Tool* tool = nullptr;
    for (int attempt = 0; attempt < 3; ++attempt) {
        session.MoveMouse(450, 280);
        session.Frames(1);
        session.Click(1);
        tool = session.Box().CurrentTool();
        if (tool != nullptr && tool->CurrentObject() == land) break;
        session.Click(3);
    }
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->m_toolPath, "Geometry/Land");
    EXPECT_EQ(tool->CurrentObject(), land);
    EXPECT_TRUE(tool->IsSelected());
    // A right click lets it go, so the selection's corner marks leave the
    // frame to the outline.
    session.Click(3);
    EXPECT_FALSE(tool->IsSelected());

    // A stray pointer event at the window's edge may have panned the view
    // meanwhile: the land drawn is laid out under the view as it is now.
    Land* shown = makeTriangle();
    ASSERT_NE(shown, nullptr);
    land->Kill();
    OutlineDrawer drawer(session.engine, shown);
    auto registerDraw = MakeMessage<MsgRegisterToolDraw>();
    registerDraw.tool = &drawer;
    session.engine.Bus().Broadcast(registerDraw);
    const WindowFrame frame = DrawAndReadFrame(session.engine);
    ASSERT_GT(frame.width, 600);
    ASSERT_GT(frame.height, 450);
    // Along each of the three sides, the closing one included.
    for (int i = 0; i < 3; ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % 3];
        for (float f : {0.25f, 0.5f, 0.75f}) {
            const int x = static_cast<int>(a[0] + (b[0] - a[0]) * f);
            const int y = static_cast<int>(a[1] + (b[1] - a[1]) * f);
            EXPECT_TRUE(RedNear(frame, x, y)) << "side " << i << " at " << x << "," << y;
        }
    }
    EXPECT_FALSE(RedNear(frame, 450, 300)) << "inside the triangle nothing is red";
    EXPECT_FALSE(RedNear(frame, 800, 600));
}

}  // namespace
