#include "data/Serializer.h"

#include <filesystem>
#include <system_error>

#include "engine/Console.h"
#include "objects/Basis.h"
#include "objects/ObjectType.h"
#include "platform/Paths.h"

// Assets/Collections/<name>.xml: one reusable group of art props or land
// pieces. The root "Basis" carries the group's type id and holds the group's
// element as a level file writes it, with the group moved to the origin so
// that its members' positions are relative to it.

namespace {

std::string CollectionPath(const std::string& name) { return "Assets/Collections/" + name + ".xml"; }

const char* CollectionElementName(int32_t type) {
    switch (type) {
        case ObjectType::ArtPropBasis: return "ArtPropBasis";
        case ObjectType::LandBasis: return "LandBasis";
        default: return nullptr;
    }
}

}  // namespace

bool Serializer::SaveCollection(Object& group, const std::string& name) {
    if (!CheckSafeFileName(name, "collection")) return false;
    const int32_t type = group.GetType();
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "Basis");
    xml::WriteInt(*root, "Type", type);

    // Translate carries the members with the group.
    const Vector4 at = group.m_position;
    group.Translate(-at.x, -at.y, -at.z);
    if (type == ObjectType::ArtPropBasis) {
        if (auto* basis = dynamic_cast<Basis*>(&group); basis != nullptr && !group.HasParent()) {
            WriteBasisPart(*xml::AddElement(*root, "ArtPropBasis"), *basis);
        }
    } else if (type == ObjectType::LandBasis) {
        // The level file's own writer, which writes nothing for a mounted group.
        WriteSceneryElement(*root, group);
    }
    group.Translate(at.x, at.y, at.z);
    // The first collection of a fresh tree makes its folder.
    const std::filesystem::path path = FilePath(CollectionPath(name));
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return xml::SaveDocument(document, path.string());
}

Object* Serializer::LoadCollection(const std::string& name) {
    if (!CheckSafeFileName(name, "collection")) return nullptr;
    const std::string path = CollectionPath(name);
    xml::Document document;
    if (xml::LoadDocument(document, FilePath(path)) != xml::LoadResult::kLoaded) return nullptr;
    const xml::Element* root = xml::FirstElement(&document);
    const int32_t type = xml::ReadInt(root, "Type", -1);
    const char* kind = CollectionElementName(type);
    if (kind == nullptr) {
        ConsoleLine(path.c_str(), "the type %d is no group of art props or land; nothing is made", type);
        return nullptr;
    }
    const xml::Element* element = xml::FirstChild(root, kind);
    if (element == nullptr) {
        ConsoleLine(path.c_str(), "the file has no \"%s\" element; nothing is made", kind);
        return nullptr;
    }

    // The console lines of the level readers name this file while it is read.
    const std::string outerFile = m_levelFile;
    m_levelFile = path;
    auto* basis = dynamic_cast<Basis*>(CreateObject(type));
    if (basis != nullptr) {
        ReadBasisPart(element, *basis);
        basis->Init();
        // The register keeps the group for copying: hidden, without physics
        // and not pickable, under the file's name.
        basis->SetDisabled(true);
        basis->m_name = name;
    }
    m_levelFile = outerFile;
    if (outerFile.empty()) ForgetObjectList();
    return basis;
}
