#version 330

layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

in float g_size[];
in vec4 g_color[];

uniform mat4 u_model_view;
uniform mat4 u_projection;
uniform vec3 u_camera_up;
uniform vec3 u_camera_dir;

out vec2 v_texcoord;
out vec4 v_color;

void main()
{
    vec3 up = u_camera_up;
    vec3 right = cross(u_camera_dir, u_camera_up);
    if (dot(right, right) < 1e-12) {
        up = vec3(0.0, 1.0, 0.0);
        right = vec3(1.0, 0.0, 0.0);
    }
    right = normalize(right) * (0.5 * g_size[0]);
    up = normalize(up) * (0.5 * g_size[0]);
    vec3 centre = gl_in[0].gl_Position.xyz;
    mat4 transform = u_projection * u_model_view;
    vec2 corners[4] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    for (int k = 0; k < 4; ++k) {
        vec3 position = centre + right * corners[k].x + up * corners[k].y;
        gl_Position = transform * vec4(position, 1.0);
        v_texcoord = corners[k] * 0.5 + 0.5;
        v_color = g_color[0];
        EmitVertex();
    }
    EndPrimitive();
}
