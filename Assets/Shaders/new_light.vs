#version 330
// Meshes into the geometry buffer, skinned by up to four bones a vertex.

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_texcoord;
layout(location = 5) in vec4 a_bone_indices;
layout(location = 6) in vec4 a_bone_weights;

uniform mat4 u_model_view_projection;
uniform mat4 u_model_view;
uniform mat3 u_normal_matrix;
uniform mat4 u_bones[90];
uniform int u_has_bones;

out vec3 v_eye_position;
out vec3 v_normal;
out vec2 v_texcoord;

mat4 SkinMatrix()
{
    int last = min(u_has_bones, 90) - 1;
    mat4 skin = mat4(0.0);
    float total = 0.0;
    for (int k = 0; k < 4; ++k) {
        float weight = a_bone_weights[k];
        if (weight <= 0.0) continue;
        // A bone number outside the pose arrays counts as the root.
        int bone = clamp(int(a_bone_indices[k] + 0.5), 0, last);
        skin += u_bones[bone] * weight;
        total += weight;
    }
    // A vertex that no bone carries stays in its bind pose.
    return total > 0.0 ? skin / total : mat4(1.0);
}

void main()
{
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
    if (u_has_bones > 0) {
        mat4 skin = SkinMatrix();
        position = skin * position;
        normal = mat3(skin) * normal;
    }
    v_eye_position = (u_model_view * position).xyz;
    v_normal = u_normal_matrix * normal;
    v_texcoord = a_texcoord;
    gl_Position = u_model_view_projection * position;
}
