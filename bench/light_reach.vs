#version 330
// The whole screen, from the light cube's corners (its near and far faces
// each cover the screen once; one of them faces away and is culled).

layout(location = 0) in vec3 a_position;

void main()
{
    gl_Position = vec4(a_position.xy * 0.70710678, 0.0, 1.0);
}
