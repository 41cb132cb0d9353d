#pragma once

#include <vector>

#include "physics/Contact.h"

// Separates the bodies of a step's contacts: first the position pass, always
// taking the deepest contact next, then the velocity pass, always taking the
// contact whose bodies approach fastest. Both passes are bounded by three
// iterations per contact.
class ContactResolver {
public:
    // The position pass, the velocity pass, then the list is emptied.
    void Resolve(std::vector<Contact>& contacts, float dt);
    void ResolveInterpenetrations(std::vector<Contact>& contacts);
    void ResolveVelocities(std::vector<Contact>& contacts, float dt);

    // Penetrations at or below this are left alone.
    static constexpr float kPenetrationSlop = 0.01f;
    static constexpr unsigned int kIterationsPerContact = 3;

    unsigned int m_iterationLimit = 0;
    unsigned int m_iterationsUsed = 0;
};
