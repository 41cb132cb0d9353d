#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/Serializer.h"
#include "engine/Console.h"
#include "logic/LogicItem.h"
#include "objects/Interactable.h"
#include "physics/RigidBody.h"
#include "physics/Shape.h"
#include "rendering/GeometryRenderable.h"

// The blocks that open nearly every object element of a level or collection
// file: "Object", "Model", "RigidBody", the pending trigger ids and "Items".
// The Object and Model blocks themselves are in SerializerObjectBlocks.cpp.

namespace {

constexpr int32_t kLetters = 26;

}  // namespace

std::string Serializer::TriggerIdName(int32_t index) {
    // Past Z the names go on with the number: the characters after Z in the
    // character table cannot stand in an attribute name.
    if (index >= 0 && index < kLetters) return std::string("TriggerId") + static_cast<char>('A' + index);
    return "TriggerId" + std::to_string(index);
}

int32_t Serializer::TriggerIdIndex(std::string_view name) {
    constexpr std::string_view kPrefix = "TriggerId";
    if (name.substr(0, kPrefix.size()) != kPrefix) return -1;
    const std::string_view rest = name.substr(kPrefix.size());
    if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') return rest[0] - 'A';
    // Numbers as TriggerIdName writes them: from 26 on, no leading zero.
    if (rest.empty() || rest.size() > 9 || rest[0] == '0') return -1;
    int32_t index = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + (c - '0');
    }
    return index >= kLetters ? index : -1;
}

void Serializer::WriteInteractablePart(TiXmlElement& element, Object& object) {
    WriteObjectPart(element, object);
    if (auto* model = dynamic_cast<Model*>(&object)) {
        WriteModelPart(element, *model);
    } else {
        xml::WriteInt(*xml::AddElement(element, "Model"), "RenderableType", 0);
    }
    WriteRigidBodyPart(object, element);
    auto* interactable = dynamic_cast<Interactable*>(&object);
    const std::vector<int32_t> none;
    const std::vector<int32_t>& ids = interactable != nullptr ? interactable->m_pendingTriggerIds : none;
    xml::WriteInt(element, "TriggerCount", static_cast<int32_t>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        xml::WriteInt(element, TriggerIdName(static_cast<int32_t>(i)).c_str(), ids[i]);
    }
    // The ids were handed out by events written before this object; the
    // next save hands them out anew.
    if (interactable != nullptr) interactable->m_pendingTriggerIds.clear();
    TiXmlElement* items = xml::AddElement(element, "Items");
    if (interactable != nullptr) {
        for (LogicItem* item : interactable->GetItems()) {
            if (item != nullptr) WriteItems(*item, *items);
        }
    }
}

void Serializer::ReadInteractablePart(const xml::Element* element, Object& object) {
    const char* name = element != nullptr ? element->Value() : "?";
    if (xml::FirstChild(element, "Object") != nullptr) {
        ReadObjectPart(element, object);
    } else {
        ReportMissing(name, "Object");
    }
    if (auto* model = dynamic_cast<Model*>(&object)) {
        if (xml::FirstChild(element, "Model") != nullptr) {
            ReadModelPart(element, *model);
        } else {
            ReportMissing(name, "Model");
        }
    }
    if (dynamic_cast<RigidBody*>(&object) != nullptr) {
        if (xml::FirstChild(element, "RigidBody") != nullptr) {
            ReadRigidBodyPart(element, object);
        } else {
            ReportMissing(name, "RigidBody");
        }
    }
    if (auto* interactable = dynamic_cast<Interactable*>(&object)) {
        ReadItems(*interactable, element);
        const int32_t count = xml::ReadInt(element, "TriggerCount", -1);
        // One walk over the attributes finds each id by its name's number, so
        // neither a long list nor a count far past it costs more than the
        // attributes there are. Ids go in the order of their numbers; one
        // listed again links once, and -1 (missing) names no event.
        std::vector<std::pair<int32_t, int32_t>> numbered;
        for (uint32_t a = 0; element != nullptr && a < element->AttributeCount(); ++a) {
            const xml::Attr& attribute = element->Attributes()[a];
            const int32_t index = TriggerIdIndex(attribute.name);
            int32_t id = -1;
            if (index >= 0 && index < count && xml::ParseInt(attribute.value, id)) numbered.emplace_back(index, id);
        }
        std::sort(numbered.begin(), numbered.end());
        std::unordered_set<int32_t> listed;
        for (const auto& [index, id] : numbered) {
            if (id >= 0 && listed.insert(id).second) interactable->m_pendingTriggerIds.push_back(id);
        }
    }
    object.ComputeBounds();
}

void Serializer::WriteRigidBodyPart(Object& object, TiXmlElement& element) {
    TiXmlElement* block = xml::AddElement(element, "RigidBody");
    auto* body = dynamic_cast<RigidBody*>(&object);
    const Shape* first = body != nullptr && !body->m_shapes.empty() ? body->m_shapes.front() : nullptr;
    xml::WriteFloat(*block, "InverseMass", body != nullptr ? body->m_inverseMass : 0.0f);
    xml::WriteFloat(*block, "Friction", first != nullptr ? first->m_friction : (body != nullptr ? body->m_storedFriction : 0.0f));
    xml::WriteFloat(*block, "Restitution", first != nullptr ? first->m_restitution : (body != nullptr ? body->m_storedRestitution : 0.0f));
}

void Serializer::ReadRigidBodyPart(const xml::Element* element, Object& object) {
    auto* body = dynamic_cast<RigidBody*>(&object);
    if (body == nullptr) return;
    const xml::Element* block = xml::FirstChild(element, "RigidBody");
    body->BuildShapes();
    body->m_inverseMass = xml::ReadFloat(block, "InverseMass");
    body->SetFriction(xml::ReadFloat(block, "Friction"));
    body->SetRestitution(xml::ReadFloat(block, "Restitution"));
}

void Serializer::WriteTextureBlendZone(const TextureBlendZone& zone, TiXmlElement& element) {
    xml::WriteFloat(element, "StartBlendZone", zone.m_startBlendZone);
    xml::WriteFloat(element, "EndBlendZone", zone.m_endBlendZone);
    xml::WriteFloat(element, "BlendAmount", zone.m_blendAmount);
    xml::WriteText(element, "TextureName", zone.m_textureName);
}

void Serializer::ReadTextureBlendZone(GeometryRenderable& geometry, const xml::Element* element) {
    TextureBlendZone* zone = geometry.AddTextureBlendZone();
    zone->m_startBlendZone = xml::ReadFloat(element, "StartBlendZone");
    zone->m_endBlendZone = xml::ReadFloat(element, "EndBlendZone");
    zone->m_blendAmount = xml::ReadFloat(element, "BlendAmount");
    zone->m_textureName = xml::ReadText(element, "TextureName");
}
