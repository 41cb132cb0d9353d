/*
 * Holds the pairs in one ordered vector, with m_places giving each pair's index and m_generatorsOf
 * each body's generators; all three must change together. Removal blanks an entry so that the
 * other indices stay valid, and Squeeze later closes the gaps and corrects m_places. UpdateForces
 * dereferences the stored pointers, so a body or generator must be removed before its memory goes.
 */
#include "physics/ForceRegistry.h"

#include <algorithm>

#include "physics/ForceGenerator.h"
#include "physics/RigidBody.h"

void ForceRegistry::AddForceRegistration(RigidBody* body, ForceGenerator* generator) {
    // A pair without a body or a generator could only fail when applied.
    if (body == nullptr || generator == nullptr) return;
    // The index is the one push_back is about to fill; a pair already present fails to insert and
    // leaves everything as it was.
    if (!m_places.emplace(PairKey{body, generator}, m_registrations.size()).second) return;
    m_registrations.push_back({body, generator});
    m_generatorsOf[body].push_back(generator);
}

void ForceRegistry::Blank(std::size_t place) {
    m_registrations[place] = {nullptr, nullptr};
    ++m_blanks;
}

void ForceRegistry::RemoveForceRegistration(RigidBody* body, ForceGenerator* generator) {
    auto found = m_places.find(PairKey{body, generator});
    if (found == m_places.end()) return;
    Blank(found->second);
    m_places.erase(found);
    auto listed = m_generatorsOf.find(body);
    if (listed != m_generatorsOf.end()) {
        auto& generators = listed->second;
        // The find cannot miss: every pair in m_places has its generator listed once under its
        // body.
        generators.erase(std::find(generators.begin(), generators.end(), generator));
        if (generators.empty()) m_generatorsOf.erase(listed);
    }
    // Squeezing waits for more than 64 blanks that also outnumber the live entries, which spreads
    // its cost: of 200 entries, 100 blanks stay and 101 are squeezed out.
    if (!m_updating && m_blanks > 64 && m_blanks * 2 > m_registrations.size()) Squeeze();
}

void ForceRegistry::RemoveBody(const RigidBody* body) {
    auto listed = m_generatorsOf.find(body);
    if (listed == m_generatorsOf.end()) return;
    for (ForceGenerator* generator : listed->second) {
        auto found = m_places.find(PairKey{body, generator});
        if (found == m_places.end()) continue;
        Blank(found->second);
        m_places.erase(found);
    }
    m_generatorsOf.erase(listed);
    if (!m_updating && m_blanks > 64 && m_blanks * 2 > m_registrations.size()) Squeeze();
}

void ForceRegistry::RemoveGenerator(const ForceGenerator* generator) {
    for (std::size_t i = 0; i < m_registrations.size(); ++i) {
        // Copied because Blank clears the entry while its body is still needed as a key. With no
        // index by generator, the whole list is walked.
        ForceRegistration r = m_registrations[i];
        if (r.body == nullptr || r.generator != generator) continue;
        Blank(i);
        m_places.erase(PairKey{r.body, r.generator});
        auto listed = m_generatorsOf.find(r.body);
        if (listed == m_generatorsOf.end()) continue;
        std::erase(listed->second, r.generator);
        if (listed->second.empty()) m_generatorsOf.erase(listed);
    }
    if (!m_updating) Squeeze();
}

void ForceRegistry::Squeeze() const {
    if (m_blanks == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_registrations.size(); ++i) {
        ForceRegistration r = m_registrations[i];
        if (r.body == nullptr && r.generator == nullptr) continue;
        // kept never passes i, so no unread entry is overwritten: in {A, blank, B}, B moves from 2
        // to 1 and its place is updated.
        m_registrations[kept] = r;
        m_places[PairKey{r.body, r.generator}] = kept;
        ++kept;
    }
    m_registrations.resize(kept);
    m_blanks = 0;
}

void ForceRegistry::UpdateForces(float dt) {
    // Index walk: a generator may not change the registry, but a walk by index
    // stays valid if one ever does (removals only blank entries meanwhile).
    m_updating = true;
    for (std::size_t i = 0; i < m_registrations.size(); ++i) {
        // A copy, since an entry added by a generator could reallocate the vector.
        ForceRegistration r = m_registrations[i];
        if (r.body == nullptr) continue;
        if (!r.body->HasFlag(ObjectFlags::Active) || r.body->HasFlag(ObjectFlags::Culled)) continue;
        if (r.body->IsDead()) continue;
        r.generator->UpdateForce(*r.body, dt);
    }
    m_updating = false;
}
