#version 330
// One direction of a separable nine-tap Gaussian; u_texture_offset is one
// texel along the direction.

in vec2 v_texcoord;

uniform sampler2D u_texture;
uniform vec2 u_texture_offset;

out vec4 out_color;

const float kWeights[5] = float[](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);

void main()
{
    vec2 uv = vec2(v_texcoord.x, 1.0 - v_texcoord.y);
    vec3 sum = texture(u_texture, uv).rgb * kWeights[0];
    for (int k = 1; k < 5; ++k) {
        vec2 offset = u_texture_offset * float(k);
        sum += texture(u_texture, uv + offset).rgb * kWeights[k];
        sum += texture(u_texture, uv - offset).rgb * kWeights[k];
    }
    out_color = vec4(sum, 1.0);
}
