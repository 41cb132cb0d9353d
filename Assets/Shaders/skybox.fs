#version 330
// The sky is light of its own: it goes to the emissive target, with no normal
// (so no light falls on it) and no fog depth.

in vec2 v_texcoord;

uniform sampler2D u_texture;

layout(location = 0) out vec4 out_emissive;
layout(location = 1) out vec4 out_normal;
layout(location = 2) out vec4 out_diffuse;
layout(location = 3) out vec4 out_specular;

void main()
{
    out_emissive = vec4(texture(u_texture, v_texcoord).rgb, 1.0);
    out_normal = vec4(0.0);
    out_diffuse = vec4(0.0);
    out_specular = vec4(0.0);
}
