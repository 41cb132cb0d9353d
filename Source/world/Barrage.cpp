/*
 * Builds a wall as a stack of separate tile models and keeps them in step with the wall's
 * position, turn and size. BuildTiles makes the stack from the count and the art names, fits the
 * wall's size and centre to it and records where each tile stands. Rotate, Transform, AddTiles and
 * RemoveTiles change the stack and record the offsets again. PlaceTiles later reads those offsets
 * by tile index, so code that changes the list or moves tiles relative to the wall must end with
 * RecordTileOffsets. A slot may have lost its model, so the loops over the tiles test each
 * pointer.
 */
#include "world/Barrage.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "physics/BoxShape.h"

Barrage::Barrage(GameEngine& engine) : Interactable(engine) { SetFlag(ObjectFlags::Solid, true); }

// Of the barrage's own fields only the count is copied here; the tile list is not, so a clone does
// not share the models of its source.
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
    // Wall and tiles move by the same amount, so the recorded offsets stay valid and need no new
    // recording.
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
    // Half extents are kept at 1 or more, so a wall whose size is still zero gets a box with some
    // area.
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
    // A second call replaces the stack: the old models are killed before their slots go, or they
    // would stay in the level beside the new ones.
    for (ObjectPtr<Model>& tile : m_tiles) {
        if (Model* model = tile.Get()) model->Kill();
    }
    m_tiles.clear();
    const int32_t count = m_tileCount;
    for (int32_t i = 0; i < count; ++i) {
        // With a count of 4 the row is end, body, body, end, and the last one points down so that
        // both ends face outwards. A count of 1 gives a single end tile that points up.
        const bool end = i == 0 || i == count - 1;
        const bool top = i == count - 1 && i != 0;
        Model* tile = MakeTile(end ? m_endTileArt : m_bodyTileArt,
                               top ? Vector4(0.0f, -1.0f, 0.0f, 0.0f) : Vector4(0.0f, 1.0f, 0.0f, 0.0f));
        if (tile != nullptr) m_tiles.emplace_back(tile);
    }
    if (m_tiles.empty() || m_tiles.front().Get() == nullptr) return;
    Model* first = m_tiles.front().Get();
    const float h = first->GetHeight();
    SetHeight(h * static_cast<float>(m_tiles.size()));
    SetWidth(first->GetWidth());
    const Matrix4 turn = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), m_angle);
    // The first tile's centre, measured from the middle of the stack. Four tiles 100 high make a
    // height of 400, so y starts at 50 - 200 = -150 and goes on to -50, 50 and 150. SetHeight must
    // come first, since GetHeight is read here.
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
    // This comes after SetPosition because the offsets are measured from the final centre.
    RecordTileOffsets();
}

void Barrage::PlaceTiles() {
    for (std::size_t i = 0; i < m_tiles.size() && i < m_tileOffsets.size(); ++i) {
        Model* tile = m_tiles[i].Get();
        if (tile == nullptr) continue;
        const Vector3 at = m_position.Xyz() + m_tileOffsets[i];
        tile->SetPosition(at.x, at.y, at.z, tile->m_position.w);
    }
}

Model* Barrage::MakeTile(const std::string& art, const Vector4& up) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Model;
    Broadcast(create);
    auto* tile = dynamic_cast<Model*>(create.object);
    if (tile == nullptr) {
        ConsoleLine("Barrage", "a tile could not be made");
        return nullptr;
    }
    tile->m_scale.x = 2.0f;
    tile->m_scale.y = 1.5f;
    tile->SetMesh(art.c_str());
    tile->m_up = up;
    return tile;
}

void Barrage::RecordTileOffsets() {
    m_tileOffsets.clear();
    for (ObjectPtr<Model>& slot : m_tiles) {
        Model* tile = slot.Get();
        // A lost tile still gets an entry, a zero offset, so that the two lists keep the same
        // indices.
        m_tileOffsets.push_back(tile != nullptr ? tile->m_position.Xyz() - m_position.Xyz() : Vector3());
    }
}

void Barrage::FitBoxToStack() {
    for (Shape* shape : m_shapes) {
        if (auto* box = dynamic_cast<BoxShape*>(shape)) box->m_halfHeight = std::max(1.0f, m_scale.y);
    }
}

void Barrage::Rotate(float degrees) {
    Interactable::Rotate(degrees);
    const Matrix4 turn = Matrix4::TurnAboutZ(degrees);
    for (ObjectPtr<Model>& slot : m_tiles) {
        Model* tile = slot.Get();
        if (tile == nullptr) continue;
        // The offset from the wall's centre is turned, not the position itself, so the tiles
        // circle the wall and not the world origin.
        const Vector3 offset = turn.RotateVector(tile->m_position.Xyz() - m_position.Xyz());
        tile->SetPosition(m_position.x + offset.x, m_position.y + offset.y, m_position.z + offset.z,
                          tile->m_position.w);
        tile->m_up = turn * tile->m_up;
    }
    UpdateAngleFromUp();
    RecordTileOffsets();
}

