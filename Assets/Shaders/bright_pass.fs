#version 330
// Keeps what is brighter than white, for the bloom.

in vec2 v_texcoord;

uniform sampler2D u_texture;

out vec4 out_color;

const float kThreshold = 1.0;

void main()
{
    vec2 uv = vec2(v_texcoord.x, 1.0 - v_texcoord.y);
    vec3 color = texture(u_texture, uv).rgb;
    if (any(isnan(color)) || any(isinf(color))) color = vec3(0.0);
    float luminance = dot(color, vec3(0.2126, 0.7152, 0.0722));
    float excess = max(luminance - kThreshold, 0.0);
    out_color = vec4(luminance > 1e-4 ? color * (excess / luminance) : vec3(0.0), 1.0);
}
