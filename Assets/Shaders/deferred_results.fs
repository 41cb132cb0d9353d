#version 330
// The final composition: lit scene plus bloom, exposure and white point, then
// fog by the fog depth the geometry programs stored. Writes opaque alpha.

in vec2 v_texcoord;

// The bloom levels side by side in one atlas, and each level's rectangle in
// it (texels); a level is read clamped half a texel inside its rectangle.
uniform sampler2D u_bloom;
uniform vec4 u_bloom_rects[4];
uniform sampler2D u_scene;
uniform sampler2D u_specular;
uniform float u_exposure;
uniform float u_bright_max;
uniform float u_bloom_factor;
uniform vec3 u_fog_color;
// (fog far - near) / (fog volume - near) + 1: the fog is full at the fog
// volume distance; 1 means no fog.
uniform float u_fog_far;
uniform float u_fog_cap;

out vec4 out_color;

vec3 BloomLevel(int level, vec2 uv)
{
    vec4 rect = u_bloom_rects[level];
    vec2 texel = clamp(rect.xy + uv * rect.zw, rect.xy + 0.5, rect.xy + rect.zw - 0.5);
    return texture(u_bloom, texel / vec2(textureSize(u_bloom, 0))).rgb;
}

void main()
{
    vec2 uv = vec2(v_texcoord.x, 1.0 - v_texcoord.y);
    vec3 scene = texture(u_scene, uv).rgb;
    vec3 bloom = BloomLevel(0, uv) + BloomLevel(1, uv) + BloomLevel(2, uv) + BloomLevel(3, uv);
    vec3 color = max((scene + bloom * u_bloom_factor) * u_exposure, vec3(0.0));
    // Reinhard with a white point at bright max: with a white point of 1 the
    // curve is the identity below white.
    float white = max(u_bright_max, 1e-4);
    color = color * (1.0 + color / (white * white)) / (1.0 + color);

    float fogDepth = texture(u_specular, uv).a;
    float fog = clamp(fogDepth * (u_fog_far - 1.0), 0.0, clamp(u_fog_cap, 0.0, 1.0));
    color = mix(color, u_fog_color, fog);

    if (any(isnan(color)) || any(isinf(color))) color = vec3(0.0);
    out_color = vec4(clamp(color, 0.0, 1.0), 1.0);
}
