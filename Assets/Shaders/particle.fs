#version 330

in vec2 v_texcoord;
in vec4 v_color;

uniform sampler2D u_diffuse;

out vec4 out_color;

void main()
{
    out_color = texture(u_diffuse, v_texcoord) * v_color;
}
