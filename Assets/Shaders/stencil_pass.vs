#version 330
// Terrain (front faces and top strips) into the geometry buffer. Points are
// laid out in world coordinates, so the model-view is the camera's view.

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_texcoord;
layout(location = 3) in vec3 a_tangent;
layout(location = 4) in vec3 a_bitangent;
layout(location = 5) in vec4 a_weights;

uniform mat4 u_model_view_projection;
uniform mat4 u_model_view;
uniform mat3 u_normal_matrix;

out vec3 v_eye_position;
out vec3 v_normal;
out vec3 v_tangent;
out vec3 v_bitangent;
out vec2 v_texcoord;
out vec4 v_weights;

void main()
{
    v_eye_position = (u_model_view * vec4(a_position, 1.0)).xyz;
    v_normal = u_normal_matrix * a_normal;
    v_tangent = u_normal_matrix * a_tangent;
    v_bitangent = u_normal_matrix * a_bitangent;
    v_texcoord = a_texcoord;
    v_weights = a_weights;
    gl_Position = u_model_view_projection * vec4(a_position, 1.0);
}
