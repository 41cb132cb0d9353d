#version 330
// One direction of a separable 13-tap Gaussian (sigma of three texels);
// u_texture_offset is one texel along the direction. Neighbouring taps are
// paired into one linear-filtered fetch between them, so 13 taps cost 7
// fetches. On the smallest bloom level a texel is a large part of the screen,
// so the glow spreads wide.

in vec2 v_texcoord;

uniform sampler2D u_texture;
uniform vec2 u_texture_offset;

out vec4 out_color;

const float kCentreWeight = 0.1370228165;
const float kWeights[3] = float[](0.2393373249, 0.1394403032, 0.0527109636);
const float kOffsets[3] = float[](1.4584295168, 3.4039848065, 5.3518057807);

void main()
{
    vec2 uv = vec2(v_texcoord.x, 1.0 - v_texcoord.y);
    vec3 sum = texture(u_texture, uv).rgb * kCentreWeight;
    for (int k = 0; k < 3; ++k) {
        vec2 offset = u_texture_offset * kOffsets[k];
        sum += texture(u_texture, uv + offset).rgb * kWeights[k];
        sum += texture(u_texture, uv - offset).rgb * kWeights[k];
    }
    out_color = vec4(sum, 1.0);
}
