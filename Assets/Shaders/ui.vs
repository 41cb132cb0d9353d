#version 330
// UI quads and the full-screen quad of the screen passes. Everything drawn
// with it lies on the near plane: the UI is drawn over whatever came before.

layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_texcoord;

uniform mat4 u_model_view_projection;

out vec2 v_texcoord;

void main()
{
    vec4 position = u_model_view_projection * vec4(a_position, 0.0, 1.0);
    gl_Position = vec4(position.xy, -position.w, position.w);
    v_texcoord = a_texcoord;
}
