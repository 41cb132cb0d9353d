#version 330
// One direction of a separable 13-tap Gaussian (sigma of three texels);
// u_texture_offset is one texel along the direction. On the smallest bloom
// level a texel is a large part of the screen, so the glow spreads wide.

in vec2 v_texcoord;

uniform sampler2D u_texture;
uniform vec2 u_texture_offset;

out vec4 out_color;

const float kWeights[7] = float[](0.1370228165, 0.1296180307, 0.1097192942, 0.0831085393, 0.0563317639,
                                  0.0341669419, 0.0185440217);

void main()
{
    vec2 uv = vec2(v_texcoord.x, 1.0 - v_texcoord.y);
    vec3 sum = texture(u_texture, uv).rgb * kWeights[0];
    for (int k = 1; k < 7; ++k) {
        vec2 offset = u_texture_offset * float(k);
        sum += texture(u_texture, uv + offset).rgb * kWeights[k];
        sum += texture(u_texture, uv - offset).rgb * kWeights[k];
    }
    out_color = vec4(sum, 1.0);
}
