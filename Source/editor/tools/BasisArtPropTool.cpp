#include "editor/tools/BasisArtPropTool.h"

#include "objects/Object.h"

void BasisArtPropTool::Merge(Object* set) {
    // Merging the edited set into itself would take each member out and put
    // it back for ever.
    if (set == nullptr || set == GetCollection()) return;
    while (!set->GetChildren().empty()) {
        Object* member = set->GetChildren().front();
        const std::size_t before = set->GetChildren().size();
        AddMember(member);
        if (set->GetChildren().size() >= before) break;
    }
}

void BasisArtPropTool::LinkObject(Object* other) {
    if (other == nullptr) return;
    if (other->GetType() == ObjectType::ArtProp) {
        Object* parent = other->m_parent;
        if (parent != nullptr && parent->GetType() == ObjectType::ArtPropBasis) {
            Merge(parent);
        } else {
            AddMember(other);
        }
    } else if (other->GetType() == ObjectType::ArtPropBasis) {
        Merge(other);
    }
}
