#version 330

in vec2 v_texcoord;

uniform sampler2D u_texture;

out vec4 out_color;

void main()
{
    vec4 color = texture(u_texture, v_texcoord);
    if (color.a < 0.01) discard;
    out_color = color;
}
