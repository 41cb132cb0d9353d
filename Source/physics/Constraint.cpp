#include "physics/Constraint.h"

bool SolveConstraints(const std::vector<Constraint*>& constraints, float dt, int pass) {
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        Constraint* constraint = constraints[i];
        // A rod taken out during the step is blanked until the step ends.
        if (constraint == nullptr) continue;
        if (pass == 0 || pass < constraint->m_passLimit) constraint->Solve(dt, pass);
    }
    return true;
}
