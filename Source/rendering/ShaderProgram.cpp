/*
 * Turns shader source files into linked OpenGL programs whose uniform locations can be looked up
 * by enum. Stages are compiled first, then linked into a ShaderProgram, and only then can the
 * uniform table be filled, since locations exist only after a successful link. The enum and the
 * name table share one order, which ties a setter's argument to its GLSL name. A failure to read,
 * compile or link ends in FatalError, so callers get no error code to check. A current OpenGL
 * context is needed throughout.
 */
#include "rendering/ShaderProgram.h"

#include <cstdio>
#include <cstdint>
#include <vector>

#include "platform/Fatal.h"
#include "platform/RegularFile.h"

namespace {

// Entry k must name the uniform whose enum value is k: Uniform::ModelView is 2, so it reads
// "u_model_view". The array bound rejects surplus names, but a missing one would leave a null at
// the end and a swapped pair would go unnoticed.
constexpr const char* kUniformNames[kUniformCount] = {
    "u_projection", "u_model_view_projection", "u_model_view", "u_normal_matrix", "u_bones", "u_color",
    "u_diffuse", "u_texture", "u_specular", "u_emissive", "u_normal_map", "u_texture1", "u_specular1",
    "u_emissive1", "u_normal_map1", "u_texture2", "u_specular2", "u_emissive2", "u_normal_map2", "u_texture3",
    "u_specular3", "u_emissive3", "u_normal_map3", "u_scene", "u_near", "u_far", "u_inverse_projection",
    "u_xtile", "u_ytile", "u_alpha", "u_has_bones", "u_offsetx", "u_offsety", "u_bloom", "u_exposure",
    "u_bright_max", "u_bloom_factor", "u_texture_offset", "u_inverse_view_light_projection",
    "u_inverse_view_light", "u_inverse_camera", "u_normal_height", "u_bloom0", "u_bloom1", "u_bloom2",
    "u_bloom3", "u_use_texture", "u_use_specular", "u_use_normal_map", "u_use_emissive", "u_is_glowing",
    "u_is_bumped", "u_is_textured", "u_is_specced", "u_radius", "u_position", "u_shadow_maps[0]",
    "u_shadow_maps[1]", "u_shadow_maps[2]", "u_shadow_maps[3]", "u_shadow_maps[4]", "u_shadow_maps[5]",
    "u_fog_color", "u_fog_far", "u_fog_cap", "u_dt", "u_camera_up", "u_camera_dir"};

GLenum GLKind(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Vertex:
            return GL_VERTEX_SHADER;
        case ShaderKind::Fragment:
            return GL_FRAGMENT_SHADER;
        case ShaderKind::Geometry:
            return GL_GEOMETRY_SHADER;
    }
    // Reached only by a value outside the three enumerators; it gives the function a result on
    // that path too.
    return GL_VERTEX_SHADER;
}

// The file's text with every "\r\n" read as "\n", as a text-mode read does.
bool ReadShaderText(const std::string& path, std::string& text) {
    // A folder or pipe in place of a shader is as fatal as a missing one,
    // but never blocks the start.
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!regular_file::Read(path, regular_file::kShaderCap, bytes, reason)) return false;
    const std::string raw(bytes.begin(), bytes.end());
    text.clear();
    text.reserve(raw.size());
    for (std::size_t k = 0; k < raw.size(); ++k) {
        // Only a '\r' directly before '\n' is dropped, so "a\r\nb" becomes "a\nb". A lone '\r', or
        // one that ends the file, is kept.
        if (raw[k] == '\r' && k + 1 < raw.size() && raw[k + 1] == '\n') continue;
        text.push_back(raw[k]);
    }
    return true;
}

}  // namespace

const char* UniformName(Uniform uniform) { return kUniformNames[static_cast<int>(uniform)]; }

ShaderObject CompileShader(const std::string& path, ShaderKind kind) {
    std::string text;
    if (!ReadShaderText(path, text)) {
        char message[600];
        // A very long path is cut to fit the buffer, and the message stays terminated.
        std::snprintf(message, sizeof message, "Can't open %s.", path.c_str());
        FatalError(message, "Shader error");
    }
    ShaderObject object;
    object.shader = glCreateShader(GLKind(kind));
    const char* source = text.c_str();
    // The null length array makes GL read the source up to its terminating zero.
    glShaderSource(object.shader, 1, &source, nullptr);
    glCompileShader(object.shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(object.shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return object;

    GLint length = 0;
    glGetShaderiv(object.shader, GL_INFO_LOG_LENGTH, &length);
    // The buffer is zero-filled and never empty: a reported length of 0 gives two zero bytes. That
    // makes the log[0] test below valid even when GL writes nothing.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1) + 1, '\0');
    glGetShaderInfoLog(object.shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(object.shader);
    const std::string caption = "Error compiling " + path;
    const std::string message = log[0] != '\0' ? std::string(log.data()) : "The compiler gave no log.";
    FatalError(message.c_str(), caption.c_str());
}

// The shader objects are neither detached nor deleted here, so the same stage can be linked into
// further programs.
void LinkProgram(const ShaderObject& vertex, const ShaderObject* fragment, const ShaderObject* geometry,
                 ShaderProgram& program) {
    program.program = glCreateProgram();
    glAttachShader(program.program, vertex.shader);
    if (fragment != nullptr) glAttachShader(program.program, fragment->shader);
    if (geometry != nullptr) glAttachShader(program.program, geometry->shader);
    glLinkProgram(program.program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program.program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return;

    GLint length = 0;
    glGetProgramiv(program.program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1) + 1, '\0');
    glGetProgramInfoLog(program.program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program.program);
    // Cleared so that the caller's record does not keep the name of a deleted program.
    program.program = 0;
    const std::string message = log[0] != '\0' ? std::string(log.data()) : "The linker gave no log.";
    FatalError(message.c_str(), "Shader linking error");
}

void LoadUniformLocations(ShaderProgram& program) {
    for (int k = 0; k < kUniformCount; ++k) {
        // Locations belong to one link of one program, so this has to run again after any relink.
        program.locations[k] = glGetUniformLocation(program.program, kUniformNames[k]);
    }
}
