#pragma once

#include <cstdint>
#include <vector>

// Something solved in the relaxation passes at the end of every step.
class Constraint {
public:
    virtual ~Constraint() = default;
    // Always true.
    virtual bool Solve(float dt, int pass) = 0;
    virtual int32_t GetType() const = 0;

    static constexpr int kDefaultPassLimit = 25;

    // Solved in pass 0 and in every later pass numbered below this.
    int m_passLimit = kDefaultPassLimit;
};

// One relaxation pass over the list, in order. Always true.
bool SolveConstraints(const std::vector<Constraint*>& constraints, float dt, int pass);
