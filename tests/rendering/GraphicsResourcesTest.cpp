/*
 * Exercises the resource side of Graphics with a live GL context: shaders and programs, textures,
 * refused meshes and clips, the GL state cache, the render targets and the rebuilding of the
 * batches. The tests share one rig, so cached resources, the target size and the loaded level
 * carry over from one test to the next. Texture counts are therefore compared before and after a
 * step, and a test that resizes puts the old size back. Files for the failure cases are written
 * under the build folder, and a failure that would end the game arrives as a thrown FatalCall.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/GameEngine.h"
#include "rendering/DeferredShader.h"
#include "rendering/GLStateCache.h"
#include "rendering/Graphics.h"
#include "rendering/Mesh.h"
#include "rendering/ShaderProgram.h"
#include "objects/Model.h"
#include "rendering/Texture.h"

using rendertest::FatalCall;
using rendertest::RenderRig;

namespace {

// The rig is static so that one renderer serves the whole suite; the fixture objects made for each
// test hold no state of their own.
class GraphicsResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rig = new RenderRig(64, 48); }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    static Graphics& Gfx() { return rig->Gfx(); }

    // Writes a file under the build folder and answers its path.
    static std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = std::string(ZEPALUNE_BINARY_DIR) + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Binary mode keeps line ends as given, which the test with
        // \r\n needs.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The texture's pixels as RGBA bytes, OpenGL's bottom row first.
    static std::vector<int> TexturePixels(const Texture& texture) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(texture.m_width) * texture.m_height * 4);
        glBindTexture(GL_TEXTURE_2D, texture.m_texture);
        // Rows come back without padding, so the buffer of width x height x 4 bytes is filled
        // exactly: 16 bytes for a 2 x 2 picture.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // Widened to int so that the values compare directly with the expected lists and a failed
        // comparison prints numbers instead of characters.
        return std::vector<int>(bytes.begin(), bytes.end());
    }

    static RenderRig* rig;
};

RenderRig* GraphicsResources::rig = nullptr;

TEST_F(GraphicsResources, InitBuildsTheSeventeenProgramsFromThirtyFiles) {
    const char* names[] = {"new_light",   "primitive",      "deferred_pass2", "shadow_pass",     "font_shader",
                           "stencil_pass", "skybox",        "background",     "ui",              "bright_pass",
                           "blur_pass",   "deferred_results", "emissive_pass", "stencil_shadow", "particle",
                           "particle_update", "particle_draw"};
    for (const char* name : names) {
        const ShaderProgram* program = Gfx().FindProgram(name);
        // Stops here on a missing program, because the next lines read through the pointer.
        ASSERT_NE(nullptr, program) << name;
        GLint linked = GL_FALSE;
        glGetProgramiv(program->program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(GL_TRUE, linked) << name;
    }
    EXPECT_EQ(17u, Gfx().Programs().size());
    // "ui.vs" is compiled once for the five programs that use it.
    EXPECT_EQ(30u, Gfx().ShaderObjects().size());
    EXPECT_EQ(1u, Gfx().ShaderObjects().count("Assets/Shaders/ui.vs"));
    EXPECT_EQ(nullptr, Gfx().FindProgram("no_such_program"));

    // Every program records the table; a name it does not use is -1.
    const ShaderProgram& ui = *Gfx().FindProgram("ui");
    EXPECT_GE(ui.Location(Uniform::Alpha), 0);
    // GL silently ignores a uniform write to location -1, so one table of names can serve programs
    // that each use a different part of it.
    EXPECT_EQ(-1, ui.Location(Uniform::Bones));
    EXPECT_GE(Gfx().FindProgram("new_light")->Location(Uniform::Bones), 0);
    EXPECT_GE(Gfx().FindProgram("deferred_results")->Location(Uniform::FogFar), 0);
}

TEST_F(GraphicsResources, SkyboxFacesShareOneClampedTexture) {
    const auto& faces = Gfx().SkyboxTextures();
    for (Texture* face : faces) EXPECT_EQ(faces[0], face);
    ASSERT_NE(nullptr, faces[0]);
    EXPECT_EQ("testskybox", faces[0]->m_name);
    glBindTexture(GL_TEXTURE_2D, faces[0]->m_texture);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    // With a repeating wrap, linear filtering at a face's border would mix in texels from the
    // opposite edge and show a seam.
    EXPECT_EQ(GL_CLAMP_TO_EDGE, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(GraphicsResources, DefaultTexturesHoldTheirColours) {
    // Under the usual 2c - 1 decoding of normal maps, 128 becomes about 0.004 and 255 becomes 1,
    // so the third colour stands for a normal that points almost straight out of the surface.
    const struct {
        const char* path;
        int rgba[4];
    } defaults[] = {{Graphics::kWhiteTexture, {255, 255, 255, 255}},
                    {Graphics::kBlackTexture, {0, 0, 0, 255}},
                    {Graphics::kNormalTexture, {128, 128, 255, 255}}};
    for (const auto& entry : defaults) {
        Texture* texture = Gfx().GetTexture(entry.path);
        const std::vector<int> pixels = TexturePixels(*texture);
        // The first four values are the bottom left pixel; the rest of the picture is not
        // compared.
        for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(entry.rgba[channel], pixels[channel]) << entry.path;
    }
}

TEST_F(GraphicsResources, EveryPngLayoutLoadsAsRgbaWithItsTopRowAtTheTop) {
    // 2 x 2 pictures: top row red, white; bottom row green, blue (grey ones:
    // white over black). OpenGL's first row is the bottom one.
    struct Case {
        const char* file;
        // Sixteen values in the order bottom left, bottom right, top left, top right, each as red,
        // green, blue, alpha. In rgba32.png the blue pixel has alpha 0 and the white one 128, so a
        // lost alpha channel or a flipped picture both show up.
        std::vector<int> bottomThenTop;
    };
    const Case cases[] = {
        {"rgb24.png", {0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255}},
        {"rgba32.png", {0, 255, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 128}},
        {"paletted.png", {0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255}},
        {"paletted_alpha.png", {0, 255, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 128}},
        {"grey.png", {0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"grey_alpha.png", {0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 128}},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("tests/rendering/data/") + c.file;
        Texture* texture = Gfx().GetTexture(path.c_str());
        ASSERT_NE(nullptr, texture) << c.file;
        EXPECT_EQ(2, texture->m_width);
        EXPECT_EQ(2, texture->m_height);
        EXPECT_EQ(path, texture->m_path);
        GLint format = 0;
        glBindTexture(GL_TEXTURE_2D, texture->m_texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        // The stored format is the same for grey and paletted files, so the loader has to expand
        // them to four channels instead of keeping the layout of the file.
        EXPECT_EQ(GL_RGBA8, format) << c.file;
        EXPECT_EQ(c.bottomThenTop, TexturePixels(*texture)) << c.file;
        EXPECT_EQ(texture, Gfx().GetTexture(path.c_str())) << "one record per path";
    }
}

TEST_F(GraphicsResources, TextureNamesDropFolderAndFourCharacters) {
    EXPECT_EQ("white", Texture::NameOf("Assets/Shaders/white.png"));
    EXPECT_EQ("play", Texture::NameOf("Assets/UI/Menu/play.png"));
    EXPECT_EQ("a.", Texture::NameOf("Assets/a.jpeg"));  // four characters, whatever the extension
    // A backslash ends the folder part just as a slash does.
    EXPECT_EQ("sky", Texture::NameOf("Data\\sky.png"));
    // The file name is exactly four characters long, so the cut leaves an empty name; this is the
    // shortest name it fits.
    EXPECT_EQ("", Texture::NameOf("Assets/.png"));
}

TEST_F(GraphicsResources, UnreadablePngTakesTheFatalPath) {
    const char* paths[] = {"tests/rendering/data/broken.png", "tests/rendering/data/missing.png"};
    const std::size_t before = Gfx().TextureCount();
    for (const char* path : paths) {
        // The fatal path leaves GetTexture by throwing, so the line after the call runs just when
        // the load wrongly returned.
        try {
            Gfx().GetTexture(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const FatalCall& fatal) {
            EXPECT_EQ(std::string("Can't open ") + path + ". Game will now terminate.", fatal.message);
            EXPECT_EQ("PNG loading error", fatal.caption);
        }
    }
    EXPECT_EQ(before, Gfx().TextureCount()) << "a failed load is not cached";
    // A null path is answered with null and does not take the fatal path; a throw here would fail
    // the test.
    EXPECT_EQ(nullptr, Gfx().GetTexture(nullptr));
}

// Art a data file names is never a reason to end the game: whatever is wrong
// with the file, the white texture stands in, with one line per path.
TEST_F(GraphicsResources, UnusableArtTexturesGiveTheStandInWithOneLine) {
    // The length is passed explicitly because the literal contains NUL bytes, at the first of
    // which the string would otherwise end. At four bytes a pixel the claimed 200000 x 150000
    // picture would need 120 GB, so the size has to be refused before memory is taken for it.
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x00\x03\x0d\x40\x00\x02\x49\xf0\x08\x06\0\0\0", 29);
    struct Row {
        std::string path;
        const char* reason;
    };
    const std::string pipe = std::string(ZEPALUNE_BINARY_DIR) + "/art-pipe.png";
    // A pipe left behind by a run that stopped early would make mkfifo fail because the path
    // exists.
    std::filesystem::remove(pipe);
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does. A loader that opened the file before looking at its type could hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string folder = std::string(ZEPALUNE_BINARY_DIR) + "/art-folder.png";
    std::filesystem::create_directories(folder);
    const Row rows[] = {
        {WriteFile("art-damaged.png", "\x89PNG\r\n\x1a\n and then nothing"), "the image cannot be decoded"},
        {WriteFile("art-empty.png", ""), "the image cannot be decoded"},
        {WriteFile("art-huge.png", header + std::string(100, '\0')), "the image claims 200000 x 150000 pixels"},
        {pipe, "the file is not a regular file"},
        {folder, "the file is a folder"},
        {std::string(ZEPALUNE_BINARY_DIR) + "/art-missing.png", "the file is missing"},
    };
    // Fetched before the count is taken, so that loading the white texture cannot itself change
    // the count compared below.
    Texture* white = Gfx().GetTexture(Graphics::kWhiteTexture);
    const std::size_t before = Gfx().TextureCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Gfx().GetArtTexture(row.path.c_str()), white);
        EXPECT_EQ(Gfx().GetArtTexture(row.path.c_str()), white);
        const std::string lines = testing::internal::GetCapturedStdout();
        EXPECT_NE(lines.find(row.reason), std::string::npos) << lines;
        EXPECT_NE(lines.find("the default texture stands in"), std::string::npos) << lines;
        // The first line break is also the last character, which means exactly one line. Empty
        // output would pass this check, since both sides would then be npos, but the two searches
        // above fail on it.
        EXPECT_EQ(lines.find('\n'), lines.size() - 1) << "one line, however often it is asked for:\n" << lines;
    }
    // Standing in adds no texture record, even after two requests for each of the six paths.
    EXPECT_EQ(before, Gfx().TextureCount());
    // The same path through the message the readers send.
    auto get = MakeMessage<MsgGetTexture>();
    // The message holds a bare character pointer, so the string it comes from has to stay alive
    // until the message is handled; rows does.
    get.path = rows[0].path.c_str();
    Gfx().HandleMessage(get);
    // The handler writes its answer into the message that was passed in.
    EXPECT_EQ(get.texture, white);
    // A good image still loads as itself.
    Texture* panel = Gfx().GetArtTexture("Assets/UI/panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel, white);
    std::filesystem::remove(pipe);
    std::filesystem::remove(folder);
}

// A folder or pipe in place of a mesh or a clip is refused as a damaged file
// is: the mesh draws nothing, the clip is null, and nothing waits or allocates
// for a length a folder claims.
TEST_F(GraphicsResources, MeshAndClipThatAreNotFilesAreRefused) {
    const std::string base = std::string(ZEPALUNE_BINARY_DIR) + "/not-a-file";
    // Clears what an interrupted run may have left, since mkfifo fails on a path that exists.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base + "/folder.mesh");
    std::filesystem::create_directories(base + "/folder.anim");
    ASSERT_EQ(::mkfifo((base + "/pipe.mesh").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((base + "/pipe.anim").c_str(), 0644), 0);
    for (const char* name : {"folder", "pipe"}) {
        SCOPED_TRACE(name);
        const std::string mesh = base + "/" + name + ".mesh";
        const std::string clip = base + "/" + name + ".anim";
        testing::internal::CaptureStdout();
        Mesh* refused = Gfx().GetMesh(mesh.c_str());
        EXPECT_EQ(Gfx().GetAnimation(clip.c_str()), nullptr);
        const std::string lines = testing::internal::GetCapturedStdout();
        // A refused mesh still comes back as an object, with no indices, whereas a refused clip is
        // null and has to be tested for by its user.
        ASSERT_NE(refused, nullptr);
        EXPECT_TRUE(refused->WasRefused());
        EXPECT_EQ(refused->m_indexCount, 0);
        // Wrapped in a string so that the characters are compared and not the two pointers.
        const char* reason = std::string(name) == "folder" ? "the file is a folder" : "the file is not a regular file";
        EXPECT_NE(lines.find("Mesh " + mesh + " refused: " + reason + "; it draws nothing."), std::string::npos)
            << lines;
        EXPECT_NE(lines.find("Animation " + clip + " refused: " + reason + "."), std::string::npos) << lines;
    }
    std::filesystem::remove_all(base);
}

TEST_F(GraphicsResources, ShaderFailuresTakeTheFatalPathWithTheirCaptions) {
    const std::string missing = std::string(ZEPALUNE_BINARY_DIR) + "/no_such_shader.vs";
    try {
        Gfx().GetShaderObject(missing, ShaderKind::Vertex);
        ADD_FAILURE() << "a missing shader compiled";
    } catch (const FatalCall& fatal) {
        EXPECT_EQ("Can't open " + missing + ".", fatal.message);
        EXPECT_EQ("Shader error", fatal.caption);
    }

    const std::string broken = WriteFile("broken_shader.fs", "#version 330\nvoid main() { this is not glsl }\n");
    try {
        CompileShader(broken, ShaderKind::Fragment);
        ADD_FAILURE() << "a broken shader compiled";
    } catch (const FatalCall& fatal) {
        EXPECT_EQ("Error compiling " + broken, fatal.caption);
        EXPECT_FALSE(fatal.message.empty());
    }

    // Stages that do not fit: one uniform name with two types.
    const std::string vertex = WriteFile(
        "link_test.vs", "#version 330\nuniform float u_value;\nvoid main() { gl_Position = vec4(u_value); }\n");
    const std::string fragment = WriteFile(
        "link_test.fs",
        "#version 330\nuniform vec3 u_value;\nout vec4 c;\nvoid main() { c = vec4(u_value, 1.0); }\n");
    // Each stage is valid by itself, so both compile; the clash between float and vec3 for u_value
    // appears first at the link.
    const ShaderObject vertexObject = CompileShader(vertex, ShaderKind::Vertex);
    const ShaderObject fragmentObject = CompileShader(fragment, ShaderKind::Fragment);
    ShaderProgram program;
    try {
        LinkProgram(vertexObject, &fragmentObject, nullptr, program);
        ADD_FAILURE() << "stages that do not fit linked";
    } catch (const FatalCall& fatal) {
        EXPECT_EQ("Shader linking error", fatal.caption);
    }
    // A failed link must leave the handle at 0, so that the caller is not left holding the name of
    // an unusable program.
    EXPECT_EQ(0u, program.program);
    // The test compiled these two objects itself, so it also deletes them.
    glDeleteShader(vertexObject.shader);
    glDeleteShader(fragmentObject.shader);
}

TEST_F(GraphicsResources, ShaderWithWindowsLineEndsCompiles) {
    // The macro runs over a line end. If the \r kept the backslash from joining the lines, ONE
    // would be empty and the stray 1.0 on the next line would be a syntax error.
    const std::string path = WriteFile(
        "crlf_shader.vs", "#version 330\r\n#define ONE \\\r\n 1.0\r\nvoid main()\r\n{\r\n gl_Position = vec4(ONE);\r\n}\r\n");
    const ShaderObject object = CompileShader(path, ShaderKind::Vertex);
    EXPECT_NE(0u, object.shader);
    glDeleteShader(object.shader);
}

TEST_F(GraphicsResources, StateCacheFollowsTheElementBufferOfEachVertexArray) {
    GLStateCache& cache = Gfx().StateCache();
    GLuint arrays[2] = {0, 0};
    GLuint elements = 0;
    glGenVertexArrays(2, arrays);
    glGenBuffers(1, &elements);

    cache.BindVertexArray(arrays[0]);
    cache.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
    // The second array holds no element buffer: binding it must not leave the
    // cache believing the element buffer is still bound.
    cache.BindVertexArray(arrays[1]);
    // The same buffer is requested again, yet this call has to reach GL, because the element
    // buffer binding belongs to the vertex array and the second array has none. Skipping it as
    // redundant would leave indexed draws without indices.
    cache.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
    GLint bound = 0;
    // Asks GL itself, since the cache's own record is what is being tested.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLint>(elements), bound);

    // Redundant requests issue nothing.
    const uint64_t issued = cache.IssuedCalls();
    cache.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
    cache.Enable(GL_BLEND);
    cache.Enable(GL_BLEND);
    cache.ActiveTexture(GL_TEXTURE3);
    cache.ActiveTexture(GL_TEXTURE3);
    // Of the five requests, the buffer is already bound and the second of each pair repeats the
    // first. That leaves two calls at most, and fewer if blending or unit 3 was already set.
    EXPECT_LE(cache.IssuedCalls(), issued + 2);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(GL_TEXTURE3, unit);

    // The bindings are cleared through the cache before the names are deleted. GL may hand out the
    // same names again, and a cache that still held them would skip a bind that is needed.
    cache.BindVertexArray(0);
    cache.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    cache.ActiveTexture(GL_TEXTURE0);
    glDeleteBuffers(1, &elements);
    glDeleteVertexArrays(2, arrays);
}

TEST_F(GraphicsResources, UnrenderableTargetFormatFallsBackOrIsReported) {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    // The attachment calls below work on the framebuffer that is bound, so it has to be bound
    // first.
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Shared-exponent colour cannot be rendered to.
    EXPECT_EQ(static_cast<GLenum>(GL_RGBA8),
              DeferredShader::AttachColorTarget(GL_COLOR_ATTACHMENT0, texture, 16, 16, {GL_RGB9_E5, GL_RGBA8},
                                                GL_LINEAR, "test"));
    // The fallback must leave a framebuffer that can really be drawn to, not just return the name
    // of the second format.
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));

    testing::internal::CaptureStdout();
    // With no second format to fall back on, the answer is 0 and a printed report, and the fatal
    // path is not taken.
    EXPECT_EQ(0u, DeferredShader::AttachColorTarget(GL_COLOR_ATTACHMENT0, texture, 16, 16, {GL_RGB9_E5}, GL_LINEAR,
                                                    "test"));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("Render target test is not complete")) << output;
    // A rejected format must not leave an error pending, or a later glGetError would blame an
    // unrelated call.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glDeleteTextures ignores the name 0, so this works whether or not the failed attempt left a
    // texture behind.
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(GraphicsResources, ResizeRebuildsTheScreenTargetsOnly) {
    const DeferredShader& deferred = Gfx().Deferred();
    EXPECT_EQ(static_cast<GLenum>(GL_RGBA16F), deferred.GBufferFormat());
    auto size = [](GLuint texture, GLenum what) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    };
    Gfx().Resize(40, 30);
    EXPECT_EQ(40, size(deferred.GBufferTexture(2), GL_TEXTURE_WIDTH));
    EXPECT_EQ(30, size(deferred.LightTexture(), GL_TEXTURE_HEIGHT));
    // Shadow maps and the bloom atlas have sizes of their own and must not follow the window.
    EXPECT_EQ(2048, size(deferred.ShadowTexture(5), GL_TEXTURE_WIDTH));
    EXPECT_EQ(DeferredShader::kBloomAtlasWidth, size(deferred.BloomAtlas(), GL_TEXTURE_WIDTH));
    EXPECT_EQ(DeferredShader::kBloomSize, size(deferred.BloomAtlas(), GL_TEXTURE_HEIGHT));
    // The half height of the interface is fixed at 300 and the width follows the window's shape:
    // 300 x 40 / 30 = 400.
    EXPECT_NEAR(300.0f * 40.0f / 30.0f, Gfx().UiHalfWidth(), 1e-3f);
    // Puts back the size the shared rig was built with, for the tests that follow.
    Gfx().Resize(64, 48);
    EXPECT_EQ(64, size(deferred.GBufferTexture(0), GL_TEXTURE_WIDTH));
}

TEST_F(GraphicsResources, RenderableChangesRebuildTheBatchesOutsideLoadingOnly) {
    Graphics& graphics = Gfx();
    // Ends loading first, so that the flag starts clear and the changes below count as made during
    // play.
    rig->FinishLoading();
    ASSERT_FALSE(graphics.BatchesDirty());

    // A kind Graphics does not build answers nothing and still asks for a rebuild.
    auto unknown = MakeMessage<MsgCreateRenderable>();
    unknown.kind = 4;
    graphics.HandleMessage(unknown);
    EXPECT_EQ(nullptr, unknown.renderable);
    EXPECT_TRUE(graphics.BatchesDirty());
    // Drawing a frame is what carries out the requested rebuild and clears the flag.
    rig->Frame();
    EXPECT_FALSE(graphics.BatchesDirty());

    auto clear = MakeMessage<MsgClearLevel>();
    // Clearing the level puts Graphics back into loading, where new renderables are gathered
    // without asking for a rebuild.
    graphics.HandleMessage(clear);
    auto quad = MakeMessage<MsgCreateRenderable>();
    quad.kind = 2;
    // The owner is a local object that the renderable is tied to, so the renderable is destroyed
    // by message below before the owner goes out of scope.
    Model owner(rig->Engine());
    quad.owner = &owner;
    graphics.HandleMessage(quad);
    ASSERT_NE(nullptr, quad.renderable);
    EXPECT_FALSE(graphics.BatchesDirty()) << "no rebuild while the level loads";
    EXPECT_TRUE(graphics.Batches()[1].empty());
    rig->FinishLoading();
    ASSERT_EQ(1u, graphics.Batches()[1].size()) << "the read level rebuilds at once";
    // A renderable of kind 2 is filed in batch 1.
    EXPECT_EQ(quad.renderable, graphics.Batches()[1][0]);

    auto hide = MakeMessage<MsgHideRenderable>();
    hide.renderable = quad.renderable;
    graphics.HandleMessage(hide);
    EXPECT_EQ(1u, graphics.HiddenRenderables().size());
    // Hiding moves the renderable to the hidden list at once, but the batch is checked after the
    // frame that rebuilds it.
    rig->Frame();
    EXPECT_TRUE(graphics.Batches()[1].empty());
    auto destroy = MakeMessage<MsgDestroyRenderable>();
    destroy.renderable = quad.renderable;
    graphics.HandleMessage(destroy);
    // Destroying a hidden renderable has to remove it from the hidden list too, or a pointer to a
    // dead object would stay there.
    EXPECT_TRUE(graphics.HiddenRenderables().empty());
    EXPECT_TRUE(graphics.DrawnRenderables().empty());
}

}  // namespace
