/*
 * Reads the current OpenGL state back into a fixed-length integer key at each noted draw and keeps
 * the distinct keys in a set, whose size is the count. The switch and the set live in one
 * function-local object, so Note returns before touching OpenGL until SetCounting(true) has run.
 * Either value passed to SetCounting empties the set, so Count has to be read before counting is
 * switched off.
 */
#include "rendering/DrawVariants.h"

#include <GL/glew.h>

#include <array>
#include <set>

namespace drawvariants {
namespace {

constexpr int kTextureUnits = 4;
constexpr int kPerUnit = 5;

struct State {
    bool counting = false;
    std::set<std::array<GLint, 12 + kPerUnit * kTextureUnits>> seen;
};

State& Shared() {
    static State state;
    return state;
}

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

void SetCounting(bool on) {
    Shared().counting = on;
    Shared().seen.clear();
}

void Note() {
    State& state = Shared();
    if (!state.counting) return;
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    std::array<GLint, 12 + kPerUnit * kTextureUnits> key{};
    key[0] = Integer(GL_CURRENT_PROGRAM);
    key[1] = Integer(GL_DRAW_FRAMEBUFFER_BINDING);
    key[2] = glIsEnabled(GL_BLEND);
    key[3] = Integer(GL_BLEND_SRC_RGB);
    key[4] = Integer(GL_BLEND_DST_RGB);
    key[5] = glIsEnabled(GL_DEPTH_TEST);
    key[6] = Integer(GL_DEPTH_WRITEMASK);
    key[7] = Integer(GL_DEPTH_FUNC);
    key[8] = glIsEnabled(GL_STENCIL_TEST);
    key[9] = glIsEnabled(GL_CULL_FACE);
    // Packs the four channel flags into one integer: red, green and blue on with alpha off give 1
    // + 2 + 4 = 7.
    key[10] = mask[0] | mask[1] << 1 | mask[2] << 2 | mask[3] << 3;
    key[11] = Integer(GL_DRAW_BUFFER1);
    // The unit chosen is put back, so that the renderer's state cache stays right.
    const GLint active = Integer(GL_ACTIVE_TEXTURE);
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        // A unit without a 2D texture leaves its five entries at zero, so all such units compare
        // equal.
        if (Integer(GL_TEXTURE_BINDING_2D) == 0) continue;
        GLint* texture = &key[12 + kPerUnit * unit];
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &texture[0]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &texture[1]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &texture[2]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &texture[3]);
        // Sizes of a power of two take other sampling code.
        texture[4] = ((width & (width - 1)) == 0) | ((height & (height - 1)) == 0) << 1;
    }
    glActiveTexture(static_cast<GLenum>(active));
    state.seen.insert(key);
}

uint64_t Count() { return Shared().seen.size(); }

}  // namespace drawvariants
