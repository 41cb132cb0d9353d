#version 330
// One direction of a separable 13-tap Gaussian (sigma of three texels) over
// one bloom level of the atlas; u_texture_offset is one texel of the level
// along the direction, in the level's own coordinates, and u_level_rect the
// level's rectangle in the atlas (texels). Every fetch is clamped half a
// texel inside the rectangle, so a level reads as if it were a texture of its
// own with clamped edges. Neighbouring taps are paired into one
// linear-filtered fetch between them, so 13 taps cost 7 fetches. On the
// smallest bloom level a texel is a large part of the screen, so the glow
// spreads wide.

in vec2 v_texcoord;

uniform sampler2D u_texture;
uniform vec2 u_texture_offset;
uniform vec4 u_level_rect;

out vec4 out_color;

const float kCentreWeight = 0.1370228165;
const float kWeights[3] = float[](0.2393373249, 0.1394403032, 0.0527109636);
const float kOffsets[3] = float[](1.4584295168, 3.4039848065, 5.3518057807);

vec3 Fetch(vec2 levelUv)
{
    vec2 texel = clamp(u_level_rect.xy + levelUv * u_level_rect.zw, u_level_rect.xy + 0.5,
                       u_level_rect.xy + u_level_rect.zw - 0.5);
    return texture(u_texture, texel / vec2(textureSize(u_texture, 0))).rgb;
}

void main()
{
    vec2 uv = vec2(v_texcoord.x, 1.0 - v_texcoord.y);
    vec3 sum = Fetch(uv) * kCentreWeight;
    for (int k = 0; k < 3; ++k) {
        vec2 offset = u_texture_offset * kOffsets[k];
        sum += Fetch(uv + offset) * kWeights[k];
        sum += Fetch(uv - offset) * kWeights[k];
    }
    out_color = vec4(sum, 1.0);
}
