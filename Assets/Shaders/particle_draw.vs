#version 330
// GPU particles drawn as points that the geometry shader turns into quads
// facing the camera.

layout(location = 0) in vec3 a_position;
layout(location = 1) in float a_size;
layout(location = 2) in vec4 a_color;

out float g_size;
out vec4 g_color;

void main()
{
    gl_Position = vec4(a_position, 1.0);
    g_size = a_size;
    g_color = a_color;
}
