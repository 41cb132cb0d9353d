#version 330
// Adds the emissive target (and with it the skybox) to the light buffer.
// The full-screen quad's texture coordinate runs opposite to its position in
// v; the screen passes turn it back so no pass flips the image.

in vec2 v_texcoord;

uniform sampler2D u_emissive;
uniform sampler2D u_specular;

out vec4 out_color;

void main()
{
    vec2 uv = vec2(v_texcoord.x, 1.0 - v_texcoord.y);
    vec3 emissive = texture(u_emissive, uv).rgb;
    if (any(isnan(emissive)) || any(isinf(emissive))) emissive = vec3(0.0);
    out_color = vec4(max(emissive, vec3(0.0)), 0.0);
}
