#include "world/Barrage.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "physics/BoxShape.h"

Barrage::Barrage(GameEngine& engine) : Interactable(engine) { SetFlag(ObjectFlags::Solid, true); }

void Barrage::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    if (auto* barrage = dynamic_cast<Barrage*>(clone)) barrage->m_tileCount = m_tileCount;
}

void Barrage::OnDestroy() {
    Interactable::OnDestroy();
    for (ObjectPtr<Model>& tile : m_tiles) {
        if (Model* model = tile.Get()) model->Kill();
    }
    m_tiles.clear();
}

void Barrage::SetVisible(bool visible) {
    SetFlag(ObjectFlags::Visible, visible);
    for (ObjectPtr<Model>& tile : m_tiles) {
        if (Model* model = tile.Get()) model->SetVisible(visible);
    }
}

void Barrage::SetActive(bool active) {
    SetFlag(ObjectFlags::Active, active);
    for (ObjectPtr<Model>& tile : m_tiles) {
        if (Model* model = tile.Get()) model->SetActive(active);
    }
}

void Barrage::Translate(float dx, float dy, float dz) {
    Interactable::Translate(dx, dy, dz);
    for (ObjectPtr<Model>& tile : m_tiles) {
        if (Model* model = tile.Get()) {
            model->SetPosition(model->m_position.x + dx, model->m_position.y + dy, model->m_position.z + dz,
                               model->m_position.w);
        }
    }
}

void Barrage::BuildShapes() {
    auto* box = dynamic_cast<BoxShape*>(AddShape(ShapeKind::Box));
    if (box == nullptr) return;
    box->SetPosition(m_position);
    box->m_halfWidth = std::max(1.0f, GetWidth() / 2.0f);
    box->m_halfHeight = std::max(1.0f, GetHeight() / 2.0f);
    box->SetAngle(m_angle);
}

void Barrage::BuildTiles() {
    ComputeBoundingRadius();
    QueryPlayer();
    SetStatic(true);
    RemoveGravity();
    if (m_tileCount < 1) {
        ConsoleLine("Barrage", "a tile count of %d is no stack; %d tiles are built", m_tileCount, kDefaultTiles);
        m_tileCount = kDefaultTiles;
    }
    for (ObjectPtr<Model>& tile : m_tiles) {
        if (Model* model = tile.Get()) model->Kill();
    }
    m_tiles.clear();
    const int32_t count = m_tileCount;
    for (int32_t i = 0; i < count; ++i) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Model;
        Broadcast(create);
        auto* tile = dynamic_cast<Model*>(create.object);
        if (tile == nullptr) {
            ConsoleLine("Barrage", "tile %d could not be made", i);
            continue;
        }
        m_tiles.emplace_back(tile);
        tile->m_scale.x = 2.0f;
        tile->m_scale.y = 1.5f;
        const bool end = i == 0 || i == count - 1;
        tile->SetMesh(end ? m_endTileArt.c_str() : m_bodyTileArt.c_str());
        tile->m_up = (i == count - 1 && i != 0) ? Vector4(0.0f, -1.0f, 0.0f, 0.0f) : Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    }
    if (m_tiles.empty() || m_tiles.front().Get() == nullptr) return;
    Model* first = m_tiles.front().Get();
    const float h = first->GetHeight();
    SetHeight(h * static_cast<float>(m_tiles.size()));
    SetWidth(first->GetWidth());
    const Matrix4 turn = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), m_angle);
    float y = h / 2.0f - GetHeight() / 2.0f;
    for (ObjectPtr<Model>& slot : m_tiles) {
        Model* tile = slot.Get();
        if (tile == nullptr) continue;
        const Vector3 offset = turn.RotateVector(Vector3(0.0f, y, 0.0f));
        tile->SetPosition(m_position.x + offset.x, m_position.y + offset.y, m_position.z + offset.z, 0.0f);
        const Vector3 up = turn.RotateVector(tile->m_up.Xyz());
        tile->m_up = Vector4(up.x, up.y, up.z, 0.0f);
        y += tile->GetHeight();
    }
    const Vector3 a = m_tiles.front()->m_position.Xyz();
    const Vector3 b = m_tiles.back()->m_position.Xyz();
    SetPosition((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f, 0.0f);
    // The bounds are the stack's, whatever the file said, so a saved level
    // loads back to the same wall.
    ComputeBounds();
    m_tileOffsets.clear();
    for (ObjectPtr<Model>& slot : m_tiles) {
        Model* tile = slot.Get();
        m_tileOffsets.push_back(tile != nullptr ? tile->m_position.Xyz() - m_position.Xyz() : Vector3());
    }
}

void Barrage::PlaceTiles() {
    for (std::size_t i = 0; i < m_tiles.size() && i < m_tileOffsets.size(); ++i) {
        Model* tile = m_tiles[i].Get();
        if (tile == nullptr) continue;
        const Vector3 at = m_position.Xyz() + m_tileOffsets[i];
        tile->SetPosition(at.x, at.y, at.z, tile->m_position.w);
    }
}
