#pragma once

#include <GL/glew.h>

#include <array>
#include <string>

#include "engine/Matrix3.h"
#include "engine/Matrix4.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "rendering/ShaderObject.h"

// The uniform names whose locations every program records, in table order.
enum class Uniform : int {
    Projection, ModelViewProjection, ModelView, NormalMatrix, Bones, Color, Diffuse, Texture, Specular,
    Emissive, NormalMap, Texture1, Specular1, Emissive1, NormalMap1, Texture2, Specular2, Emissive2,
    NormalMap2, Texture3, Specular3, Emissive3, NormalMap3, Scene, Near, Far, InverseProjection, XTile,
    YTile, Alpha, HasBones, OffsetX, OffsetY, Bloom, Exposure, BrightMax, BloomFactor, TextureOffset,
    InverseViewLightProjection, InverseViewLight, InverseCamera, NormalHeight, Bloom0, Bloom1, Bloom2,
    Bloom3, UseTexture, UseSpecular, UseNormalMap, UseEmissive, IsGlowing, IsBumped, IsTextured,
    IsSpecced, Radius, Position, ShadowMaps0, ShadowMaps1, ShadowMaps2, ShadowMaps3, ShadowMaps4,
    ShadowMaps5, FogColor, FogFar, FogCap, Dt, CameraUp, CameraDir,
    Count
};

constexpr int kUniformCount = static_cast<int>(Uniform::Count);
static_assert(kUniformCount == 68, "the uniform table has 68 names");

// The GLSL name of a table entry ("u_model_view", ...).
const char* UniformName(Uniform uniform);

enum class ShaderKind { Vertex, Fragment, Geometry };

// One linked program with the location of every table uniform (-1 where the
// program has no active uniform of that name, so setting it does nothing).
// The setters act on the program in use; Use() first.
struct ShaderProgram {
    GLuint program = 0;
    std::array<GLint, kUniformCount> locations{};

    ShaderProgram() { locations.fill(-1); }

    GLint Location(Uniform uniform) const { return locations[static_cast<int>(uniform)]; }
    bool Has(Uniform uniform) const { return Location(uniform) >= 0; }

    void Use() const { glUseProgram(program); }
    void SetInt(Uniform uniform, int value) const { glUniform1i(Location(uniform), value); }
    void SetFloat(Uniform uniform, float value) const { glUniform1f(Location(uniform), value); }
    void SetVector2(Uniform uniform, float x, float y) const { glUniform2f(Location(uniform), x, y); }
    void SetVector3(Uniform uniform, const Vector3& v) const { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void SetVector4(Uniform uniform, const Vector4& v) const {
        glUniform4f(Location(uniform), v.x, v.y, v.z, v.w);
    }
    void SetMatrix3(Uniform uniform, const Matrix3& m) const {
        glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, m.Data());
    }
    void SetMatrix4(Uniform uniform, const Matrix4& m) const {
        glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.Data());
    }
    void SetMatrix4Array(Uniform uniform, const Matrix4* matrices, int count) const {
        if (count <= 0) return;
        glUniformMatrix4fv(Location(uniform), count, GL_FALSE, matrices[0].Data());
    }
    // Looks a uniform outside the table up by name (the light record's fields).
    GLint FindLocation(const char* name) const { return glGetUniformLocation(program, name); }
};

// Reads and compiles one shader file. Failures take the fatal path: "Can't
// open %s." (caption "Shader error") for a file that cannot be read, the
// compiler's log with the caption "Error compiling %s" for a compile error.
// Windows line ends are read as plain ones.
ShaderObject CompileShader(const std::string& path, ShaderKind kind);

// Links the given stages into the program. A link error takes the fatal path
// with the linker's log and the caption "Shader linking error". The fragment
// and geometry stages may be null.
void LinkProgram(const ShaderObject& vertex, const ShaderObject* fragment, const ShaderObject* geometry,
                 ShaderProgram& program);

// Fills the program's table of uniform locations.
void LoadUniformLocations(ShaderProgram& program);
