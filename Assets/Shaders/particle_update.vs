#version 330
// One step of GPU particles for transform feedback: integrates velocity and
// position by u_dt. Linked without a fragment shader.

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_velocity;
layout(location = 2) in vec3 a_acceleration;
layout(location = 3) in float a_age;

uniform float u_dt;

out vec3 v_position;
out vec3 v_velocity;
out float v_age;

void main()
{
    v_velocity = a_velocity + a_acceleration * u_dt;
    v_position = a_position + v_velocity * u_dt;
    v_age = a_age + u_dt;
    gl_Position = vec4(v_position, 1.0);
}
