#version 330
// Geometry buffer layout, shared by every program that writes it:
//   target 0: emissive colour (rgb), 1
//   target 1: eye-space unit normal (xyz), eye depth / far plane (a); a zero
//             normal marks a pixel that no light reaches
//   target 2: diffuse colour (rgb), alpha
//   target 3: specular colour (rgb), fog depth (a): 0 at the near plane and 1
//             at the fog far distance

in vec3 v_eye_position;
in vec3 v_normal;
in vec2 v_texcoord;

uniform sampler2D u_emissive;
uniform sampler2D u_normal_map;
uniform sampler2D u_diffuse;
uniform sampler2D u_specular;
uniform int u_is_glowing;
uniform int u_is_bumped;
uniform int u_is_textured;
uniform int u_is_specced;
uniform vec4 u_color;
uniform float u_normal_height;
uniform float u_bloom_factor;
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

// Tangent frame from screen derivatives: mesh files carry no tangents.
vec3 BumpedNormal(vec3 normal, vec3 position, vec2 uv)
{
    vec3 mapped = texture(u_normal_map, uv).xyz * 2.0 - 1.0;
    float height = u_normal_height > 0.0 ? u_normal_height : 1.0;
    mapped.xy *= height;
    vec3 dp1 = dFdx(position);
    vec3 dp2 = dFdy(position);
    vec2 duv1 = dFdx(uv);
    vec2 duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, normal);
    vec3 dp1perp = cross(normal, dp1);
    vec3 tangent = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 bitangent = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = max(dot(tangent, tangent), dot(bitangent, bitangent));
    if (!(scale > 1e-12)) return normal;
    scale = inversesqrt(scale);
    return SafeNormalize(mat3(tangent * scale, bitangent * scale, normal) * mapped);
}

void main()
{
    vec4 albedo = u_color;
    if (u_is_textured == 1) albedo *= texture(u_diffuse, v_texcoord);
    if (albedo.a < 0.02) discard;

    vec3 normal = SafeNormalize(v_normal);
    if (u_is_bumped == 1 && normal != vec3(0.0)) normal = BumpedNormal(normal, v_eye_position, v_texcoord);

    vec3 emissive = vec3(0.0);
    if (u_is_glowing == 1) emissive = texture(u_emissive, v_texcoord).rgb * u_bloom_factor;
    vec3 specular = u_is_specced == 1 ? texture(u_specular, v_texcoord).rgb : vec3(0.0);

    float eyeDepth = max(-v_eye_position.z, 0.0);
    float fogDepth = max(eyeDepth - u_near, 0.0) / max(u_fog_far - u_near, 1e-3);

    out_emissive = vec4(emissive, 1.0);
    out_normal = vec4(normal, eyeDepth / max(u_far, 1e-6));
    out_diffuse = albedo;
    out_specular = vec4(specular, fogDepth);
}
