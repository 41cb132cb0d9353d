#version 330
// Textured world quads, drawn into the light buffer after the lights.

layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_texcoord;

uniform mat4 u_model_view_projection;

out vec2 v_texcoord;

void main()
{
    gl_Position = u_model_view_projection * vec4(a_position, 0.0, 1.0);
    v_texcoord = a_texcoord;
}
