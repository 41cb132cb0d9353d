#include "world/Land.h"

#include <cmath>

#include "logic/LevelState.h"
#include "logic/LogicItem.h"
#include "physics/PolygonShape.h"
#include "rendering/GeometryRenderable.h"

void Land::Init() {
    ComputeBoundingRadius();
    QueryPlayer();
    SetStatic(true);
    RemoveGravity();
    // Off and on again: the land ends up appended anew to the collision list.
    SetNoCollide(true);
    SetNoCollide(false);
    bool moving = false;
    for (LogicItem* item : GetItems()) {
        if (LogicItemType::IsMover(item->GetType())) moving = true;
    }
    SetFrozen(!moving);
}

void Land::ClosePolygon(bool fix) {
    PolygonCollection::ClosePolygon(fix);
    PolygonShape* polygon = GetPolygon();
    GeometryRenderable* geometry = GetGeometryRenderable();
    if (polygon != nullptr && geometry != nullptr && !polygon->m_points.empty()) {
        geometry->BuildFromPolygon(polygon->m_points);
    }
    ComputeBoundingRadius();
    ExtendLevelBounds();
}

void Land::ExtendLevelBounds() {
    auto current = MakeMessage<MsgGetCurrentLevel>();
    Broadcast(current);
    LevelState* level = current.level;
    if (level == nullptr) return;
    // The half extents of the closed outline.
    const float hx = m_scale.x;
    const float hy = m_scale.y;
    const float x = m_position.x;
    const float y = m_position.y;
    Vector4& centre = level->m_centre;
    if (centre.x == 0.0f && centre.y == 0.0f && centre.z == 0.0f) {
        centre = m_position;
        level->m_width = 2.0f * hx;
        level->m_height = 2.0f * hy;
        return;
    }
    // Each side grows by its overhang and moves the centre by half of it.
    float& w = level->m_width;
    float& h = level->m_height;
    if (centre.x + w / 2.0f < x + hx) {
        const float d = std::fabs((x + hx) - (centre.x + w / 2.0f));
        w += d;
        centre = Vector4(centre.x + d / 2.0f, centre.y, centre.z, 0.0f);
    }
    if (x - hx < centre.x - w / 2.0f) {
        const float d = std::fabs((x - hx) - (centre.x - w / 2.0f));
        w += d;
        centre = Vector4(centre.x - d / 2.0f, centre.y, centre.z, 0.0f);
    }
    if (y + hy > centre.y + h / 2.0f) {
        const float d = std::fabs((y + hy) - (centre.y + h / 2.0f));
        h += d;
        centre = Vector4(centre.x, centre.y + d / 2.0f, centre.z, 0.0f);
    }
    if (y - hy < centre.y - h / 2.0f) {
        const float d = std::fabs((y - hy) - (centre.y - h / 2.0f));
        h += d;
        centre = Vector4(centre.x, centre.y - d / 2.0f, centre.z, 0.0f);
    }
}
