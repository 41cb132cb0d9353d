#version 330
// The skybox lies on the far plane, so everything drawn after it covers it.

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_texcoord;

uniform mat4 u_model_view_projection;

out vec2 v_texcoord;

void main()
{
    vec4 position = u_model_view_projection * vec4(a_position, 1.0);
    gl_Position = position.xyww;
    v_texcoord = a_texcoord;
}
