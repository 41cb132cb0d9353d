#pragma once

#include <cstdint>
#include <string>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A land edge of a middle mesh and two end meshes.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class Edge : public BodyBase {
public:
    explicit Edge(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Edge;
        m_flags = ObjectFlags::kInteractableDefault;
    }

    void SetLeftMesh(const char* name) { m_leftMesh = name != nullptr ? name : ""; }
    void SetRightMesh(const char* name) { m_rightMesh = name != nullptr ? name : ""; }

    std::string m_middleMesh{};
    std::string m_leftMesh{};
    std::string m_rightMesh{};
    float m_incline = 0.0f;
};
