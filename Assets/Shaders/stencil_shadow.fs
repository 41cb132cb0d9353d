#version 330
// The distance from the light, as a fraction of the far plane (as shadow_pass).

in float v_eye_depth;

uniform float u_near;
uniform float u_far;

out vec4 out_depth;

void main()
{
    out_depth = vec4(max(v_eye_depth, 0.0) / max(u_far, 1e-6), 0.0, 0.0, 1.0);
}
