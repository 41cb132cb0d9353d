#version 330
// Adds one light's contribution to the light-accumulation buffer, read from
// the geometry buffer (layout in new_light.fs). Lighting is done in eye space.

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
uniform sampler2D u_emissive;
uniform sampler2D u_normal_map;
uniform sampler2D u_diffuse;
uniform sampler2D u_specular;
uniform mat4 u_inverse_projection;
uniform float u_near;
uniform float u_far;
// Set for one light of the frame that covers the whole screen (a directional
// one): it also adds the emissive target (and with it the sky), which then
// needs no full-screen pass of its own.
uniform int u_add_emissive;

out vec4 out_color;

const float kShininess = 32.0;

// The renderer's benchmark builds this program a second time with
// COUNT_REACH defined, drawn over the whole screen with colour writes off, to
// count the fragments each light reaches: a fragment the light leaves dark is
// dropped, and nothing is lit.
#ifdef COUNT_REACH
#define UNLIT discard
#else
#define UNLIT { out_color = vec4(glow, 0.0); return; }
#endif

vec3 SafeNormalize(vec3 v)
{
    float length = length(v);
    return length > 1e-6 ? v / length : vec3(0.0);
}

void main()
{
    vec2 uv = gl_FragCoord.xy / vec2(textureSize(u_normal_map, 0));
    vec3 glow = vec3(0.0);
    if (u_add_emissive != 0) {
        glow = texture(u_emissive, uv).rgb;
        if (any(isnan(glow)) || any(isinf(glow))) glow = vec3(0.0);
        glow = max(glow, vec3(0.0));
    }
    vec4 normalDepth = texture(u_normal_map, uv);
    float normalLength = length(normalDepth.xyz);
    // No surface, or one without a usable normal: no light (never NaN).
    if (!(normalLength > 1e-4)) UNLIT;
    vec3 normal = normalDepth.xyz / normalLength;

    // The view ray through this pixel has z = -1 in eye space; the stored
    // depth scales it to the surface.
    vec2 ndc = uv * 2.0 - 1.0;
    vec4 ray = u_inverse_projection * vec4(ndc, 1.0, 1.0);
    vec3 position = vec3(ray.xy, -1.0) * (normalDepth.w * u_far);

    vec3 toLight;
    float attenuation = 1.0;
    if (u_light.m_type == 2) {
        toLight = -SafeNormalize(u_light.m_direction);
    } else {
        vec3 offset = u_light.m_position - position;
        float distance = length(offset);
        // Most of a light's volume lies beyond its reach: stop before the
        // texture reads there.
        if (distance >= u_light.m_radius) UNLIT;
        toLight = distance > 1e-6 ? offset / distance : normal;
        float denominator = u_light.m_constant_att + u_light.m_linear_att * distance +
                            u_light.m_quadratic_att * distance * distance;
        attenuation = denominator > 1e-6 ? 1.0 / denominator : 1.0;
        // The light ends at its radius.
        float x = distance / max(u_light.m_radius, 1e-4);
        float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
        attenuation *= window * window;
        if (u_light.m_type == 1) {
            float cosOuter = cos(u_light.m_outer_angle);
            float cosInner = max(cos(u_light.m_inner_angle), cosOuter + 1e-4);
            float cosAngle = dot(-toLight, SafeNormalize(u_light.m_direction));
#ifdef COUNT_REACH
            if (cosAngle <= cosOuter) discard;
#endif
            attenuation *= smoothstep(cosOuter, cosInner, cosAngle);
        }
    }
#ifdef COUNT_REACH
    out_color = vec4(0.0);
    return;
#endif

    vec3 albedo = texture(u_diffuse, uv).rgb;
    vec3 specularMap = texture(u_specular, uv).rgb;
    float lambert = max(dot(normal, toLight), 0.0);
    vec3 view = SafeNormalize(-position);
    vec3 halfway = SafeNormalize(toLight + view);
    float highlight = lambert > 0.0 ? pow(max(dot(normal, halfway), 0.0), kShininess) : 0.0;

    vec3 color = u_light.m_ambient_color * albedo + u_light.m_diffuse_color * albedo * lambert +
                 u_light.m_specular_color * specularMap * highlight;
    color *= attenuation;
    if (any(isnan(color)) || any(isinf(color))) color = vec3(0.0);
    out_color = vec4(max(color, vec3(0.0)) + glow, 0.0);
}
