#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "physics/RigidBody.h"
#include "physics/Shape.h"

// An FNV-1a hash of bodies' step state, bit for bit, for the tests that hold
// a step to stored values: a change of any hashed float, or of the summed
// contact count, is a change of behaviour. Which fields go in is the test's
// choice, fixed once its literals are stored.
class StepHash {
public:
    enum class Fields {
        Motion,         // position and velocity
        MotionAndTurn,  // those, then angle and angular velocity
    };

    explicit StepHash(Fields fields = Fields::Motion) : m_fields(fields) {}

    StepHash& Add(const RigidBody& body) {
        Mix(body.m_position.x);
        Mix(body.m_position.y);
        Mix(body.m_position.z);
        Mix(body.m_velocity.x);
        Mix(body.m_velocity.y);
        Mix(body.m_velocity.z);
        if (m_fields == Fields::MotionAndTurn) {
            Mix(body.m_angle);
            Mix(body.m_angularVelocity);
        }
        return *this;
    }

    // Any range of body pointers, plain or owning.
    template <class Range>
    StepHash& AddAll(const Range& bodies) {
        for (const auto& body : bodies) Add(*body);
        return *this;
    }

    // The contacts summed over the steps, laid over the top bits.
    StepHash& AddContacts(std::size_t contacts) {
        m_contacts += contacts;
        return *this;
    }

    uint64_t Value() const { return m_hash ^ (static_cast<uint64_t>(m_contacts) << 40); }

private:
    void Mix(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            m_hash ^= (bits >> (8 * i)) & 0xffu;
            m_hash *= 1099511628211ull;
        }
    }

    Fields m_fields;
    uint64_t m_hash = 1469598103934665603ull;
    std::size_t m_contacts = 0;
};

// Every float of a body's step state, and of its shapes' poses, as bits in
// one list, for the tests that run a fast path beside the general one and
// compare the two worlds word for word.
class StateBits {
public:
    // Position, velocity, the previous step's, force, acceleration, the
    // frame vectors and the turn.
    StateBits& AddMotion(const RigidBody& body) {
        Add(body.m_position);
        Add(body.m_velocity);
        Add(body.m_previousPosition);
        Add(body.m_previousVelocity);
        Add(body.m_force);
        Add(body.m_acceleration);
        Add(body.m_up);
        Add(body.m_direction);
        Add(body.m_previousUp);
        Add(body.m_angle);
        Add(body.m_previousAngle);
        Add(body.m_angularVelocity);
        Add(body.m_torque);
        return *this;
    }

    StateBits& AddPose(const Shape& shape) {
        Add(shape.m_position);
        Add(shape.m_angle);
        return *this;
    }

    StateBits& Add(float value) {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        m_bits.push_back(word);
        return *this;
    }
    StateBits& Add(const Vector3& v) { return Add(v.x).Add(v.y).Add(v.z); }
    StateBits& Add(const Vector4& v) { return Add(v.x).Add(v.y).Add(v.z).Add(v.w); }
    StateBits& AddWord(uint32_t word) {
        m_bits.push_back(word);
        return *this;
    }

    const std::vector<uint32_t>& Bits() const { return m_bits; }

private:
    std::vector<uint32_t> m_bits;
};
