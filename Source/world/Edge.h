#pragma once

#include <cstdint>
#include <string>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A land edge of a middle mesh and two end meshes.
class Edge : public Interactable {
public:
    explicit Edge(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::Edge;
    }

    void SetLeftMesh(const char* name) { m_leftMesh = name != nullptr ? name : ""; }
    void SetRightMesh(const char* name) { m_rightMesh = name != nullptr ? name : ""; }

    std::string m_middleMesh{};
    std::string m_leftMesh{};
    std::string m_rightMesh{};
    float m_incline = 0.0f;
};
