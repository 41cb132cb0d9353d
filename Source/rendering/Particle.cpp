/*
 * Steps one particle: force changes velocity, and the damped velocity then moves the position;
 * after its lifetime it fades and is marked dead.
 */
#include "rendering/Particle.h"

void Particle::Integrate(float s) {
    age += s;
    force += acceleration;
    velocity += force * s;
    velocity *= damping;
    position += velocity * s;
    force = Vector3();
    if (dying != 0) {
        // A one-second linear fade.
        float fade = 1.0f - age;
        if (fade < 0.0f) {
            dead = 1;
        } else {
            color[3] = fade;
        }
    } else if (lifetime != 0.0f && age > lifetime) {
        dying = 1;
        // Age restarts so that the fade counts from zero: 0.25 seconds in, alpha is 0.75.
        age = 0.0f;
    }
}
