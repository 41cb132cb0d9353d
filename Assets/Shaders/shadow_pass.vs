#version 330
// Skinned meshes into a light's shadow map.

layout(location = 0) in vec3 a_position;
layout(location = 5) in vec4 a_bone_indices;
layout(location = 6) in vec4 a_bone_weights;

uniform mat4 u_model_view_projection;
uniform mat4 u_model_view;
uniform mat4 u_bones[90];
uniform int u_has_bones;

out float v_eye_depth;

void main()
{
    vec4 position = vec4(a_position, 1.0);
    if (u_has_bones > 0) {
        int last = min(u_has_bones, 90) - 1;
        mat4 skin = mat4(0.0);
        float total = 0.0;
        for (int k = 0; k < 4; ++k) {
            float weight = a_bone_weights[k];
            if (weight <= 0.0) continue;
            skin += u_bones[clamp(int(a_bone_indices[k] + 0.5), 0, last)] * weight;
            total += weight;
        }
        if (total > 0.0) position = (skin / total) * position;
    }
    v_eye_depth = -(u_model_view * position).z;
    gl_Position = u_model_view_projection * position;
}
