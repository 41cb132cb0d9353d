#version 330
// The sky is light of its own: it goes to the emissive target only. The other
// targets keep their cleared zeros: no normal (so no light falls on it), no
// colour and no fog depth.

in vec2 v_texcoord;

uniform sampler2D u_texture;

layout(location = 0) out vec4 out_emissive;

void main()
{
    out_emissive = vec4(texture(u_texture, v_texcoord).rgb, 1.0);
}
