/*
 * Gives an object something to draw and keeps the two in step. The renderable is created,
 * destroyed, shown and hidden by broadcast messages, and SetRenderableType and DestroyRenderable
 * are the two places that change the pointer to it. The typed getters check the kind before they
 * cast, and the size functions choose their formula by what those getters return, so a change of
 * renderable can change the size while the scale stays the same.
 */
#include "objects/Model.h"

#include "objects/ObjectType.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/MeshRenderable.h"

Model::Model(GameEngine& engine) : Object(engine) {
    m_type = ObjectType::Model;
    m_flags = ObjectFlags::kModelDefault;
}

// Object::Clone calls this before the clone's Init. The clone asks for a renderable of its own
// instead of taking this pointer, because each model destroys the renderable it holds.
void Model::CopyTo(Object* clone) {
    Object::CopyTo(clone);
    auto* model = dynamic_cast<Model*>(clone);
    if (model == nullptr || m_renderable == nullptr) return;
    switch (GetRenderableType()) {
        case RenderableType::Mesh:
            model->SetMesh(GetMeshRenderable()->GetArtName().c_str());
            break;
        case RenderableType::Geometry: {
            // The geometry itself is not copied: its owner builds it from its
            // own polygon.
            model->SetRenderableType(RenderableType::Geometry);
            GeometryRenderable* source = GetGeometryRenderable();
            GeometryRenderable* target = model->GetGeometryRenderable();
            // The request for a geometry may have been answered with nothing, so the clone can
            // still be without one here.
            if (target == nullptr) break;
            target->SetTopTexture(source->GetTopTextureName().c_str());
            target->SetFrontTexture(source->GetFrontTextureName().c_str());
            target->m_topTileX = source->m_topTileX;
            target->m_topTileY = source->m_topTileY;
            target->m_frontTileX = source->m_frontTileX;
            target->m_frontTileY = source->m_frontTileY;
            break;
        }
        default:
            break;
    }
}

void Model::OnDestroy() {
    Object::OnDestroy();
    DestroyRenderable();
}

void Model::DestroyRenderable() {
    if (m_renderable == nullptr) return;
    auto destroy = MakeMessage<MsgDestroyRenderable>();
    destroy.renderable = m_renderable;
    // The pointer is cleared before the message goes out, so a handler that looks at this model no
    // longer finds the renderable being destroyed. The message carries its own copy.
    m_renderable = nullptr;
    Broadcast(destroy);
}

void Model::SetVisible(bool visible) {
    if (HasFlag(ObjectFlags::Visible) == visible) return;
    SetFlag(ObjectFlags::Visible, visible);
    int32_t kind = GetRenderableType();
    // Graphics keeps quads in one list whatever their owner's visibility.
    if (kind != RenderableType::Mesh && kind != RenderableType::Geometry) return;
    if (visible) {
        auto show = MakeMessage<MsgShowRenderable>();
        show.renderable = m_renderable;
        Broadcast(show);
    } else {
        auto hide = MakeMessage<MsgHideRenderable>();
        hide.renderable = m_renderable;
        Broadcast(hide);
    }
}

// Visibility follows the disabled state both ways: enabling shows the model even if it was hidden
// before it was disabled.
void Model::SetDisabled(bool disabled) {
    Object::SetDisabled(disabled);
    SetVisible(!disabled);
}

MeshRenderable* Model::SizedMesh() const {
    MeshRenderable* mesh = GetMeshRenderable();
    return mesh != nullptr && mesh->HasMesh() ? mesh : nullptr;
}

// A mesh extent of zero (art not found, or a flat mesh) would make the scale
// infinite; such a model sizes by its half extents instead.
float Model::GetHeight() {
    // The scale means different things per case. With a mesh 4 high and a scale of 0.5 the height
    // is 2; with no renderable the same scale is half the height and gives 1. A geometry answers
    // from its own half height and ignores the scale.
    MeshRenderable* mesh = SizedMesh();
    if (mesh != nullptr && mesh->GetMeshHeight() != 0.0f) return mesh->GetMeshHeight() * m_scale.y;
    if (GeometryRenderable* geometry = GetGeometryRenderable()) return 2.0f * geometry->m_halfHeight;
    return 2.0f * m_scale.y;
}

