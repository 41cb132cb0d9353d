#version 330

in vec2 v_texcoord;

uniform sampler2D u_texture;
uniform float u_alpha;

out vec4 out_color;

void main()
{
    vec4 color = texture(u_texture, v_texcoord);
    out_color = vec4(color.rgb, color.a * u_alpha);
}
