#version 330
// Up to four texture sets blended by the vertex weights; the geometry buffer
// layout is the one described in new_light.fs.

in vec3 v_eye_position;
in vec3 v_normal;
in vec3 v_tangent;
in vec3 v_bitangent;
in vec2 v_texcoord;
in vec4 v_weights;

uniform sampler2D u_texture;
uniform sampler2D u_specular;
uniform sampler2D u_normal_map;
uniform sampler2D u_emissive;
uniform sampler2D u_texture1;
uniform sampler2D u_specular1;
uniform sampler2D u_normal_map1;
uniform sampler2D u_emissive1;
uniform sampler2D u_texture2;
uniform sampler2D u_specular2;
uniform sampler2D u_normal_map2;
uniform sampler2D u_emissive2;
uniform sampler2D u_texture3;
uniform sampler2D u_specular3;
uniform sampler2D u_normal_map3;
uniform sampler2D u_emissive3;
uniform float u_xtile;
uniform float u_ytile;
uniform float u_near;
uniform float u_far;
uniform float u_fog_far;

layout(location = 0) out vec4 out_emissive;
layout(location = 1) out vec4 out_normal;
layout(location = 2) out vec4 out_diffuse;
layout(location = 3) out vec4 out_specular;

vec3 SafeNormalize(vec3 v)
{
    float length = length(v);
    return length > 1e-6 ? v / length : vec3(0.0);
}

void main()
{
    vec2 tile = vec2(u_xtile != 0.0 ? u_xtile : 1.0, u_ytile != 0.0 ? u_ytile : 1.0);
    vec2 uv = v_texcoord * tile;
    // Weights that do not sum to one (or to anything) are scaled back to one.
    vec4 w = max(v_weights, vec4(0.0));
    float total = w.x + w.y + w.z + w.w;
    w = total > 1e-6 ? w / total : vec4(1.0, 0.0, 0.0, 0.0);

    vec4 albedo = texture(u_texture, uv) * w.x + texture(u_texture1, uv) * w.y +
                  texture(u_texture2, uv) * w.z + texture(u_texture3, uv) * w.w;
    vec3 specular = texture(u_specular, uv).rgb * w.x + texture(u_specular1, uv).rgb * w.y +
                    texture(u_specular2, uv).rgb * w.z + texture(u_specular3, uv).rgb * w.w;
    vec3 emissive = texture(u_emissive, uv).rgb * w.x + texture(u_emissive1, uv).rgb * w.y +
                    texture(u_emissive2, uv).rgb * w.z + texture(u_emissive3, uv).rgb * w.w;
    vec3 mapped = (texture(u_normal_map, uv).xyz * w.x + texture(u_normal_map1, uv).xyz * w.y +
                   texture(u_normal_map2, uv).xyz * w.z + texture(u_normal_map3, uv).xyz * w.w) * 2.0 - 1.0;

    vec3 normal = SafeNormalize(v_normal);
    vec3 tangent = SafeNormalize(v_tangent);
    vec3 bitangent = SafeNormalize(v_bitangent);
    if (normal != vec3(0.0) && tangent != vec3(0.0) && bitangent != vec3(0.0)) {
        normal = SafeNormalize(mat3(tangent, bitangent, normal) * mapped);
    }

    float eyeDepth = max(-v_eye_position.z, 0.0);
    float fogDepth = max(eyeDepth - u_near, 0.0) / max(u_fog_far - u_near, 1e-3);

    out_emissive = vec4(emissive, 1.0);
    out_normal = vec4(normal, eyeDepth / max(u_far, 1e-6));
    out_diffuse = vec4(albedo.rgb, 1.0);
    out_specular = vec4(specular, fogDepth);
}
