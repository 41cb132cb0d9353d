#version 330
// One light volume: a hull around the light's reach (a sphere's for a point
// light, a pyramid around a spot's cone) placed by u_projection, or the whole
// screen for a directional light.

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

layout(location = 0) in vec3 a_position;

uniform Light u_light;
// Projection, camera and the hull's own placement in one.
uniform mat4 u_projection;

void main()
{
    // Counting the fragments a light reaches (see deferred_pass2.fs) covers
    // the whole screen for every light.
#ifndef COUNT_REACH
    if (u_light.m_type != 2) {
        gl_Position = u_projection * vec4(a_position, 1.0);
        return;
    }
#endif
    // The cube's corners lie at +-sqrt(2): flattened, its near and far
    // faces each cover the screen once and its sides have no area.
    gl_Position = vec4(a_position.xy * 0.70710678, 0.0, 1.0);
}