void Barrage::Transform(const Matrix4& matrix) {
    // No base method is called here, so the wall's own up vector is turned by hand; the angle is
    // then worked out from it and handed to the box.
    m_up = matrix * m_up;
    for (ObjectPtr<Model>& slot : m_tiles) {
        Model* tile = slot.Get();
        if (tile == nullptr) continue;
        const Vector3 offset = matrix.RotateVector(tile->m_position.Xyz() - m_position.Xyz());
        tile->SetPosition(m_position.x + offset.x, m_position.y + offset.y, m_position.z + offset.z,
                          tile->m_position.w);
        tile->m_up = matrix * tile->m_up;
    }
    UpdateAngleFromUp();
    // The box stands as the stack does.
    for (Shape* shape : m_shapes) {
        if (auto* box = dynamic_cast<BoxShape*>(shape)) box->SetAngle(m_angle);
    }
    RecordTileOffsets();
}

// The old end tiles give way to body tiles and new ends go outside them. Here m_scale.y is half
// the stack's height: with four tiles 100 high it is 200, the new bodies stand at -150 and 150, it
// grows to 300, and the new ends stand at -250 and 250.
void Barrage::AddTiles() {
    if (m_tiles.size() < 2) return;
    for (ObjectPtr<Model>* end : {&m_tiles.front(), &m_tiles.back()}) {
        if (Model* tile = end->Get()) tile->Kill();
    }
    m_tiles.erase(m_tiles.begin());
    m_tiles.pop_back();
    const Vector3 up = m_up.Xyz();
    const Vector3 centre = m_position.Xyz();
    const Vector4 flipped(-m_up.x, -m_up.y, -m_up.z, 0.0f);
    auto place = [&](Model* tile, float sign) {
        const Vector3 at = centre + up * (sign * (m_scale.y - tile->GetHeight() / 2.0f));
        tile->SetPosition(at.x, at.y, at.z, 0.0f);
    };
    // New body tiles where the old end tiles stood.
    Model* bottomBody = MakeTile(m_bodyTileArt, m_up);
    Model* topBody = MakeTile(m_bodyTileArt, m_up);
    if (bottomBody == nullptr || topBody == nullptr) return;
    place(bottomBody, -1.0f);
    place(topBody, 1.0f);
    m_tiles.insert(m_tiles.begin(), bottomBody);
    m_tiles.emplace_back(topBody);
    // One tile height on the half height is two tiles on the whole. It must grow between the two
    // pairs, because the place lambda reads it to find the outer edge.
    m_scale.y += bottomBody->GetHeight();
    // And new end tiles beyond them.
    Model* bottomEnd = MakeTile(m_endTileArt, m_up);
    Model* topEnd = MakeTile(m_endTileArt, flipped);
    if (bottomEnd == nullptr || topEnd == nullptr) return;
    place(bottomEnd, -1.0f);
    place(topEnd, 1.0f);
    m_tiles.insert(m_tiles.begin(), bottomEnd);
    m_tiles.emplace_back(topEnd);
    m_tileCount += 2;
    m_boundingCircle.radius = m_scale.y;
    FitBoxToStack();
    ComputeBounds();
    RecordTileOffsets();
}

void Barrage::RemoveTiles() {
    if (m_tileCount <= kDefaultTiles || m_tiles.size() < 4) return;
    const Vector3 up = m_up.Xyz();
    auto move = [](Model* tile, const Vector3& by) {
        if (tile != nullptr) {
            tile->SetPosition(tile->m_position.x + by.x, tile->m_position.y + by.y, tile->m_position.z + by.z,
                              tile->m_position.w);
        }
    };
    // The body next to each end is taken out and the end tile moves in by its own height to close
    // the gap. Six tiles 100 high reach from -250 to 250; without the bodies at -150 and 150 the
    // ends move to those places and four even tiles remain.
    if (Model* body = m_tiles[1].Get()) body->Kill();
    m_tiles.erase(m_tiles.begin() + 1);
    Model* first = m_tiles.front().Get();
    const float height = first != nullptr ? first->GetHeight() : 0.0f;
    move(first, up * height);
    // The list is already one shorter here, so the index is worked out from its present size.
    if (Model* body = m_tiles[m_tiles.size() - 2].Get()) body->Kill();
    m_tiles.erase(m_tiles.end() - 2);
    Model* last = m_tiles.back().Get();
    move(last, up * -(last != nullptr ? last->GetHeight() : 0.0f));
    m_scale.y -= height;
    m_tileCount -= 2;
    FitBoxToStack();
    ComputeBounds();
    RecordTileOffsets();
}
