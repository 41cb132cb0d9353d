/*
 * Supplies the defaults for a shape that its centre alone describes: moving adds to the position,
 * while turning and resizing do nothing until a kind overrides them.
 */
#include "physics/Shape.h"

#include <cmath>

void Shape::Move(float dx, float dy, float dz) {
    m_position.x += dx;
    m_position.y += dy;
    m_position.z += dz;
}

void Shape::Rotate(float) {}

Vector4 Shape::GetPosition() { return m_position; }

void Shape::SetPosition(const Vector4& target) {
    // Goes through the virtual Move, so a kind's own Move also serves SetPosition and CopyFrom.
    Move(target.x - m_position.x, target.y - m_position.y, target.z - m_position.z);
}

float Shape::GetAngle() { return m_angle; }

void Shape::SetAngle(float degrees) { m_angle = degrees; }

void Shape::Resize(float, float) {}

void Shape::CopyFrom(Shape& other) { SetPosition(other.GetPosition()); }

Shape::~Shape() = default;

bool Shape::IsFinite() {
    return std::isfinite(m_position.x) && std::isfinite(m_position.y) && std::isfinite(m_position.z);
}
