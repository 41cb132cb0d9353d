#version 330
// A glyph texture holds coverage in its red channel.

in vec2 v_texcoord;

uniform sampler2D u_texture;
uniform vec4 u_color;

out vec4 out_color;

void main()
{
    out_color = vec4(u_color.rgb, u_color.a * texture(u_texture, v_texcoord).r);
}
