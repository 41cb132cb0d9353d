#pragma once

#include <vector>

#include "engine/Matrix4.h"

// A stack of transforms that is never empty. Whoever draws a transformed
// thing pushes, multiplies the top on the right by its model matrix, draws and
// pops.
class MatrixStack {
public:
    MatrixStack();

    Matrix4& Top() { return m_matrices.back(); }
    const Matrix4& Top() const { return m_matrices.back(); }
    // Appends a copy of the top.
    void Push();
    // Removes the top while more than one matrix remains; the last one stays.
    void Pop();
    // Top := Top * matrix.
    void Multiply(const Matrix4& matrix) { m_matrices.back().MultiplyInPlace(matrix); }
    std::size_t Depth() const { return m_matrices.size(); }

private:
    std::vector<Matrix4> m_matrices;
};