float Model::GetWidth() {
    MeshRenderable* mesh = SizedMesh();
    if (mesh != nullptr && mesh->GetMeshWidth() != 0.0f) return mesh->GetMeshWidth() * m_scale.x;
    if (GeometryRenderable* geometry = GetGeometryRenderable()) return 2.0f * geometry->m_halfWidth;
    return 2.0f * m_scale.x;
}

float Model::GetDepth() {
    MeshRenderable* mesh = SizedMesh();
    if (mesh != nullptr && mesh->GetMeshDepth() != 0.0f) return mesh->GetMeshDepth() * m_scale.z;
    return 2.0f * m_scale.z;
}

// Bounds are half sizes, hence the division by two. The size setters do not refresh them, so this
// has to run again after a resize.
void Model::ComputeBounds() {
    if (SizedMesh() != nullptr) {
        m_bounds = Vector4(GetWidth() / 2.0f, GetHeight() / 2.0f, GetDepth() / 2.0f, 0.0f);
    } else {
        m_bounds = Vector4(m_scale.x, m_scale.y, m_scale.z, 0.0f);
    }
}

// Solves GetHeight for the scale: a height of 2 gives 0.5 with a mesh 4 high, and 1 without a
// mesh. The result fits the current mesh only, so set the art first and the size afterwards.
void Model::SetHeight(float height) {
    MeshRenderable* mesh = SizedMesh();
    if (mesh != nullptr && mesh->GetMeshHeight() != 0.0f) {
        m_scale.y = height / mesh->GetMeshHeight();
    } else {
        m_scale.y = height / 2.0f;
    }
}

void Model::SetWidth(float width) {
    MeshRenderable* mesh = SizedMesh();
    if (mesh != nullptr && mesh->GetMeshWidth() != 0.0f) {
        m_scale.x = width / mesh->GetMeshWidth();
    } else {
        m_scale.x = width / 2.0f;
    }
}

void Model::SetDepth(float depth) {
    MeshRenderable* mesh = SizedMesh();
    if (mesh != nullptr && mesh->GetMeshDepth() != 0.0f) {
        m_scale.z = depth / mesh->GetMeshDepth();
    } else {
        m_scale.z = depth / 2.0f;
    }
}

float Model::GetModelHeight() { return GetHeight(); }
float Model::GetModelWidth() { return GetWidth(); }
float Model::GetModelDepth() { return GetDepth(); }

// The colour keeps the value, so GetAlpha answers even while there is no renderable.
void Model::SetAlpha(float alpha) {
    m_color.w = alpha;
    if (m_renderable != nullptr) m_renderable->m_alpha = alpha;
}

float Model::GetAlpha() { return m_color.w; }

void Model::SetMesh(const char* artName) {
    SetRenderableType(RenderableType::Mesh);
    if (MeshRenderable* mesh = GetMeshRenderable()) mesh->SetArt(artName);
    // Offsets belong to the art that was shown before, so they go back to zero with every change
    // of mesh.
    m_leftOffset = 0.0f;
    m_rightOffset = 0.0f;
}

// A renderable of the same kind is kept, so SetMesh on a mesh model only swaps the art. Otherwise
// the old one goes first, and the new pointer is read from the message as soon as Broadcast
// returns.
void Model::SetRenderableType(int32_t kind) {
    if (m_renderable != nullptr && m_renderable->GetType() == kind) return;
    DestroyRenderable();
    if (kind == RenderableType::None) return;
    auto create = MakeMessage<MsgCreateRenderable>();
    create.kind = kind;
    create.owner = this;
    Broadcast(create);
    m_renderable = create.renderable;
}

int32_t Model::GetRenderableType() const {
    return m_renderable != nullptr ? m_renderable->GetType() : RenderableType::None;
}

MeshRenderable* Model::GetMeshRenderable() const {
    return GetRenderableType() == RenderableType::Mesh ? static_cast<MeshRenderable*>(m_renderable) : nullptr;
}

const std::string* Model::MeshArtName() const {
    const MeshRenderable* mesh = GetMeshRenderable();
    return mesh != nullptr ? &mesh->GetArtName() : nullptr;
}

GeometryRenderable* Model::GetGeometryRenderable() const {
    return GetRenderableType() == RenderableType::Geometry ? static_cast<GeometryRenderable*>(m_renderable)
                                                           : nullptr;
}
