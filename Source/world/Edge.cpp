/*
 * Keeps the three art names of one edge piece together and chooses which piece is shown. SetMesh
 * with a new art derives all three names from it, while the Use methods go straight to the base
 * SetMesh, so switching pieces leaves the names alone. End pieces are first looked up by a
 * broadcast, with the middle piece as the fallback.
 */
#include "world/Edge.h"

#include "objects/ObjectType.h"
#include "rendering/MeshRenderable.h"
#include "rendering/Renderable.h"

Edge::Edge(GameEngine& engine) : Interactable(engine) {
    m_type = ObjectType::Edge;
    SetFlag(ObjectFlags::Sensor, false);
}

void Edge::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* edge = dynamic_cast<Edge*>(clone);
    if (edge == nullptr) return;
    // The middle name goes first, so a clone that has no mesh after the base copy tries the middle
    // piece before either end.
    edge->SetMiddleMesh(m_middleMesh.c_str());
    edge->SetLeftMesh(m_leftMesh.c_str());
    edge->SetRightMesh(m_rightMesh.c_str());
    edge->m_incline = m_incline;
}

void Edge::ComputeBounds() { m_bounds = Vector4(GetHeight(), 0.0f, 0.0f, 0.0f); }

void Edge::SetMesh(const char* artName) {
    const std::string name = artName != nullptr ? artName : "";
    // Showing one of the ends keeps the names: deriving them from an end
    // piece would name ends of ends that no art holds.
    const bool isEnd = !name.empty() && (name == m_leftMesh || name == m_rightMesh);
    Interactable::SetMesh(artName);
    if (isEnd) return;
    const MeshRenderable* mesh = GetMeshRenderable();
    // The name is read back from the mesh when there is one; the argument counts only when no mesh
    // is held.
    TakeNamesFrom(mesh != nullptr ? mesh->GetArtName() : name);
}

void Edge::TakeNamesFrom(const std::string& artName) {
    m_middleMesh = artName;
    // An end art names its middle piece without the suffix.
    for (const std::string suffix : {"_Left", "_Right"}) {
        // The size test keeps a name that is nothing but the suffix. Rock_Left becomes Rock, from
        // which Rock_Left and Rock_Right are built again.
        if (m_middleMesh.size() > suffix.size() && m_middleMesh.ends_with(suffix)) {
            m_middleMesh.resize(m_middleMesh.size() - suffix.size());
            break;
        }
    }
    m_leftMesh = m_middleMesh + "_Left";
    m_rightMesh = m_middleMesh + "_Right";
}

void Edge::StoreName(std::string& field, const char* name) {
    field = name != nullptr ? name : "";
    if (GetMeshRenderable() == nullptr) Interactable::SetMesh(field.c_str());
}

void Edge::SetMiddleMesh(const char* name) { StoreName(m_middleMesh, name); }
void Edge::SetLeftMesh(const char* name) { StoreName(m_leftMesh, name); }
void Edge::SetRightMesh(const char* name) { StoreName(m_rightMesh, name); }

void Edge::UseMiddleMesh() { Interactable::SetMesh(m_middleMesh.c_str()); }
void Edge::UseLeftMesh() { ShowEnd(m_leftMesh, "_Left"); }
void Edge::UseRightMesh() { ShowEnd(m_rightMesh, "_Right"); }

bool Edge::ArtExists(const std::string& name) {
    if (name.empty()) return false;
    auto query = MakeMessage<MsgGetArt>();
    query.name = name.c_str();
    Broadcast(query);
    return query.entry != nullptr;
}

void Edge::ShowEnd(const std::string& name, const char* suffix) {
    const std::string derived = m_middleMesh + suffix;
    const std::string& shown = ArtExists(name) ? name : ArtExists(derived) ? derived : m_middleMesh;
    Interactable::SetMesh(shown.c_str());
}
