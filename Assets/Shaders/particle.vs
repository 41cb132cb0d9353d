#version 330
// CPU particles: quads built in world space, tinted per vertex.

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_texcoord;
layout(location = 2) in vec4 a_color;

uniform mat4 u_model_view;
uniform mat4 u_projection;

out vec2 v_texcoord;
out vec4 v_color;

void main()
{
    gl_Position = u_projection * (u_model_view * vec4(a_position, 1.0));
    v_texcoord = a_texcoord;
    v_color = a_color;
}
