#version 330
// Terrain into a light's shadow map.

layout(location = 0) in vec3 a_position;

uniform mat4 u_model_view_projection;
uniform mat4 u_model_view;

out float v_eye_depth;

void main()
{
    v_eye_depth = -(u_model_view * vec4(a_position, 1.0)).z;
    gl_Position = u_model_view_projection * vec4(a_position, 1.0);
}
