/*
 * Moves collision shapes and tiling offsets between objects and XML files, converting the shapes
 * between body and world coordinates on the way. Loading reads a shape about the body's origin,
 * notes its angle and position in the current basis, and at the end turns and moves all shapes to
 * the body's place. Saving sets a shape to its local placement, writes it and puts it back. The
 * offsets in the bases therefore stay in body coordinates, while the shapes themselves stand in
 * the world between calls.
 */
#include <filesystem>

#include "data/Serializer.h"
#include "engine/Console.h"
#include "engine/Matrix4.h"
#include "platform/Paths.h"
#include "objects/Interactable.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/PolygonShape.h"
#include "physics/RigidBody.h"
#include "rendering/MeshRenderable.h"

// The two small files of a model folder: "Shape.xml", the collision shapes
// of the model with their alternative layouts, and "<folder>TileOffset.xml",
// its tiling offsets. Both belong to a body drawn by a mesh renderable, whose
// folder they are read from and written to.

namespace {

// This order fixes the index of a shape: a layout with one circle and two boxes gives 0 to the
// circle and 1 and 2 to the boxes, however the kinds are mixed in the file. LoadShapes needs it to
// match later layouts with the first.
constexpr int32_t kFileShapeKinds[] = {ShapeKind::Circle, ShapeKind::Box, ShapeKind::Polygon};

const char* ShapeElementName(int32_t kind) {
    switch (kind) {
        case ShapeKind::Circle: return "CircleShape";
        case ShapeKind::Box: return "BoxShape";
        case ShapeKind::Polygon: return "PolygonShape";
        default: return nullptr;
    }
}

Vector3 RotateAboutZ(const Vector3& v, float degrees) {
    return Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), degrees).RotateVector(v);
}

}  // namespace

namespace {

// The model folder of a body's mesh renderable, empty without one.
std::string ModelFolder(const Model& model) {
    const MeshRenderable* mesh = model.GetMeshRenderable();
    return mesh != nullptr ? mesh->m_artFolder : std::string();
}

}  // namespace

std::string Serializer::ModelFilePath(const std::string& folder, const std::string& name) const {
    // The art register keeps folders as it scanned them: relative to the
    // working directory, or whole paths.
    if (std::filesystem::path(folder).is_absolute()) return JoinPath(folder, name);
    return FilePath(JoinPath(folder, name));
}

void Serializer::ReadShapeElement(const xml::Element* element, Shape& shape) {
    switch (shape.GetType()) {
        case ShapeKind::Circle: ReadCircleShape(element, shape); break;
        case ShapeKind::Box: ReadBoxShape(element, shape); break;
        case ShapeKind::Polygon: ReadPolygonShape(element, static_cast<PolygonShape&>(shape)); break;
        default: break;
    }
}

void Serializer::WriteShapeElement(TiXmlElement& parent, Shape& shape) {
    switch (shape.GetType()) {
        case ShapeKind::Circle: WriteCircleShape(parent, shape); break;
        case ShapeKind::Box: WriteBoxShape(parent, shape); break;
        case ShapeKind::Polygon: WritePolygonShape(parent, static_cast<PolygonShape&>(shape)); break;
        default: break;  // Lines and curves are not part of a model's shapes.
    }
}

// Expects a body without shapes: later layouts look shapes up from index 0, and the closing loop
// places everything in m_shapes, so a shape already in the world would be turned and moved twice.
// Without a model folder, a loaded file or a "Shape" root, the body is left unchanged.
void Serializer::LoadShapes(RigidBody& body) {
    const std::string folder = ModelFolder(body);
    if (folder.empty()) return;
    const std::string path = ModelFilePath(folder, "Shape.xml");
    xml::Document document;
    if (xml::LoadDocument(document, path) != xml::LoadResult::kLoaded) return;
    const xml::Element* root = xml::FirstChild(&document, "Shape");
    if (root == nullptr) return;

    auto appendOffset = [&body](Shape& shape) {
        // Must run before the closing loop, while angle and position are still relative to the
        // body. It appends to the last basis, so AddBasis has to come first.
        const Vector4 position = shape.GetPosition();
        body.m_bases.back().push_back(ShapeOffset{shape.GetAngle(), position.x, position.y, position.z});
    };

    if (xml::FirstChild(root, "Basis") != nullptr) {
        bool first = true;
        for (const xml::Element* basis : xml::Children(root, "Basis")) {
            body.AddBasis();
            std::size_t index = 0;
            for (int32_t kind : kFileShapeKinds) {
                for (const xml::Element* element : xml::Children(basis, ShapeElementName(kind))) {
                    Shape* shape = nullptr;
                    if (first) {
                        shape = body.AddShape(kind);
                    } else if (index < body.m_shapes.size() && body.m_shapes[index]->GetType() == kind) {
                        // Later layouts place the shapes the first one made.
                        shape = body.m_shapes[index];
                    } else {
                        ConsoleLine(path.c_str(),
                                    "a later \"Basis\" holds a %s with no shape of the first to place; skipped",
                                    ShapeElementName(kind));
                    }
                    // Skipped elements count too, so index stays a position in the layout. A later
                    // layout therefore has to hold as many shapes of each kind as the first.
                    ++index;
                    if (shape == nullptr) continue;
                    ReadShapeElement(element, *shape);
                    appendOffset(*shape);
                }
            }
            first = false;
        }
    } else {
        body.AddBasis();
        for (int32_t kind : kFileShapeKinds) {
            for (const xml::Element* element : xml::Children(root, ShapeElementName(kind))) {
                Shape* shape = body.AddShape(kind);
                if (shape == nullptr) continue;
                ReadShapeElement(element, *shape);
                appendOffset(*shape);
            }
        }
    }

    // The file holds the shapes about the body's origin; they live in world
    // coordinates.
    for (Shape* shape : body.m_shapes) {
        shape->Rotate(body.m_angle);
        const Vector4 local = shape->GetPosition();
        // The turn is about the origin, so it has to come before the move. For a body at (10, 5)
        // with a half turn, a centre at (2, 0) goes to (-2, 0) and then to (8, 5).
        const Vector3 turned = RotateAboutZ(local.Xyz(), body.m_angle);
        shape->SetPosition(Vector4(turned.x + body.m_position.x, turned.y + body.m_position.y,
                                   turned.z + body.m_position.z, local.w + body.m_position.w));
    }
}

