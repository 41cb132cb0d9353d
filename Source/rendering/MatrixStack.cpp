/*
 * Keeps nested transforms in a vector whose first matrix starts as identity and outlasts each Pop.
 */
#include "rendering/MatrixStack.h"

MatrixStack::MatrixStack() {
    m_matrices.reserve(16);
    m_matrices.push_back(Matrix4::Identity());
}

void MatrixStack::Push() {
    const Matrix4 top = m_matrices.back();
    m_matrices.push_back(top);
}

void MatrixStack::Pop() {
    if (m_matrices.size() > 1) m_matrices.pop_back();
}
