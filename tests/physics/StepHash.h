#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "physics/RigidBody.h"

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