bool Serializer::SaveShapes(RigidBody& body) {
    const std::string folder = ModelFolder(body);
    if (folder.empty()) {
        ConsoleLine("Serializer", "No shape file was written: the body is not drawn by a mesh of a model folder");
        return false;
    }
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "Shape");
    // LoadShapes does not read the width and height back.
    xml::WriteFloat(*root, "Width", body.GetWidth());
    xml::WriteFloat(*root, "Height", body.GetHeight());
    if (!body.m_bases.empty()) {
        for (const ShapeBasis& basis : body.m_bases) {
            TiXmlElement* element = xml::AddElement(*root, "Basis");
            for (std::size_t i = 0; i < body.m_shapes.size() && i < basis.size(); ++i) {
                Shape& shape = *body.m_shapes[i];
                const Vector4 position = shape.GetPosition();
                const float angle = shape.GetAngle();
                const ShapeOffset& offset = basis[i];
                // Angle and position come from the basis and not from where the shape stands now,
                // so moving a shape in the world does not change what is written. The shape's own
                // values are put back after writing.
                shape.SetPosition(Vector4(offset.x, offset.y, offset.z, 0.0f));
                shape.SetAngle(offset.angle);
                WriteShapeElement(*element, shape);
                shape.SetPosition(position);
                shape.SetAngle(angle);
            }
        }
    } else {
        // Without a basis the local placement is worked out by undoing the body's move and then
        // its turn: for a body at (10, 5) with a half turn, a centre at (8, 5) becomes (-2, 0),
        // then (2, 0).
        const Vector3 origin = body.m_position.Xyz();
        for (Shape* shape : body.m_shapes) {
            shape->Move(-origin.x, -origin.y, -origin.z);
            const Vector3 local = RotateAboutZ(shape->GetPosition().Xyz(), -body.m_angle);
            shape->SetPosition(Vector4(local, 0.0f));
            shape->Rotate(-body.m_angle);
            WriteShapeElement(*root, *shape);
            // Restoring turns first and moves after; the other way round, the centre would swing
            // about the world's origin.
            shape->SetPosition(Vector4(RotateAboutZ(local, body.m_angle), 0.0f));
            shape->Rotate(body.m_angle);
            shape->Move(origin.x, origin.y, origin.z);
        }
    }
    return xml::SaveDocument(document, ModelFilePath(folder, "Shape.xml"));
}

// Without a loaded file both offsets keep their values. The file is named after the art, so
// "Bridge" gives "BridgeTileOffset.xml", and SaveTileOffset must build the same name.
void Serializer::LoadTileOffset(Interactable& interactable) {
    const MeshRenderable* mesh = interactable.GetMeshRenderable();
    if (mesh == nullptr || mesh->m_artFolder.empty()) return;
    xml::Document document;
    if (xml::LoadDocument(document, ModelFilePath(mesh->m_artFolder, mesh->GetArtName() + "TileOffset.xml")) !=
        xml::LoadResult::kLoaded) {
        return;
    }
    const xml::Element* root = xml::FirstElement(&document);
    interactable.m_rightOffset = xml::ReadFloat(root, "RightOffset");
    interactable.m_leftOffset = xml::ReadFloat(root, "LeftOffset");
}

bool Serializer::SaveTileOffset(Interactable& interactable) {
    const MeshRenderable* mesh = interactable.GetMeshRenderable();
    if (mesh == nullptr || mesh->m_artFolder.empty()) {
        ConsoleLine("Serializer",
                    "No tile-offset file was written: the object is not drawn by a mesh of a model folder");
        return false;
    }
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "TilingOffset");
    xml::WriteFloat(*root, "RightOffset", interactable.m_rightOffset);
    xml::WriteFloat(*root, "LeftOffset", interactable.m_leftOffset);
    return xml::SaveDocument(document, ModelFilePath(mesh->m_artFolder, mesh->GetArtName() + "TileOffset.xml"));
}
