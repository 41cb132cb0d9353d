#include <gtest/gtest.h>

#include <cstring>

#include "rendering/RenderCommand.h"

// The typed views lay each kind's parameters into the words in their
// documented order, so a record built one way reads the same the other.
TEST(RenderCommand, TypedParametersLandInTheirWords) {
    RenderCommand line = render_command::Line(kDrawArrow, 1, 2, 3, 4, 5, 6, 2.5f, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(line.id, MsgQueueRenderCommand);
    EXPECT_EQ(line.kind, kDrawArrow);
    const float lineWords[11] = {1, 2, 3, 4, 5, 6, 2.5f, 0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(std::memcmp(line.words, lineWords, sizeof lineWords), 0);

    RenderCommand circle = render_command::Circle(1, 2, 3, 10, 5, {1, 0, 0, 1}, 3);
    const float circleWords[10] = {1, 2, 3, 10, 5, 1, 0, 0, 1, 3};
    EXPECT_EQ(std::memcmp(circle.words, circleWords, sizeof circleWords), 0);

    RenderCommand box = render_command::Box(7, 8, 1, 2, 3, {0, 1, 0, 1}, 45, 2);
    const float boxWords[12] = {7, 8, 1, 2, 3, 0, 1, 0, 1, 45, 2};
    EXPECT_EQ(std::memcmp(box.words, boxWords, sizeof boxWords), 0);

    // Unused words stay zero, and a mesh pointer keeps its full width.
    EXPECT_EQ(line.words[15], 0.0f);
    auto* mesh = reinterpret_cast<Mesh*>(uintptr_t{0x123456789abcdef0});
    EXPECT_EQ(render_command::MeshLoad(kFinishMeshLoad, mesh).mesh.mesh, mesh);
}
