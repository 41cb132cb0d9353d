#version 330
// Keeps the fragments a light reaches, by the light program's own tests: a
// surface with a normal, nearer the light than its radius and, for a spot,
// inside its outer cone. What is kept is counted by an occlusion query.

struct Light {
    vec3 m_ambient_color;
    vec3 m_diffuse_color;
    vec3 m_specular_color;
    vec3 m_direction;
    vec3 m_position;
    int m_type;
    float m_inner_angle;
    float m_outer_angle;
    float m_constant_att;
    float m_linear_att;
    float m_quadratic_att;
    float m_radius;
    int m_shadow_caster;
};

uniform Light u_light;
uniform sampler2D u_normal_map;
uniform mat4 u_inverse_projection;
uniform float u_far;

out vec4 out_color;

void main()
{
    vec2 uv = gl_FragCoord.xy / vec2(textureSize(u_normal_map, 0));
    vec4 normalDepth = texture(u_normal_map, uv);
    if (!(length(normalDepth.xyz) > 1e-4)) discard;
    if (u_light.m_type != 2) {
        vec2 ndc = uv * 2.0 - 1.0;
        vec4 ray = u_inverse_projection * vec4(ndc, 1.0, 1.0);
        vec3 position = vec3(ray.xy, -1.0) * (normalDepth.w * u_far);
        vec3 offset = u_light.m_position - position;
        float distance = length(offset);
        if (distance >= u_light.m_radius) discard;
        if (u_light.m_type == 1) {
            vec3 toLight = distance > 1e-6 ? offset / distance : vec3(0.0);
            float cosAngle = dot(-toLight, normalize(u_light.m_direction));
            if (cosAngle <= cos(u_light.m_outer_angle)) discard;
        }
    }
    out_color = vec4(0.0);
}
