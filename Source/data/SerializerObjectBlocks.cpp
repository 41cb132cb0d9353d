/*
 * Turns the shared state of an object and the look of a model into child elements of an XML
 * element, and reads them back. The write side appends a block to the parent and returns it, while
 * the read side finds the block by name and fills an object that already exists. Names and value
 * shapes must therefore agree between each writer and its reader. In a model block the renderable
 * kind decides which other values are written and which are looked for on reading.
 */
#include "data/Serializer.h"
#include "objects/Model.h"
#include "platform/Paths.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/MeshRenderable.h"
#include "rendering/QuadRenderable.h"

// The "Object" and "Model" blocks that open the elements of level files and
// of the overlay and directive files.

TiXmlElement* Serializer::WriteObjectPart(TiXmlElement& parent, const Object& object) {
    // The new element belongs to the parent's tree; the pointer returned at the end lets the
    // caller add to it and must not be deleted.
    TiXmlElement* block = xml::AddElement(parent, "Object");
    xml::WriteVector4(*block, "Position", object.m_position);
    xml::WriteVector4(*block, "Up", object.m_up);
    xml::WriteVector4(*block, "Dir", object.m_direction);
    xml::WriteVector3(*block, "Scale", object.m_scale);
    // Only three components of the bounds are stored; ReadObjectPart puts 0 in the fourth.
    xml::WriteVector3(*block, "Extent", object.m_bounds.x, object.m_bounds.y, object.m_bounds.z);
    xml::WriteVector3(*block, "CameraOffset", object.m_cameraOffset);
    xml::WriteFloat(*block, "CameraSlowDown", object.m_cameraSlowDown);
    xml::WriteVector4(*block, "Color", object.m_color);
    xml::WriteBool(*block, "Locked", object.m_locked ? 1 : 0);
    // Mounted children are whole object elements of the level writer; the
    // element is always there, empty for an object without children.
    TiXmlElement* mounted = xml::AddElement(*block, "MountedObjects");
    WriteMountedObjects(*mounted, object);
    return block;
}

// Changes one vector of an element that was written earlier. If the Object block or the named
// vector is absent, nothing is added and the element stays as it was.
void Serializer::OverwriteObjectVector(TiXmlElement& element, const char* name, const Vector4& value) {
    TiXmlElement* vector = xml::FirstChild(xml::FirstChild(&element, "Object"), name);
    if (vector == nullptr) return;
    // Set in place: the attributes keep their order.
    xml::WriteFloat(*vector, "x", value.x);
    xml::WriteFloat(*vector, "y", value.y);
    xml::WriteFloat(*vector, "z", value.z);
    xml::WriteFloat(*vector, "w", value.w);
}

// Fetches a single vector from the Object block without needing an object to read into.
Vector4 Serializer::ReadObjectVector(const xml::Element* element, const char* name) {
    return xml::ReadVector4(xml::FirstChild(element, "Object"), name);
}

void Serializer::ReadObjectPart(const xml::Element* element, Object& object) {
    const xml::Element* block = xml::FirstChild(element, "Object");
    object.m_position = xml::ReadVector4(block, "Position");
    object.m_up = xml::ReadVector4(block, "Up");
    object.m_direction = xml::ReadVector4(block, "Dir");
    object.m_scale = xml::ReadVector3(block, "Scale");
    object.m_cameraOffset = xml::ReadVector3(block, "CameraOffset");
    object.m_cameraSlowDown = xml::ReadFloat(block, "CameraSlowDown");
    object.m_color = xml::ReadVector4(block, "Color");
    object.m_bounds = Vector4(xml::ReadVector3(block, "Extent"), 0.0f);
    // The file holds no angle, so it is brought up to date here, after m_up has its new value.
    object.UpdateAngleFromUp();
    // A missing "Locked" locks the object.
    object.m_locked = xml::ReadBool(block, "Locked", true);
    // Children come last, so the parent handed to ReadMountedObjects already has its position,
    // directions, scale and bounds.
    if (const xml::Element* mounted = xml::FirstChild(block, "MountedObjects")) ReadMountedObjects(*mounted, object);
}

TiXmlElement* Serializer::WriteModelPart(TiXmlElement& parent, const Model& model) {
    TiXmlElement* block = xml::AddElement(parent, "Model");
    const int32_t kind = model.GetRenderableType();
    switch (kind) {
        case RenderableType::Mesh:
            xml::WriteInt(*block, "RenderableType", kind);
            xml::WriteText(*block, "Mesh", model.GetMeshRenderable()->GetArtName());
            break;
        case RenderableType::Quad:
            xml::WriteInt(*block, "RenderableType", kind);
            // The cast relies on the kind: a model that reports Quad must hold a QuadRenderable.
            xml::WriteText(*block, "Texture", static_cast<const QuadRenderable*>(model.GetRenderable())->m_texturePath);
            break;
        case RenderableType::Geometry: {
            const GeometryRenderable* geometry = model.GetGeometryRenderable();
            xml::WriteInt(*block, "RenderableType", kind);
            const std::string& top = geometry->GetTopTextureName();
            // An empty top name is written as a placeholder text, while the front name is written
            // as it is.
            xml::WriteText(*block, "TopTexture", top.empty() ? "no texture" : top);
            xml::WriteText(*block, "FrontTexture", geometry->GetFrontTextureName());
            for (const TextureBlendZone& zone : geometry->m_blendZones) {
                WriteTextureBlendZone(zone, *xml::AddElement(*block, "TextureBlendZone"));
            }
            xml::WriteFloat(*block, "TopTileX", geometry->m_topTileX);
            xml::WriteFloat(*block, "TopTileY", geometry->m_topTileY);
            xml::WriteFloat(*block, "FrontTileX", geometry->m_frontTileX);
            xml::WriteFloat(*block, "FrontTileY", geometry->m_frontTileY);
            break;
        }
        default:
            // Models without a renderable write the kind 0 alone.
            xml::WriteInt(*block, "RenderableType", 0);
            break;
    }
    return block;
}

void Serializer::ReadModelPart(const xml::Element* element, Model& model) {
    const xml::Element* block = xml::FirstChild(element, "Model");
    // A missing kind reads as -1, which fails the test below, so the model keeps the renderable
    // state it came with.
    const int32_t kind = xml::ReadInt(block, "RenderableType", -1);
    if (kind != RenderableType::Mesh && kind != RenderableType::Quad && kind != RenderableType::Geometry) return;
    // The kind must be set before the getters below are asked for the matching renderable. Each
    // result is checked, so a model that yields none gets the kind but no art, textures or tiling.
    model.SetRenderableType(kind);
    if (kind == RenderableType::Mesh) {
        if (MeshRenderable* mesh = model.GetMeshRenderable()) mesh->SetArt(xml::ReadText(block, "Mesh").c_str());
    } else if (kind == RenderableType::Geometry) {
        if (GeometryRenderable* geometry = model.GetGeometryRenderable()) {
            geometry->SetTopTexture(xml::ReadText(block, "TopTexture").c_str());
            geometry->SetFrontTexture(xml::ReadText(block, "FrontTexture").c_str());
            geometry->m_topTileX = xml::ReadFloat(block, "TopTileX");
            geometry->m_topTileY = xml::ReadFloat(block, "TopTileY");
            geometry->m_frontTileX = xml::ReadFloat(block, "FrontTileX");
            geometry->m_frontTileY = xml::ReadFloat(block, "FrontTileY");
            for (const xml::Element* zone : xml::Children(block, "TextureBlendZone")) ReadTextureBlendZone(*geometry, zone);
        }
    } else if (auto* quad = dynamic_cast<QuadRenderable*>(model.GetRenderable())) {
        const std::string path = xml::ReadText(block, "Texture");
        // An empty path skips the check, and both an empty and a refused path reach SetTexture as
        // null.
        const bool usable = !path.empty() && CheckAssetPath(path, "texture");
        quad->SetTexture(usable ? path.c_str() : nullptr);
    }
}
